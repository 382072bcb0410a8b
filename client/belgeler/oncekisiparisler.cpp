/*
 * Builds the previous-orders tab: a grid over a shared dataset, loaded in the background on a
 * cloned connection each time the page is shown, plus a popup menu. soncekiShow starts
 * OncekileriGetir through SekmeYuklemesi. Back on the UI thread, yuklendi sizes the columns,
 * reports a failure and serves a showing that arrived meanwhile. S1Click loads one order's lines
 * and totals on the main connection into a modal detail window. The balance and all-orders items
 * go to bakiyelerIstendi and tumSiparislerIstendi.
 */
#include "oncekisiparisler.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "async.h"
#include "busyindicator.h"
#include "cerceve.h"
#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "oncekisiparisislem.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "sekmeyuklemesi.h"
#include "siparisdippaneli.h"
#include "bakiyeislem.h"
#include "tayrintisiparis.h"

namespace vlm {

namespace {

QList<GridColumn> oncekiSutunlari() {
  // Amount columns: Latin-1 field name, UTF-8 caption because the captions hold Turkish letters,
  // weight 1, amount format.
  const auto tutar = [](const char* alan, const char* baslik) {
    return GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik), 1).amount();
  };
  QList<GridColumn> s;
  // CARIKOD and CARIADI are hidden but, without noChooser, can still be picked in the column
  // chooser.
  s << GridColumn("CARINO").hide().noChooser() << GridColumn("IDNO", "Sipariş No", 1)
    << GridColumn("TARIH", "Tarih", 1).format("dd.MM.yyyy HH:mm")
    << GridColumn("KUR", "Kur", 1).hide().noChooser()
    << GridColumn("KURTL", "Kur TL", 1).hide().noChooser()
    << GridColumn("VERENIDNO").hide().noChooser() << GridColumn("KARGO", "Kargo Türü", 1)
    << GridColumn("TESLIM", "Teslim", 1) << GridColumn("VEREN", "Veren", 1)
    << GridColumn("CARIKOD", "Cari Kod", 1).hide() << GridColumn("CARIADI", "Cari Adı", 1).hide()
    << tutar("VERGI", "Vergi Tutarı") << tutar("NETTUTAR", "Net Tutar") << tutar("TUTAR", "Tutar")
    << GridColumn("DURUM", "Durum", 1) << GridColumn("KARGOADI", "Kargo Adı", 1)
    << GridColumn("VERENINNOTU", "Verenin Notu", 1) << GridColumn("ALANNOTU", "Alanın Notu", 1);
  return s;
}

}  // namespace

OncekiSiparislerSekmesi::OncekiSiparislerSekmesi(Cerceve& cerceve, Oturum& oturum)
    : cerceve_(cerceve), oturum_(oturum), ONCEKILER_(std::make_shared<DataSet>()) {
  setObjectName(QStringLiteral("oncekiSiparisler"));
  sayfa_ = new Sayfa;
  BusyIndicator* gif =
      cerceve.sayfaEkle(sayfa_, {QStringLiteral("sonceki"), QStringLiteral("Önceki Siparişler"), 3,
                                 QStringLiteral("gifoncekiler")});
  Grid* g = ui_.cxGrid1 = new Grid;
  g->setObjectName(QStringLiteral("cxGrid3"));
  GridLook gorunum = GridLook::standard();
  gorunum.rowHeight = 40;
  gorunum.headerHeight = 40;
  g->setLook(gorunum);
  g->setIncrementalSearch(true);
  g->setHeaderFilters(true);
  g->setColumns(oncekiSutunlari());
  g->setFooterSummaries({GridSummary(GridSummary::Count, "IDNO")});
  g->setDataSet(ONCEKILER_.get());
  yukleme_ = std::make_unique<SekmeYuklemesi>(g, gif);
  auto* yerlesim = new QVBoxLayout(sayfa_);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  yerlesim->addWidget(g);

  ui_.poponceki = new QMenu(g);
  ui_.poponceki->setObjectName(QStringLiteral("poponceki"));
  ui_.S1 = ui_.poponceki->addAction(QStringLiteral("Siparişi İncele"));
  ui_.S1->setObjectName(QStringLiteral("S1"));
  ui_.poponceki->addSeparator();
  ui_.S2 = ui_.poponceki->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
  ui_.S2->setObjectName(QStringLiteral("S2"));
  ui_.poponceki->addSeparator();
  ui_.T1 = ui_.poponceki->addAction(QStringLiteral("Tüm Siparişler"));
  ui_.T1->setObjectName(QStringLiteral("T1"));
  g->setPopupMenu(ui_.poponceki);

  connect(ui_.S1, &QAction::triggered, this, &OncekiSiparislerSekmesi::S1Click);
  connect(g, &Grid::rowDoubleClicked, this, &OncekiSiparislerSekmesi::S1Click);
  connect(ui_.S2, &QAction::triggered, this, &OncekiSiparislerSekmesi::bakiyelerIstendi);
  connect(ui_.T1, &QAction::triggered, this, &OncekiSiparislerSekmesi::tumSiparislerIstendi);
  connect(sayfa_, &Sayfa::gosterildi, this, &OncekiSiparislerSekmesi::soncekiShow);
}

// sayfa_ is a QPointer: a page already destroyed gives null, and the delete does nothing.
OncekiSiparislerSekmesi::~OncekiSiparislerSekmesi() { delete sayfa_.data(); }

void OncekiSiparislerSekmesi::soncekiShow() {
  if (!yukleme_->basla()) return;
  // Preset to failure, so a task that never assigns is reported as an error.
  auto hata = std::make_shared<bool>(true);
  const std::shared_ptr<Connection> klon = oturum_.klon();
  const int carino = oturum_.sbilgi().CARINO();
  const std::shared_ptr<DataSet> veri = ONCEKILER_;
  // Copies of the shared pointers keep the clone and the dataset alive for the task, whatever
  // happens to the tab.
  Async([=] { *hata = OncekileriGetir(*klon, carino, *veri); })
      ->Await([this, hata] { yuklendi(*hata); }, this);
}

void OncekiSiparislerSekmesi::yuklendi(bool hata) {
  Grid* g = ui_.cxGrid1;
  yukleme_->bitir();
  g->bestFit();
  // bestFit sizes every column to its content; the two note columns are then set to 200 whatever
  // it gave them.
  g->setColumnWidth(u"VERENINNOTU", 200);
  g->setColumnWidth(u"ALANNOTU", 200);
  if (hata)
    MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, mbOK,
                mbOK);
  // A showing during the load starts one more load, only while this page is still open.
  if (yukleme_->bekleyenGosterimAl() && cerceve_.acikSayfa(sayfa_)) soncekiShow();
}

void OncekiSiparislerSekmesi::S1Click() {
  Grid* g = ui_.cxGrid1;
  // Nothing opens during a load, on a detached grid or without a focused row.
  if (yukleme_->suruyor() || g->isDetached() || g->focusedRow() < 0) return;
  const int idno = ONCEKILER_->intValue(g->focusedRow(), ONCEKILER_->fieldIndex(u"IDNO"));
  const int carino = oturum_.sbilgi().CARINO();
  Tayrinti_siparis pencere(cerceve_.pencere());
  try {
    // False means the connection attempts have already told the user, so the window is dropped
    // without a further message.
    if (!SiparisSatirlariGetir(oturum_.bagc(), carino, idno, pencere.sepet())) return;
    // The totals also use report 1 on the main connection, after the lines.
    SiparisDipGetir(oturum_.bagc(), idno, pencere.asagi(), Acilis::BaglantiAc1);
  } catch (...) {
    // The server's error goes to the general error display; no window.
    GenelHataGoster(std::current_exception());
    return;
  }
  // Totals are worked out only after both loads succeeded, just before the window opens modally.
  pencere.SepetHesapla();
  ModalGoster(&pencere);
}

}  // namespace vlm
