// The new-products grid.
#include "urunlistesisutunlari.h"

#include "pictures.h"

namespace vlm {

namespace urunsutunlari {

// Gives OEM1 to OEM4, captioned Oem1 to Oem4, each hidden with weight 2 but still offered in the
// chooser.
QList<GridColumn> oemler() {
  QList<GridColumn> s;
  for (int i = 1; i <= 4; ++i)
    s << GridColumn(QStringLiteral("OEM%1").arg(i), QStringLiteral("Oem%1").arg(i), 2).hide();
  return s;
}

// Hidden and kept out of the chooser, with an empty caption; MusteriTipineUyarla is what shows and
// offers them.
QList<GridColumn> siparisMiktarlari() {
  QList<GridColumn> s;
  for (const char* alan : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"})
    s << GridColumn(QString::fromLatin1(alan), QString(), 1).hide().noChooser();
  return s;
}

GridColumn birIseResim(const char* alan, const char* baslik, QPixmap (*resim)(bool, int),
                       const char* varAdi) {
  const QString var = QString::fromUtf8(varAdi);
  // A value of 1 draws the 24 px picture and reads as varAdi; anything else, including a null
  // value, which toInt makes 0, draws nothing and reads as "-".
  return GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik), 1)
      .picture([resim](const QVariant& v) { return v.toInt() == 1 ? resim(true, 24) : QPixmap(); },
               [var](const QVariant& v) { return v.toInt() == 1 ? var : QStringLiteral("-"); })
      .align(Qt::AlignCenter);
}

}  // namespace urunsutunlari

// The order here is the grid's column order: the OEM columns first, the order quantities after
// OZELKOD, then the price block whose K and KAMPFIYAT MusteriTipineUyarla can hide.
QList<GridColumn> YeniSutunlari() {
  using namespace urunsutunlari;
  QList<GridColumn> s = oemler();
  s << GridColumn("BARKOD", "Barkod", 2) << GridColumn("ADI", "Açıklama", 3)
    << GridColumn("STOK_STOKNO", QString(), 1).hide().noChooser()
    << GridColumn("FINISHKOD", "Finish Kod", 2)
    << GridColumn("URETICIKODU", "Üretici Kod", 2).hide()
    << GridColumn("BARKOD_BARKODNO", QString(), 1).hide().noChooser()
    << GridColumn("DPKOD", QString(), 2).hide().noChooser()
    << GridColumn("PKOD", QString(), 1).hide().noChooser()
    << GridColumn("DIGERADI", "Diğer Adı", 3).hide() << GridColumn("OEMNO", "Oem No", 2).hide()
    << GridColumn("BIRIM", "Birim", 1) << GridColumn("MARKA", "Marka", 2)
    << GridColumn("MODEL", "Model", 2) << GridColumn("ANAGRUP", "Ana Grup", 2).hide()
    << GridColumn("OZELKOD", "Özel Kod", 2).hide();
  s << siparisMiktarlari();
  // KDV and FIYAT are hidden but stay in the chooser, unlike the hidden key columns above.
  s << GridColumn("KDV", QString(), 1).hide()
    << GridColumn("FIYAT", "Liste Fiyatı2", 2).amount().hide()
    << birIseResim("K", "Kampanyalı", [](bool k, int b) { return kampanyaResmi(k, b); },
                   "Kampanyalı")
    << GridColumn("LISTEFIYAT1", "Liste Fiyatı", 2).amount()
    << GridColumn("KAMPFIYAT", "Kampanyalı Fiyatı", 2).amount()
    // Without the dot on the I, unlike the campaign list.
    << GridColumn("INDIRIMYAZI", "Indirim Oran", 2).align(Qt::AlignCenter)
    << GridColumn("INDIRIM", "İndirim Oran", 1).hide().noChooser()
    << GridColumn("NETFIYAT", "Net Fiyatı", 2).amount()
    << GridColumn("KDVDAHIL", "KDV Dahil Fiyat", 2).amount();
  return s;
}

}  // namespace vlm
