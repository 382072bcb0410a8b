/*
 * Builds the stock grid's column list, together with the picture columns that the other product
 * grids share: status, new and campaign. Each picture column pairs a painter for the cell with a
 * function giving the cell's text. The Fiyat Bilgisi column is painted by hand from four price
 * fields of the row, joined by FiyatBilgisiMetni.
 */
#include "stoksutunlari.h"

#include "dataset.h"
#include "pictures.h"
#include "stokarama.h"
#include "urunlistesisutunlari.h"

#include <QPainter>

namespace vlm {

namespace {

QString durumAdi(const QVariant& v) {
  return stokDurumAdi(v.toInt());
}

// A missing field reads as 0; a dataset without KAMPFIYAT, for example, gets no campaign line.
double sayi(const DataSet& ds, int row, const char* alan) {
  const int c = ds.fieldIndex(QString::fromLatin1(alan));
  return c < 0 ? 0.0 : ds.floatValue(row, c);
}

// No locale is passed, so FiyatBilgisiMetni formats with its default.
QString fiyatBilgisi(const DataSet& ds, int row) {
  return FiyatBilgisiMetni(sayi(ds, row, "LISTEFIYAT1"), sayi(ds, row, "KAMPFIYAT"),
                           sayi(ds, row, "NETFIYAT"), sayi(ds, row, "KDVDAHIL"));
}

}  // namespace

GridColumn urunsutunlari::durumSutunu() {
  return GridColumn("DURUM", "Durum", 1)
      .picture([](const QVariant& v) { return stokDurumResmi(v.toInt(), 24); }, durumAdi)
      .align(Qt::AlignCenter);
}

GridColumn urunsutunlari::yeniSutunu() {
  return GridColumn("Y", "Yeni", 1)
      .picture([](const QVariant& v) { return yeniResmi(v.toInt() == 1, 24); },
               [](const QVariant& v) {
                 // Only exactly 1 counts as new; any other value shows "-".
                 return v.toInt() == 1 ? QStringLiteral("Yeni") : QStringLiteral("-");
               })
      .align(Qt::AlignCenter);
}

GridColumn urunsutunlari::kampanyaSutunu() {
  return GridColumn("K", "Kampanyalı", 1)
      .picture([](const QVariant& v) { return kampanyaResmi(v.toInt() > 0, 24); },
               [](const QVariant& v) {
                 // Any positive K counts as a campaign, as in ekle's k > 0 test.
                 return v.toInt() > 0 ? QStringLiteral("Kampanyalı") : QStringLiteral("-");
               })
      .align(Qt::AlignCenter);
}

QList<GridColumn> StokSutunlari() {
  QList<GridColumn> s;
  s << urunsutunlari::durumSutunu();
  // Four hidden columns, OEM1 to OEM4, captioned Oem1 to Oem4.
  for (int i = 1; i <= 4; ++i)
    s << GridColumn(QStringLiteral("OEM%1").arg(i), QStringLiteral("Oem%1").arg(i), 2).hide();
  s << GridColumn("BARKOD", "Barkod", 2) << GridColumn("ADI", "Açıklama", 3)
    << GridColumn("STOK_STOKNO", QString(), 1).hide().noChooser()
    << GridColumn("FINISHKOD", "Finish Kod", 2).hide()
    << GridColumn("URETICIKODU", "Üretici Kod", 2).hide();
  // RESIM 1 gives the picture and "Var"; any other value gives an empty picture and "Yok".
  s << GridColumn("RESIM", "Resim", 1)
           .picture(
               [](const QVariant& v) { return v.toInt() == 1 ? resimVarResmi(24) : QPixmap(); },
               [](const QVariant& v) {
                 return v.toInt() == 1 ? QStringLiteral("Var") : QStringLiteral("Yok");
               })
           .align(Qt::AlignCenter);
  // FIYAT is loaded but hidden here, and LISTEFIYAT1 is the list price shown.
  // StokSutunGenislikleri switches the kFiyatSutunlari columns by width.
  s << GridColumn("BARKOD_BARKODNO", QString(), 1).hide().noChooser()
    << GridColumn("DIGERADI", "Diğer Adı", 3).hide()
    << GridColumn("DPKOD", QString(), 2).hide().noChooser()
    << GridColumn("OEMNO", "Oem No", 2).hide() << GridColumn("BIRIM", "Birim", 1).hide()
    << GridColumn("MARKA", "Marka", 2) << GridColumn("MODEL", "Model", 2)
    << GridColumn("ANAGRUP", "Ana Grup", 2).hide() << GridColumn("OZELKOD", "Özel Kod", 2)
    << GridColumn("KALAN", QString(), 1).hide().noChooser()
    << GridColumn("PKOD", QString(), 1).hide().noChooser() << GridColumn("KDV", QString(), 1).hide()
    << GridColumn("ALINANSIPARIS", QString(), 1).hide().noChooser()
    << GridColumn("VERILENSIPARIS", QString(), 1).hide().noChooser()
    << GridColumn("LISTEFIYAT1", "Liste Fiyatı", 2).amount()
    << GridColumn("KAMPFIYAT", "Kampanyalı Fiyat", 2).amount()
    << GridColumn("FIYAT", "Liste Fiyatı", 2).amount().hide();
  s << urunsutunlari::yeniSutunu();
  s << urunsutunlari::kampanyaSutunu();
  s << GridColumn("INDIRIMYAZI", "İndirim Oran", 2).align(Qt::AlignCenter)
    << GridColumn("NETFIYAT", "Net Fiyatı", 2).amount()
    << GridColumn("KDVDAHIL", "KDV Dahil Fiyat", 3).amount();
  s << GridColumn(kFiyatBilgisi, "Fiyat Bilgisi", 2)
           .drawnBy([](QPainter* p, const GridCellPaint& h) {
             p->fillRect(h.rect, h.background);
             p->setPen(h.textColor);
             p->setFont(h.font);
             // The cell keeps a 10-pixel margin on each side. CRLF breaks become plain newlines
             // and the trailing one is trimmed, so the wrapped text ends on the last price line.
             p->drawText(h.rect.adjusted(10, 0, -10, 0),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                         fiyatBilgisi(*h.dataSet, h.row)
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                             .trimmed());
           })
           .textBy(fiyatBilgisi)
           .noSort();
  return s;
}

}  // namespace vlm
