/*
 * Defines the order-line columns the order windows share: one list shown, one list hidden for the
 * column chooser, and a setup function that applies a given list to a Grid. TutarSutunu is the
 * common builder for amount columns. The footer summaries set in SiparisSatiriGridiKur name
 * VERILISTARIHI, MIKTAR and KALAN, all three of which SiparisSatiriSutunlari supplies.
 */
#include "siparissutunlari.h"

#include <QString>

#include "grid.h"

namespace vlm {

GridColumn TutarSutunu(const char* alan, const char* baslik) {
  // The field name is read as Latin-1, the caption as UTF-8 so its Turkish letters survive.
  return GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik), 1).amount();
}

QList<GridColumn> SiparisSatiriSutunlari() {
  const auto tutar = TutarSutunu;
  QList<GridColumn> s;
  // INDIRIMYAZI is a centred text column; the numeric rates it stands for are in the hidden list.
  s << GridColumn("VERILISTARIHI", "Sipariş Tarihi", 1).format("dd.MM.yy HH:mm").amount()
    << GridColumn("BARKOD", "Barkod", 2) << GridColumn("FINISHKOD", "FinishKod", 2)
    << GridColumn("OEMNO", "OEMNo", 2) << GridColumn("STOKADI", "Stok Açıklama", 3)
    << tutar("MIKTAR", "Miktar") << tutar("BIRIMFIYAT", "Birim Fiyat") << tutar("TUTAR", "Tutar")
    << GridColumn("INDIRIMYAZI", "İn.Oranı%", 2).align(Qt::AlignCenter)
    << tutar("NETBIRIMFIYAT", "Net Fiyat") << tutar("KDV", "KDV")
    << tutar("VERGITUTARI", "Vergi Tutarı") << tutar("NETTUTAR", "Net Tutar")
    << GridColumn("VEREN", "Veren", 1) << tutar("TESLIMEDILEN", "Teslim Edilen")
    << tutar("KALAN", "Kalan Bakiye");
  return s;
}

QList<GridColumn> SiparisSatiriSecilebilirSutunlari() {
  const auto tutar = TutarSutunu;
  QList<GridColumn> s;
  s << GridColumn("TARIH", "Tarih", 1).hide() << tutar("INDIRIMORANI1", "İn.Oranı%").hide();
  // The three further rates carry an empty caption.
  for (const char* alan : {"INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4"})
    s << tutar(alan, "").hide();
  s << GridColumn("KUR", "Kur", 1).hide() << GridColumn("SAAT", "Saat", 1).hide()
    << GridColumn("ACIKLAMA", "Açıklama", 1).hide();
  // OEM1 to OEM4, all with an empty caption.
  for (int i = 1; i <= 4; ++i) s << GridColumn(QStringLiteral("OEM%1").arg(i), QString(), 1).hide();
  s << GridColumn("DIGERADI", QString(), 1).hide() << GridColumn("DPKOD", QString(), 1).hide()
    << GridColumn("MARKA", "Marka", 1).hide() << GridColumn("MODEL", "Model", 1).hide()
    << GridColumn("ANAGRUP", "Ana Grup", 1).hide() << GridColumn("OZELKOD", "Özel Kod", 1).hide()
    << GridColumn("PKOD", QString(), 1).hide();
  return s;
}

void SiparisSatiriGridiKur(Grid* g, const QList<GridColumn>& sutunlar) {
  GridLook gorunum = GridLook::standard();
  // Rows and header both 40 pixels high, over the standard look.
  gorunum.rowHeight = 40;
  gorunum.headerHeight = 40;
  g->setLook(gorunum);
  g->setIncrementalSearch(true);
  g->setColumns(sutunlar);
  // A line count under the date column, and sums of quantity and remaining balance.
  g->setFooterSummaries({GridSummary(GridSummary::Count, "VERILISTARIHI"),
                         GridSummary(GridSummary::Sum, "MIKTAR"),
                         GridSummary(GridSummary::Sum, "KALAN")});
  g->setAutoWeights(true);
}

}  // namespace vlm
