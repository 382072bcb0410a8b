// The campaign grid. FIYAT is the campaign price here, ESKIFIYAT the former
// list price.
#include "urunlistesisutunlari.h"

#include "pictures.h"

namespace vlm {

// Builds the campaign grid's columns in display order. It starts from oemler() and takes the
// order-quantity, new, campaign and status columns from the shared builders.
QList<GridColumn> KampanyaSutunlari() {
  using namespace urunsutunlari;
  QList<GridColumn> s = oemler();
  // The hidden noChooser columns (STOK_STOKNO, BARKOD_BARKODNO, DPKOD, PKOD) are loaded for the
  // code and are kept out of the column chooser.
  s << GridColumn("BARKOD", "Barkod", 2) << GridColumn("ADI", "Açıklama", 3)
    << GridColumn("STOK_STOKNO", QString(), 1).hide().noChooser()
    << birIseResim("RESIM", "Resim", [](bool, int b) { return resimVarResmi(b); }, "Var")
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
  // Unlike the stock grid, FIYAT is shown here, captioned as the campaign price, next to
  // ESKIFIYAT.
  s << GridColumn("KDV", QString(), 1).hide()
    << GridColumn("ESKIFIYAT", "Liste Fiyatı", 2).amount()
    << GridColumn("FIYAT", "Kampanyalı Fiyatı", 2).amount();
  s << yeniSutunu();
  s << kampanyaSutunu();
  // INDIRIM stays hidden; INDIRIMYAZI is the rate text shown, the same field ekle puts into the
  // dialog's caption.
  s << GridColumn("INDIRIM", "İndirim Oran", 1).hide().noChooser()
    << GridColumn("INDIRIMYAZI", "İndirim Oran", 2).align(Qt::AlignCenter)
    << GridColumn("NETFIYAT", "Net Fiyatı", 2).amount()
    << GridColumn("KDVDAHIL", "KDV Dahil Fiyat", 2).amount();
  s << durumSutunu();
  return s;
}

}  // namespace vlm
