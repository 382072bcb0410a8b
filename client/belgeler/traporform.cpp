/*
 * Builds the "Raporlar" dialog: a row for the date range with a "Göster" button, and a tab widget
 * holding one grid per report. Each grid is bound to one of the window's two DataSets. Pressing
 * the button loads only the report of the current tab through RaporGetir, using the connection and
 * login record that RaporlarAc sets on the window before showing it. Until both are set, a load
 * does nothing. Grid updates are suspended for the whole load and resumed on every way out,
 * including a thrown error, which the button's handler passes to the general error display.
 */
#include "traporform.h"

#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "connection.h"
#include "grid.h"
#include "modal.h"
#include "oturum.h"
#include "raporkurallari.h"
#include "records.h"

namespace vlm {

namespace {

// The order report columns. The third argument is the column's width share for setAutoWeights, so
// CARIADI weighs 3 against the share-1 columns. SATICIADI stays hidden, yet it is the column the
// constructor groups by.
QList<GridColumn> siparisSutunlari() {
  // Headed by the column names.
  QList<GridColumn> s;
  s << GridColumn("SATICIADI").hide() << GridColumn("TARIH", {}, 1).format("dd.MM.yyyy")
    << GridColumn("IDNO").hide() << GridColumn("VERGI", {}, 1).amount()
    << GridColumn("NETTUTAR", {}, 1).amount() << GridColumn("TUTAR", {}, 2).amount()
    << GridColumn("CARINO").hide() << GridColumn("KUR").hide() << GridColumn("KURTL").hide()
    << GridColumn("VERENIDNO").hide() << GridColumn("KARGO", {}, 1)
    << GridColumn("TESLIM", {}, 1) << GridColumn("VEREN", {}, 1) << GridColumn("CARIKOD", {}, 1)
    << GridColumn("CARIADI", {}, 3) << GridColumn("DURUM", {}, 1)
    << GridColumn("KARGOADI", {}, 2);
  return s;
}

// The sold-stock columns, all visible. MIKTAR, NETTUTAR, TLVERGI and TUTAR are the four that the
// constructor sums in the footer.
QList<GridColumn> stokSutunlari() {
  QList<GridColumn> s;
  // The amounts get two shares each: their footer sums are wider than the
  // values.
  s << GridColumn("BARKOD", {}, 2) << GridColumn("KOD", {}, 2) << GridColumn("ADI", {}, 4)
    << GridColumn("DEPARTMAN", {}, 2) << GridColumn("MIKTAR", {}, 2).amount()
    << GridColumn("NETTUTAR", {}, 2).amount() << GridColumn("TLVERGI", {}, 2).amount()
    << GridColumn("TUTAR", {}, 2).amount();
  return s;
}

// A date box that starts at the current moment, shows day.month.year and has a calendar popup.
// Both ends of the range are made this way, so a new window starts with both ends at today.
QDateTimeEdit* tarihSecici(const char* ad) {
  auto* t = new QDateTimeEdit(QDateTime::currentDateTime());
  t->setObjectName(QString::fromLatin1(ad));
  t->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  t->setCalendarPopup(true);
  t->setMinimumWidth(130);
  return t;
}

}  // namespace

// The report tables are set up first (RaporTablosuKur with each report's kind), so the DataSets
// have their layouts before the grids built below are bound to them.
Traporform::Traporform(QWidget* sahip) : QDialog(sahip) {
  setObjectName(QStringLiteral("Traporform"));
  setWindowTitle(QStringLiteral("Raporlar"));
  resize(1000, 600);
  RaporTablosuKur(RaporTuru::AlinanSiparisler, siparis);
  RaporTablosuKur(RaporTuru::SatilanStoklar, stok);

  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(6, 6, 6, 6);
  auto* ust = new QHBoxLayout;
  ui_.Label1 = new QLabel(QStringLiteral("Tarihler"));
  ui_.Label1->setObjectName(QStringLiteral("Label1"));
  ui_.tarih1 = tarihSecici("tarih1");
  ui_.tarih2 = tarihSecici("tarih2");
  ui_.Button1 = new QPushButton(QStringLiteral("Göster"));
  ui_.Button1->setObjectName(QStringLiteral("Button1"));
  ui_.Button1->setAutoDefault(false);
  ui_.Button1->setMinimumWidth(100);
  ust->addWidget(ui_.Label1);
  ust->addWidget(ui_.tarih1);
  ust->addWidget(ui_.tarih2);
  ust->addWidget(ui_.Button1);
  ust->addStretch(1);
  yerlesim->addLayout(ust);

  ui_.cxPageControl1 = new QTabWidget;
  ui_.cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
  // Makes one tab page with a grid filling it. The grid is stored into ui_ through the reference
  // parameter, and the page is returned so the caller can keep it for the tab test in
  // Button1Click.
  const auto sekme = [this](const char* ad, const char* baslik, Grid*& grid, const char* gridAdi,
                            DataSet& veri, QList<GridColumn> sutunlar) {
    auto* sayfa = new QWidget;
    sayfa->setObjectName(QString::fromLatin1(ad));
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    grid = new Grid;
    grid->setObjectName(QString::fromLatin1(gridAdi));
    grid->setLook(GridLook::vs2010());
    grid->setColumns(sutunlar);
    grid->setAutoWeights(true);
    grid->setDataSet(&veri);
    l->addWidget(grid);
    ui_.cxPageControl1->addTab(sayfa, QString::fromUtf8(baslik));
    return sayfa;
  };
  ui_.alinan = sekme("alinan", "Alınan Siparişler", ui_.cxGrid1, "cxGrid1", siparis,
                     siparisSutunlari());
  ui_.satilan =
      sekme("satilan", "Satılan Stoklar", ui_.cxGrid2, "cxGrid2", stok, stokSutunlari());
  yerlesim->addWidget(ui_.cxPageControl1, 1);

  // The orders by representative: a footer per group, always shown, and
  // the same two summaries over every row.
  const QList<GridSummary> ozet = {GridSummary::sum(QStringLiteral("TUTAR")),
                                   GridSummary(GridSummary::Count, QStringLiteral("TARIH"))};
  // These calls name SATICIADI, TUTAR and TARIH, columns that sekme has already set on the grid
  // above.
  ui_.cxGrid1->setRowIndicator(true);
  ui_.cxGrid1->setGroupColumn(u"SATICIADI");
  ui_.cxGrid1->setGroupSummaries(ozet, GridProxyModel::FootersAlways);
  ui_.cxGrid1->setFooterSummaries(ozet);
  ui_.cxGrid2->setFooterSummaries(
      {GridSummary::sum(QStringLiteral("MIKTAR")), GridSummary::sum(QStringLiteral("NETTUTAR")),
       GridSummary::sum(QStringLiteral("TLVERGI")), GridSummary::sum(QStringLiteral("TUTAR"))});

  // Button1Click runs inside a catch-all, because an exception leaving a slot would pass into Qt's
  // event loop.
  connect(ui_.Button1, &QPushButton::clicked, this, [this] {
    try {
      Button1Click();
    } catch (...) {
      // Not handled here: the general error display shows the server's error.
      GenelHataGoster(std::current_exception());
    }
  });
}

Traporform::~Traporform() = default;

// Picks the report by the current tab page: the orders page loads orders, and the only other page
// loads the sold stocks.
void Traporform::Button1Click() {
  if (ui_.cxPageControl1->currentWidget() == ui_.alinan)
    AlinanSiparislerGetir();
  else
    SatilanStoklarGetir();
}

void Traporform::AlinanSiparislerGetir() {
  // There is nothing to load until RaporlarAc has set the connection and the login record; until
  // then the window stays as it is.
  if (!bag || !sbilgi) return;
  Grid* g = ui_.cxGrid1;
  // beginUpdate comes right before the helper struct, so its destructor pairs it with exactly one
  // endUpdate, even when RaporGetir throws or the method returns early.
  g->beginUpdate();
  struct Bitir {
    Grid* g;
    ~Bitir() { g->endUpdate(); }
  } bitir{g};
  // The busy cursor is declared after bitir, so it is destroyed first and the normal cursor
  // returns before endUpdate runs.
  const BeklemeImleci imlec;
  // A false result leaves the groups as they were; only a successful load collapses them.
  if (!RaporGetir(RaporTuru::AlinanSiparisler, *bag, *sbilgi, ui_.tarih1->dateTime(),
                  ui_.tarih2->dateTime(), siparis))
    return;
  // Only the group rows with their footers stay visible.
  g->collapseAll();
}

void Traporform::SatilanStoklarGetir() {
  if (!bag || !sbilgi) return;
  Grid* g = ui_.cxGrid2;
  g->beginUpdate();
  struct Bitir {
    Grid* g;
    ~Bitir() { g->endUpdate(); }
  } bitir{g};
  const BeklemeImleci imlec;
  // The result is not used here: this grid has no groups to collapse.
  RaporGetir(RaporTuru::SatilanStoklar, *bag, *sbilgi, ui_.tarih1->dateTime(),
             ui_.tarih2->dateTime(), stok);
}

// The unique_ptr owns the window for the modal run and deletes it when ModalGoster returns, so
// each opening gets a new window with a newly cloned connection.
void RaporlarAc(Oturum& oturum, QWidget* sahip) {
  const std::unique_ptr<Traporform> pencere(new Traporform(sahip));
  // Loads run on this clone, not on the session's connection. sbilgi only points into the session,
  // which outlives the modal window.
  pencere->bag = oturum.bagc().clone();
  pencere->sbilgi = &oturum.sbilgi();
  // Maximised; the screen's free area as well, for a desktop without a
  // window manager that would do it.
  const QScreen* ekran = sahip ? sahip->screen() : QGuiApplication::primaryScreen();
  if (ekran) pencere->setGeometry(ekran->availableGeometry());
  pencere->setWindowState(pencere->windowState() | Qt::WindowMaximized);
  ModalGoster(pencere.get());
}

}  // namespace vlm
