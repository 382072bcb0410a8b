// The horizontal scroll range of the grid follows the columns' widths on every
// way they change: weights, a header filter, a search's refill, a resize, the
// column chooser, showing and hiding, grouping, detach and attach, a drag of
// a section's border (also right after a filter drop-down), and the last
// column can always be scrolled into view.
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>

#include "dataset.h"
#include "grid.h"
#include "grid_p.h"
#include "stocksample.h"
#include "stoksutunlari.h"

using namespace vlm;

namespace {

int visibleSectionsWidth(const Grid* g) {
  int sum = 0;
  for (int c = 0; c < g->columnCount(); ++c)
    if (!g->header()->isSectionHidden(c)) sum += g->header()->sectionSize(c);
  return sum;
}

int lastVisibleColumn(const Grid* g) {
  for (int v = g->header()->count() - 1; v >= 0; --v)
    if (!g->header()->isSectionHidden(g->header()->logicalIndex(v)))
      return g->header()->logicalIndex(v);
  return -1;
}

// Empty when the range is the width the visible sections need beyond the
// viewport (or 0) and the last column comes whole into view at the range's
// end; otherwise what is wrong.
QString scrollProblem(Grid* g) {
  QTableView* v = g->view();
  QScrollBar* bar = v->horizontalScrollBar();
  const int vp = v->viewport()->width();
  const int sum = visibleSectionsWidth(g);
  const int excess = std::max(0, sum - vp);
  if (bar->maximum() != excess)
    return QStringLiteral("range %1, columns %2 wide in a viewport of %3")
        .arg(bar->maximum())
        .arg(sum)
        .arg(vp);
  const int keep = bar->value();
  bar->setValue(bar->maximum());
  const int last = lastVisibleColumn(g);
  const int right = v->columnViewportPosition(last) + g->header()->sectionSize(last);
  bar->setValue(keep);
  if (right != std::min(sum, vp))
    return QStringLiteral("the last column ends at %1 of %2").arg(right).arg(vp);
  return {};
}

}  // namespace

class GridScrollTest : public QObject {
  Q_OBJECT
  std::unique_ptr<DataSet> ds_;
  std::unique_ptr<Grid> grid_;

  Grid* stockGrid(int rows) {
    ds_ = std::make_unique<DataSet>();
    sample::fillStock(*ds_, rows);
    grid_ = std::make_unique<Grid>();
    grid_->setColumns(StokSutunlari());
    grid_->setDataSet(ds_.get());
    // The stock list on a wide window: the four price columns at the end.
    grid_->setColumnVisible(kFiyatBilgisi, false);
    grid_->setRowHeight(60);
    grid_->setFooterSummaries({GridSummary(GridSummary::Count, "BARKOD")});
    grid_->resize(1280, 560);
    grid_->show();
    if (!QTest::qWaitForWindowExposed(grid_.get())) qWarning("grid not exposed");
    grid_->applyWeights();
    return grid_.get();
  }

 private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
  void cleanup() {
    grid_.reset();
    ds_.reset();
  }

  // Each step changes the columns' widths, the rows or the viewport one way;
  // the range is checked at once after it, without waiting for the event
  // loop, and again after it.
  void rangeFollowsEveryPath() {
    Grid* g = stockGrid(300);
    const auto widen = [](Grid* g, const char* field, int by) {
      const QString f = QString::fromLatin1(field);
      g->setColumnWidth(f, g->columnWidth(f) + by);
    };
    const QList<std::pair<const char*, std::function<void(Grid*)>>> steps = {
        {"weights", [](Grid* g) { g->applyWeights(); }},
        {"filter", [](Grid* g) { g->setFilter(u"MARKA", {QStringLiteral("BOSCH")}); }},
        {"widen with a filter", [&](Grid* g) { widen(g, "ADI", 400); }},
        {"second filter", [](Grid* g) { g->setFilter(u"DURUM", {1, 2, 3}); }},
        {"clear filters", [](Grid* g) { g->clearFilter(); }},
        {"narrow", [&](Grid* g) { widen(g, "ADI", -300); }},
        {"refill (a search)",
         [this](Grid* g) {
           g->detach();
           g->beginUpdate();
           g->clearFilter();
           ds_->clear();
           sample::fillStock(*ds_, 40, 11);
           g->attach();
           g->endUpdate();
         }},
        {"widen inside an update",
         [&](Grid* g) {
           g->beginUpdate();
           widen(g, "MARKA", 500);
           g->endUpdate();
         }},
        {"resize narrower", [](Grid* g) { g->resize(900, 560); }},
        {"weights at the new width", [](Grid* g) { g->applyWeights(); }},
        {"resize wider", [](Grid* g) { g->resize(1366, 600); }},
        {"column chooser",
         [](Grid* g) {
           g->showColumnChooser();
           auto* chooser = qobject_cast<GridColumnChooser*>(g->openPopup());
           QVERIFY(chooser);
           QVERIFY(chooser->toggle("Oem1"));
           QVERIFY(chooser->toggle("Diğer Adı"));
           QVERIFY(chooser->toggle("Ana Grup"));
           chooser->close();
         }},
        {"hide", [](Grid* g) { g->setColumnVisible(u"ADI", false); }},
        {"show", [](Grid* g) { g->setColumnVisible(u"ADI", true); }},
        {"hide the last", [](Grid* g) { g->setColumnVisible(u"KDVDAHIL", false); }},
        {"move a section", [](Grid* g) { g->header()->moveSection(1, g->header()->count() - 1); }},
        {"group", [](Grid* g) { g->setGroupColumn(u"MARKA"); }},
        {"collapse", [](Grid* g) { g->collapseAll(); }},
        {"ungroup", [](Grid* g) { g->setGroupColumn({}); }},
        {"detach", [](Grid* g) { g->detach(); }},
        {"attach", [](Grid* g) { g->attach(); }},
        {"best fit", [](Grid* g) { g->bestFit(); }},
        {"row indicator", [](Grid* g) { g->setRowIndicator(true); }},
        {"weights to fit", [](Grid* g) { g->applyWeights(); }},
    };
    for (const auto& [name, step] : steps) {
      step(g);
      if (QTest::currentTestFailed()) return;
      QString problem = scrollProblem(g);
      QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(name, problem)));
      QCoreApplication::processEvents();
      problem = scrollProblem(g);
      QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("%1, later: %2").arg(name, problem)));
    }
    // The weights fit the grid: no scroll bar is left over.
    QCOMPARE(g->view()->horizontalScrollBar()->maximum(), 0);
    QTRY_VERIFY(!g->view()->horizontalScrollBar()->isVisible());
  }

  // The filter drop-down opens on the press; its release goes to the drop-down,
  // which takes the mouse. The header's next press and release are the user's
  // own: a drag of a border must end as a drag (the range follows it) and a
  // click on a caption must sort.
  void afterTheFilterDropDownTheMouseIsTheUsers() {
    Grid* g = stockGrid(300);
    auto* header = static_cast<GridHeader*>(g->header());
    QWidget* hv = header->viewport();
    QScrollBar* bar = g->view()->horizontalScrollBar();
    const auto openFilter = [&]() -> GridFilterPopup* {
      const QRect button = header->filterButtonRect(g->columnIndex(u"MARKA"));
      QTest::mousePress(hv, Qt::LeftButton, {}, button.center());
      auto* popup = qobject_cast<GridFilterPopup*>(g->openPopup());
      if (popup) QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(3, 3));
      return popup;
    };
    GridFilterPopup* popup = openFilter();
    QVERIFY(popup);
    QVERIFY(popup->toggle("BOSCH"));
    popup->close();
    QTRY_VERIFY(!g->openPopup());
    QCOMPARE(bar->maximum(), 0);

    // Drag the right border of "Açıklama" 300 pixels to the right.
    const int adi = g->columnIndex(u"ADI");
    const int before = header->sectionSize(adi);
    const int y = header->height() / 2;
    const int x = header->sectionViewportPosition(adi) + before - 1;
    QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(x, y));
    for (int dx = 50; dx <= 300; dx += 50) {
      QMouseEvent move(QEvent::MouseMove, QPointF(x + dx, y), hv->mapToGlobal(QPointF(x + dx, y)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(hv, &move);
    }
    QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(x + 300, y));
    QCOMPARE(header->sectionSize(adi), before + 300);
    QTRY_COMPARE(bar->maximum(), visibleSectionsWidth(g) - g->view()->viewport()->width());
    QVERIFY(bar->maximum() > 0);
    QTRY_VERIFY(bar->isVisible());
    QVERIFY2(scrollProblem(g).isEmpty(), qPrintable(scrollProblem(g)));
    // The price columns can be reached: the last one ends at the viewport's edge.
    bar->setValue(bar->maximum());
    const int kdv = g->columnIndex(u"KDVDAHIL");
    QCOMPARE(g->view()->columnViewportPosition(kdv) + header->sectionSize(kdv),
             g->view()->viewport()->width());
    bar->setValue(0);

    // A click on a caption right after the drop-down sorts.
    popup = openFilter();
    QVERIFY(popup);
    popup->close();
    QTRY_VERIFY(!g->openPopup());
    const int model = g->columnIndex(u"MODEL");
    QTest::mouseClick(hv, Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(model) + 8, y));
    QCOMPARE(g->proxy()->sortColumn(), model);
  }
};

QTEST_MAIN(GridScrollTest)
#include "test_grid_scroll.moc"
