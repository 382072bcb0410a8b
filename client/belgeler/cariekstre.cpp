/*
 * Builds the statement tab: a grid over a shared dataset, a popup menu, and a load that runs on a
 * cloned connection each time the page is shown. A showing starts EkstreGetir in the background
 * through SekmeYuklemesi. The result comes back to the UI thread in sonuclandir, which works out
 * the balances, formats the amounts and reports a failure. A showing that arrives during a load is
 * served once it ends. The menu item and the double click open the focused movement's invoice or
 * collection, chosen by its kind.
 */
#include "cariekstre.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

#include "async.h"
#include "busyindicator.h"
#include "connection.h"
#include "dataset.h"
#include "ekstrekurallari.h"
#include "grid.h"
#include "mesaj.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "sekmeyuklemesi.h"
#include "sayibicim.h"
#include "tayrintifatura.h"
#include "tayrintitahsilat.h"

namespace vlm {

namespace {

QList<GridColumn> ekstreSutunlari() {
  const Qt::Alignment sag = Qt::AlignRight | Qt::AlignVCenter;
  // The balance follows the table's order: no column sorts by its header.
  QList<GridColumn> s;
  s << GridColumn("CARINO").hide().noChooser() << GridColumn("TARIH", "Tarih", 1)
    << GridColumn("TURADI", "Tür Adı", 2) << GridColumn("EVRAK", "Evrak No", 1)
    << GridColumn("BORC", "Borç", 1).align(sag).amount()
    << GridColumn("ALACAK", "Alacak", 1).align(sag).amount() << GridColumn("KUR", "Kur", 1)
    << GridColumn("BAKIYE", "Bakiye", 1).align(sag).amount()
    << GridColumn("D", QString(), 1).align(Qt::AlignCenter)
    << GridColumn("IDNO").hide().noChooser() << GridColumn("ACIKLAMA", "Açıklama", 3);
  for (GridColumn& c : s) c.noSort();
  return s;
}

}  // namespace

CariEkstre::CariEkstre(Cerceve& cerceve, Oturum& oturum)
    : cerceve_(cerceve), oturum_(oturum), veri_(std::make_shared<DataSet>()) {
  setObjectName(QStringLiteral("cariekstre"));
  sayfa_ = new Sayfa;
  BusyIndicator* gif =
      cerceve.sayfaEkle(sayfa_, {QStringLiteral("sccariekstre"), QStringLiteral("Cari Ekstre"), 1,
                                 QStringLiteral("gifekstre")});

  Grid* grid = ui_.cxekstre = new Grid;
  grid->setObjectName(QStringLiteral("cxekstre"));
  grid->setColumns(ekstreSutunlari());
  grid->setSorting(false);
  grid->setIncrementalSearch(true);
  grid->setFooterSummaries(
      {GridSummary::sum(QStringLiteral("BORC")), GridSummary::sum(QStringLiteral("ALACAK"))});
  grid->setDataSet(veri_.get());
  grid->setAutoWeights(true);
  // yukleme_ gates the loads: basla refuses while one runs, and bekleyenGosterimAl reports a
  // showing that arrived meanwhile.
  yukleme_ = std::make_unique<SekmeYuklemesi>(grid, gif);

  ui_.popekstre = new QMenu(grid);
  ui_.popekstre->setObjectName(QStringLiteral("popekstre"));
  ui_.H1 = ui_.popekstre->addAction(QStringLiteral("Hareket İncele"));
  ui_.H1->setObjectName(QStringLiteral("H1"));
  grid->setPopupMenu(ui_.popekstre);

  auto* yerlesim = new QVBoxLayout(sayfa_);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  yerlesim->addWidget(grid);

  connect(ui_.H1, &QAction::triggered, this, &CariEkstre::H1Click);
  connect(grid, &Grid::rowDoubleClicked, this, &CariEkstre::H1Click);
  connect(sayfa_, &Sayfa::gosterildi, this, &CariEkstre::sccariekstreShow);
}

bool CariEkstre::yuklemeSuruyor() const { return yukleme_->suruyor(); }

CariEkstre::~CariEkstre() {
  // sayfa_ is a QPointer, so if the page is already destroyed data() gives null and the delete
  // does nothing.
  delete sayfa_.data();
}

void CariEkstre::sccariekstreShow() {
  if (!yukleme_->basla()) return;
  // The task gets a clone made here and the dataset, detached from its grid.
  auto hata = std::make_shared<bool>(true);
  const std::shared_ptr<Connection> klon = oturum_.klon();
  const int carino = oturum_.sbilgi().CARINO();
  const std::shared_ptr<DataSet> veri = veri_;
  // The task captures copies of the shared pointers, so the clone and the dataset stay alive while
  // it runs even if the module is freed.
  Async([=] { *hata = EkstreGetir(*klon, carino, *veri); })
      ->Await([this, hata] { sonuclandir(*hata); }, this);
}

void CariEkstre::sonuclandir(bool hata) {
  // Whatever the load did, the balances are worked out over the rows the
  // table holds, before the amount format and the grid see them.
  BakiyeHesapla(*veri_);
  SayiBicimle(*veri_);
  yukleme_->bitir();
  if (hata)
    MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, mbOK,
                mbOK);
  // A showing that came during the load starts one more load, but only while this page is still
  // the open one.
  if (yukleme_->bekleyenGosterimAl() && cerceve_.acikSayfa(sayfa_)) sccariekstreShow();
}

void CariEkstre::H1Click() {
  if (yukleme_->suruyor()) return;
  const int satir = ui_.cxekstre->focusedRow();
  const DataSet& v = *veri_;
  // Covers an empty grid, where the focused row is -1, and a focus beyond the rows now held.
  if (satir < 0 || satir >= v.rowCount()) return;
  const int tur = v.fieldIndex(u"TURADI");
  const int idno = v.fieldIndex(u"IDNO");
  // Without a TURADI or IDNO column nothing opens.
  if (tur < 0 || idno < 0) return;
  const int no = v.intValue(satir, idno);
  switch (HareketTuru(v.stringValue(satir, tur))) {
    case kHareketFatura: FaturaGoster(oturum_, cerceve_.pencere(), no); break;
    case kHareketTahsilat: TahsilatGoster(oturum_, cerceve_.pencere(), no); break;
    default: break;
  }
}

}  // namespace vlm
