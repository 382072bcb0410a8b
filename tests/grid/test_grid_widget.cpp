// The grid as the user meets it: the column chooser, the header's filter
// drop-down, the footer, groups, incremental search by typing, locate, a
// background replacement while detached, the pictures, the weights and
// "Excel Kaydet" read back by an independent reader.
#include <optional>
#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>

#include "dataset.h"
#include "datasetmodel.h"
#include "grid.h"
#include "grid_p.h"
#include "mesaj.h"
#include "pictures.h"
#include "seamguard.h"
#include "seams.h"
#include "stocksample.h"
#include "stokarama.h"
#include "stoksutunlari.h"

using namespace vlm;
using vlm::test::SeamGuard;

namespace {

// Types text into a widget one character at a time (Turkish letters too).
void type(QWidget* w, const QString& text) {
  // Each character goes as one press-and-release with Key_unknown and the character as the event
  // text. The receiver must act on the text, not the key code, so letters such as ş or İ reach it
  // without any key mapping.
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The cart's lines, with a check-box column and two rows to locate by SIRANO.
std::unique_ptr<DataSet> cart() {
  auto ds = std::make_unique<DataSet>();
  // The order of the fields fixes the indexes the row loop writes by: SEC 0, SIRANO 1, STOKADI 2,
  // MIKTAR 3, NETTUTAR 4, VERILISTARIHI 5.
  ds->addField("SEC", FieldType::Integer);
  ds->addField("SIRANO", FieldType::Integer);
  ds->addField("STOKADI", FieldType::String);
  ds->addField("MIKTAR", FieldType::Float);
  ds->addField("NETTUTAR", FieldType::Float);
  ds->addField("VERILISTARIHI", FieldType::Date);
  // Two rows have SEC 1 and two SEC 0, so a SEC filter or grouping splits them two and two. MIKTAR
  // sums to 7 and NETTUTAR to 150.5 + 4250 + 1999.99 + 320 = 6720.49, the totals the footer test
  // expects.
  const struct {
    int sec, sirano;
    const char* adi;
    double miktar, tutar;
    QDate tarih;
  } rows[] = {
      {1, 501, "YAĞ FİLTRESİ", 2, 150.5, {2024, 5, 2}},
      {0, 502, "ŞARJ DİNAMOSU", 1, 4250, {2024, 5, 3}},
      {1, 503, "ÇEKİ DEMİRİ", 3, 1999.99, {2024, 5, 3}},
      {0, 504, "İNTERCOOLER HORTUMU", 1, 320, {2024, 5, 4}},
  };
  for (const auto& r : rows) {
    // appendRow returns the new row's index, which the setters below address.
    const int i = ds->appendRow();
    ds->setInteger(i, 0, r.sec);
    ds->setInteger(i, 1, r.sirano);
    ds->setString(i, 2, QString::fromUtf8(r.adi));
    ds->setFloat(i, 3, r.miktar);
    ds->setFloat(i, 4, r.tutar);
    ds->setValue(i, 5, r.tarih);
  }
  SayiBicimle(*ds);
  // Leaves the dataset on row 0, the row the grid starts focused on in the tests that use the
  // cart.
  ds->first();
  return ds;
}

QList<GridColumn> cartColumns() {
  // The third argument is the weight applyWeights shares the width by. The visible weights sum to
  // 7, so STOKADI gets three parts. SIRANO has weight 0, starts hidden and is kept out of the
  // chooser, so it serves only for locate.
  return {
      GridColumn("SEC", "Seç", 1).checkBox(),    GridColumn("VERILISTARIHI", "Sipariş Tarihi", 1),
      GridColumn("STOKADI", "Stok Açıklama", 3), GridColumn("MIKTAR", "Miktar", 1),
      GridColumn("NETTUTAR", "Net Tutar", 1),    GridColumn("SIRANO", {}, 0).hide().noChooser()};
}

// Reads a workbook with xlrd: {"sheets": [{"name", "rows": [[["s"|"n"|"d"|"b", v]]]}]}.
QJsonObject readBack(const QString& path) {
  // Each cell becomes a [kind, value] pair. A date becomes a six-number list (year, month, day,
  // hour, minute, second) through the book's date mode, and an empty or other-typed cell becomes
  // null.
  static const char* script = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = {"sheets": []}
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_TEXT: row.append(["s", cell.value])
            elif cell.ctype == xlrd.XL_CELL_NUMBER: row.append(["n", cell.value])
            elif cell.ctype == xlrd.XL_CELL_DATE:
                row.append(["d", list(xlrd.xldate_as_tuple(cell.value, book.datemode))])
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN: row.append(["b", bool(cell.value)])
            else: row.append(None)
        rows.append(row)
    out["sheets"].append({"name": sh.name, "rows": rows})
print(json.dumps(out))
)";
  QProcess py;
  // With -c the script comes from the argument, and the workbook path after it becomes
  // sys.argv[1].
  py.start(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"), QString::fromLatin1(script), path});
  // A timeout after 60 seconds, a crash or a non-zero exit (xlrd not importable, an unreadable
  // file) gives an empty object. The caller's comparisons then fail instead of the test hanging.
  if (!py.waitForFinished(60000) || py.exitCode() != 0) {
    qWarning() << py.readAllStandardError();
    return {};
  }
  // Output that is not a JSON object also yields an empty object.
  return QJsonDocument::fromJson(py.readAllStandardOutput()).object();
}

// Builds the same [kind, value] pair the script prints, so expected cells compare directly with
// QJsonArray equality.
QJsonArray cellOf(const char* kind, const QJsonValue& v) {
  return QJsonArray{QString::fromLatin1(kind), v};
}

}  // namespace

// Each slot builds its own grid through makeGrid or stockGrid. cleanup drops the model testers
// before the grid, the grid before the dataset, and clears the save-dialog hook so one test's
// state does not reach the next.
class GridWidgetTest : public QObject {
  Q_OBJECT
  std::unique_ptr<DataSet> ds_;
  std::unique_ptr<Grid> grid_;
  // One tester watches the grid's source model and one its proxy.
  std::unique_ptr<QAbstractItemModelTester> testers_[2];

  Grid* makeGrid(DataSet* ds, const QList<GridColumn>& columns, QSize size = {900, 400}) {
    grid_ = std::make_unique<Grid>();
    grid_->setColumns(columns);
    grid_->setDataSet(ds);
    // Attached after setDataSet, the testers check every later change of the two models. They
    // report a broken model rule as a failure of the running test.
    testers_[0] = std::make_unique<QAbstractItemModelTester>(
        grid_->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    testers_[1] = std::make_unique<QAbstractItemModelTester>(
        grid_->proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid_->resize(size);
    grid_->show();
    // Waiting for exposure gives real viewport widths, section positions and grabs below. If it
    // fails, the test only warns and goes on.
    if (!QTest::qWaitForWindowExposed(grid_.get())) qWarning("grid not exposed");
    return grid_.get();
  }
  // The stock sample in a 1280 by 560 window, with the dataset owned by ds_ so tests can read the
  // same rows the grid shows.
  Grid* stockGrid(int rows) {
    ds_ = std::make_unique<DataSet>();
    sample::fillStock(*ds_, rows);
    return makeGrid(ds_.get(), StokSutunlari(), {1280, 560});
  }

 private Q_SLOTS:
  // Set once for the whole run. Footer texts such as "7,00" and "6.720,49" depend on the Turkish
  // comma decimal and dot group separator, and the typing search on Turkish case rules.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
  void cleanup() {
    testers_[0].reset();
    testers_[1].reset();
    grid_.reset();
    ds_.reset();
    // The hook is cleared here too, so a failed export test cannot leave a dialog replacement for
    // later tests.
    setSaveDialogHook({});
  }

  // The stock sample gives every field of the server's search result a
  // believable value (not a stand-in) and makes none the result lacks: a
  // field the server adds or drops shows here by name.
  void sampleCoversTheSearchResult() {
    // The check runs both ways: fields of the result with no sample values, and sample values
    // naming no field of the result.
    const DataSet result = test::StokAramaSonucu();
    QVERIFY(result.fieldByName(u"STOK_STOKNO"));
    const QStringList unknown = sample::fieldsWithoutValues(result);
    QVERIFY2(unknown.isEmpty(), qPrintable("no sample values for " + unknown.join(", ")));
    const QStringList gone = sample::valuesWithoutFields(result);
    QVERIFY2(gone.isEmpty(), qPrintable("the result has no " + gone.join(", ")));
    // The rows carry the result's fields in the server's order and types.
    ds_ = std::make_unique<DataSet>();
    sample::fillStock(*ds_, 3);
    // The same count, then the same name and data type at each position, so code indexing by
    // position sees the server's layout.
    QCOMPARE(ds_->fieldCount(), result.fieldCount());
    for (int c = 0; c < result.fieldCount(); ++c) {
      QCOMPARE(ds_->field(c)->fieldName(), result.field(c)->fieldName());
      QCOMPARE(ds_->field(c)->dataType(), result.field(c)->dataType());
    }
    QCOMPARE(ds_->rowCount(), 3);
  }

  void captionsAndColumnChooser() {
    Grid* g = stockGrid(20);
    // Captions are read through the header's model by logical section, so they do not depend on
    // the visual order.
    QCOMPARE(g->header()->model()->headerData(6, Qt::Horizontal).toString(), "Açıklama");
    QCOMPARE(g->header()->model()->headerData(20, Qt::Horizontal).toString(), "KALAN");
    QVERIFY(!g->isColumnVisible(u"OEM1"));
    QVERIFY(g->isColumnVisible(u"ADI"));
    // Hidden columns are offered unless they are marked otherwise.
    const QStringList offered = g->chooserCaptions();
    // Hidden columns are offered by caption ("Oem1" for OEM1), not by field name.
    QVERIFY(offered.contains("Oem1"));
    QVERIFY(offered.contains("Diğer Adı"));
    QVERIFY(offered.contains("KDV"));
    // The stock quantities are offered only to those who work for several
    // accounts (the stock list puts them in then).
    for (const char* never : {"STOK_STOKNO", "BARKOD_BARKODNO", "DPKOD", "PKOD", "KALAN",
                              "ALINANSIPARIS", "VERILENSIPARIS"})
      QVERIFY2(!offered.contains(QString::fromLatin1(never)), never);
    // Taking a column out of the chooser removes its caption from the offered list while the
    // column keeps its visibility.
    g->setColumnInChooser(u"KAMPFIYAT", false);
    QVERIFY(!g->chooserCaptions().contains("Kampanyalı Fiyat"));

    // The button in the header's corner opens the chooser.
    QVERIFY(g->chooserButton()->isVisible());
    QTest::mouseClick(g->chooserButton(), Qt::LeftButton);
    auto* chooser = qobject_cast<GridColumnChooser*>(g->openPopup());
    QVERIFY(chooser);
    // The popup lists exactly chooserCaptions, in the same order.
    QCOMPARE(chooser->entries(), g->chooserCaptions());
    QSignalSpy changed(g, &Grid::columnsChanged);
    // Toggling a hidden entry shows its column and emits columnsChanged once per toggle.
    QVERIFY(chooser->toggle("Oem1"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(g->isColumnVisible(u"OEM1"));
    QVERIFY(chooser->toggle("Açıklama"));
    QVERIFY(!g->isColumnVisible(u"ADI"));
    // A caption that is not offered is refused: toggle returns false.
    QVERIFY(!chooser->toggle("STOK_STOKNO"));
    chooser->close();
  }

  void headerDropDownFilters() {
    Grid* g = stockGrid(300);
    g->setFooterSummaries({GridSummary(GridSummary::Count, "BARKOD")});
    const int marka = g->columnIndex(u"MARKA");
    auto* header = static_cast<GridHeader*>(g->header());
    // The drop-down button occupies its own rectangle inside the MARKA section; an empty rectangle
    // would mean no button is drawn.
    const QRect button = header->filterButtonRect(marka);
    QVERIFY(!button.isEmpty());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    auto* popup = qobject_cast<GridFilterPopup*>(g->openPopup());
    QVERIFY(popup);
    QCOMPARE(g->proxy()->sortColumn(), -1);  // the button's click does not sort
    QCOMPARE(popup->entries().first(), "(Tümü)");
    QVERIFY(popup->entries().contains("ŞAHİN OTO"));
    // The expected counts are taken from the dataset itself, not from the sample's generator, so
    // they stay right if the sample changes.
    int bosch = 0, sahin = 0;
    for (int r = 0; r < ds_->rowCount(); ++r) {
      bosch += ds_->stringValue(r, ds_->fieldIndex(u"MARKA")) == "BOSCH";
      sahin += ds_->stringValue(r, ds_->fieldIndex(u"MARKA")) == "ŞAHİN OTO";
    }
    QVERIFY(popup->toggle("BOSCH"));
    QCOMPARE(g->rowCount(), bosch);
    QCOMPARE(g->footerText(u"BARKOD"), QString::number(bosch));
    // A second value widens the filter: rows of either brand are shown, bosch + sahin of them.
    QVERIFY(popup->toggle("ŞAHİN OTO"));
    QCOMPARE(g->rowCount(), bosch + sahin);
    for (int r : g->shownRows()) {
      const QString m = ds_->stringValue(r, ds_->fieldIndex(u"MARKA"));
      QVERIFY(m == "BOSCH" || m == "ŞAHİN OTO");
    }
    // The focused row is one of the rows shown, and the dataset is on it.
    QVERIFY(g->shownRows().contains(g->focusedRow()));
    QCOMPARE(ds_->recNo(), g->focusedRow());
    // "(Tümü)" drops the column's whole selection, which brings back all 300 rows and leaves no
    // filter at all.
    QVERIFY(popup->toggle("(Tümü)"));
    QCOMPARE(g->rowCount(), 300);
    QVERIFY(!g->isFiltered());
    popup->close();
    // A click on the caption sorts by the column; a second one reverses.
    const QPoint caption(header->sectionViewportPosition(marka) + 8, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(g->proxy()->sortColumn(), marka);
    // In the 300-row sample, BOSCH sorts first ascending and VALEO first descending.
    QCOMPARE(ds_->stringValue(g->shownRow(0), ds_->fieldIndex(u"MARKA")), "BOSCH");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(g->proxy()->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(ds_->stringValue(g->shownRow(0), ds_->fieldIndex(u"MARKA")), "VALEO");
    // With sorting off, a caption click leaves the proxy's order as it was, still descending.
    g->setSorting(false);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, caption);
    QCOMPARE(g->proxy()->sortOrder(), Qt::DescendingOrder);
    // The drop-down of a picture column names the states.
    g->showFilterPopup(u"DURUM");
    popup = qobject_cast<GridFilterPopup*>(g->openPopup());
    QVERIFY(popup && popup->entries().contains("Stok mevcut"));
    QVERIFY(popup->toggle("Yolda"));
    // Every shown row must hold 3 in the dataset's first field after "Yolda" is picked.
    for (int r : g->shownRows()) QCOMPARE(ds_->intValue(r, 0), 3);
    popup->close();
    g->clearFilter();
    QCOMPARE(g->rowCount(), 300);
  }

  void footerCountSumAverage() {
    auto ds = cart();
    Grid* g = makeGrid(ds.get(), cartColumns());
    g->setFooterSummaries({GridSummary::count("VERILISTARIHI"), GridSummary::sum("MIKTAR"),
                           GridSummary::sum("NETTUTAR"), GridSummary::average("NETTUTAR")});
    QVERIFY(g->footerVisible());
    QCOMPARE(g->footerText(u"VERILISTARIHI"), "4");
    QCOMPARE(g->footerText(u"MIKTAR"), "7,00");
    // NETTUTAR carries two summaries in one cell, separated by a newline. The sum is 6.720,49, and
    // the average is 6720.49 / 4 = 1680.1225, shown as 1.680,12.
    QCOMPARE(g->footerText(u"NETTUTAR"), "6.720,49\n1.680,12");
    // The footer grows to fit the two-line cell.
    QVERIFY(g->footer()->height() > 2 * g->fontMetrics().height());  // two lines fit
    // SEC 1 keeps rows 501 and 503: the sum is 150.5 + 1999.99 = 2150.49, and the average is
    // 1075.245, shown as 1.075,25.
    g->setFilter(u"SEC", {1});
    QCOMPARE(g->footerText(u"VERILISTARIHI"), "2");
    QCOMPARE(g->footerText(u"NETTUTAR"), "2.150,49\n1.075,25");
    // The footer's cell sits under its column.
    const QImage shot = g->grab().toImage();
    // The x is the viewport's left edge in grid coordinates, plus the MIKTAR section's offset
    // within the viewport, plus 4 pixels into the cell.
    const int x = g->view()->viewport()->mapTo(g, QPoint(0, 0)).x() +
                  g->header()->sectionViewportPosition(g->columnIndex(u"MIKTAR")) + 4;
    const int y = g->footer()->geometry().center().y();
    // Something other than the footer's background is drawn there, which shows the cell is placed
    // under its column.
    QVERIFY(shot.pixelColor(x, y) != g->look().footer);
    // With no rows, a count reads "0" but a sum shows nothing.
    ds->clearRows();
    QCOMPARE(g->footerText(u"VERILISTARIHI"), "0");
    QCOMPARE(g->footerText(u"MIKTAR"), "");
  }

  void groupsWithGroupFooters() {
    Grid* g = stockGrid(60);
    // The stock quantity, summed below, as the stock list shows it to those
    // who work for several accounts.
    g->setColumnVisible(u"KALAN", true);
    g->setRowIndicator(true);
    g->setGroupColumn(u"MARKA");
    g->setGroupSummaries(
        {GridSummary(GridSummary::Count, "BARKOD"), GridSummary(GridSummary::Sum, "KALAN")});
    const int groups = g->groupCount();
    QVERIFY(groups > 3);
    // Each group adds two proxy rows, its group row and its footer row, on top of the 60 data
    // rows.
    QCOMPARE(g->proxy()->rowCount(), 60 + 2 * groups);
    // A group's footer holds its own count and sum.
    const int g0rows = g->proxy()->groupRowCount(0);
    double kalan = 0;
    for (int r : g->shownRows().mid(0, g0rows))
      kalan += ds_->floatValue(r, ds_->fieldIndex(u"KALAN"));
    QCOMPARE(g->proxy()->groupFooterText(0, g->columnIndex(u"BARKOD")), QString::number(g0rows));
    QCOMPARE(g->proxy()->groupFooterText(0, g->columnIndex(u"KALAN")),
             FormatFloat(kTutarBicimi, kalan));
    // A click on the group row's box collapses it; the footer stays.
    auto* view = static_cast<GridTableView*>(g->view());
    // A click inside the expand box of proxy row 0 collapses group 0, so its g0rows data rows
    // leave the proxy.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->expandBoxRect(0).center());
    QVERIFY(!g->isGroupExpanded(0));
    QCOMPARE(g->proxy()->rowCount(), 60 + 2 * groups - g0rows);
    // Collapsed, the group row at 0 is followed directly by its footer at 1.
    QCOMPARE(g->proxy()->rowKind(1), GridProxyModel::GroupFooterRow);
    // A double click opens it again.
    const QModelIndex marka = g->proxy()->index(0, g->columnIndex(u"MARKA"));
    // The double click lands on the group row's MARKA cell, not on the box.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(marka).center());
    QVERIFY(g->isGroupExpanded(0));
    g->collapseAll();
    // Fully collapsed, only each group's group row and footer row remain.
    QCOMPARE(g->proxy()->rowCount(), 2 * groups);
    // Keys on a focused group row.
    view->setCurrentIndex(g->proxy()->index(0, 1));
    QTest::keyClick(view, Qt::Key_Right);
    QVERIFY(g->isGroupExpanded(0));
    QTest::keyClick(view, Qt::Key_Left);
    QVERIFY(!g->isGroupExpanded(0));
    QVERIFY(!g->grab().isNull());
  }

  void typingSearchesTheFocusedColumn() {
    Grid* g = stockGrid(400);
    // Sorting by ADI keeps the names sharing a prefix together, so the next match with Ctrl+Down
    // is a neighbouring row.
    g->sortBy(u"ADI");
    g->setFocusedRow(g->shownRows().first());
    g->setFocusedField(u"ADI");
    g->view()->setFocus();
    const int adi = g->columnIndex(u"ADI");
    // textOf reads the dataset by the grid's column index, so it relies on the stock columns
    // following the dataset's field order.
    auto textOf = [&](int row) { return ds_->stringValue(row, adi); };
    // Lower-case "şa" finds names starting with "ŞA" under Turkish case rules. The dataset follows
    // the focused row.
    type(g->view(), "şa");
    QCOMPARE(g->searchText(), "şa");
    QVERIFY(textOf(g->focusedRow()).startsWith("ŞA"));
    QCOMPARE(ds_->recNo(), g->focusedRow());
    type(g->view(), "rj d");
    QVERIFY(textOf(g->focusedRow()).startsWith("ŞARJ D"));
    const int first = g->focusedRow();
    // A letter that matches nothing is not taken.
    type(g->view(), "q");
    QCOMPARE(g->searchText(), "şarj d");
    QCOMPARE(g->focusedRow(), first);
    // Ctrl+Down: the next match.
    QTest::keyClick(g->view(), Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(g->focusedRow() != first);
    QVERIFY(textOf(g->focusedRow()).startsWith("ŞARJ D"));
    // Backspace takes off only the last character of the search text.
    QTest::keyClick(g->view(), Qt::Key_Backspace);
    QCOMPARE(g->searchText(), "şarj ");
    // Escape clears the search text.
    QTest::keyClick(g->view(), Qt::Key_Escape);
    QCOMPARE(g->searchText(), "");
    // i and ı both find İ; moving by the arrows starts a new search.
    type(g->view(), "in");
    QVERIFY(textOf(g->focusedRow()).startsWith("İN"));
    // A plain arrow moves the focus and ends the search, so the next letter starts a new one.
    QTest::keyClick(g->view(), Qt::Key_Down);
    QCOMPARE(g->searchText(), "");
    // Another column: the search follows the focused one.
    g->setFocusedField(u"MARKA");
    type(g->view(), "val");
    QCOMPARE(ds_->stringValue(g->focusedRow(), g->columnIndex(u"MARKA")), "VALEO");
  }

  void locateByAColumnsValue() {
    auto ds = cart();
    Grid* g = makeGrid(ds.get(), cartColumns());
    QSignalSpy moved(g, &Grid::focusedRowChanged);
    // SIRANO 503 is row 2 of the cart. Locating moves the focus and the dataset together, with one
    // focusedRowChanged signal.
    QVERIFY(g->locate(u"SIRANO", 503));
    QCOMPARE(g->focusedRow(), 2);
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(moved.count(), 1);
    // A value that is not found returns false and leaves the focus where it was.
    QVERIFY(!g->locate(u"SIRANO", 999));
    QCOMPARE(g->focusedRow(), 2);
    // An unknown field name also returns false instead of failing.
    QVERIFY(!g->locate(u"YOKBOYLE", 1));
    // The list moving the dataset moves the focus too.
    ds->setRecNo(3);
    QCOMPARE(g->focusedRow(), 3);
    // The user moving the focus moves the dataset.
    QTest::keyClick(g->view(), Qt::Key_Up);
    QCOMPARE(ds->recNo(), 2);
    // Sorted, grouped and collapsed: the located row is shown and focused.
    g->sortBy(u"NETTUTAR", Qt::DescendingOrder);
    g->setGroupColumn(u"SEC");
    g->collapseAll();
    QVERIFY(g->locate(u"SIRANO", 504));
    QCOMPARE(g->focusedRow(), 3);
    QVERIFY(g->isGroupExpanded(0));
    QVERIFY(!g->isGroupExpanded(1));
    // The stock list by STOK_STOKNO.
    cleanup();
    Grid* s = stockGrid(50);
    QVERIFY(s->locate(u"STOK_STOKNO", 37));
    // STOK_STOKNO 37 is expected on dataset row 36, and the dataset's current record moves there
    // too.
    QCOMPARE(s->focusedRow(), 36);
    QCOMPARE(ds_->fieldByName(u"STOK_STOKNO")->asInteger(), 37);
  }

  void detachAttachDuringReplacement() {
    ds_ = std::make_unique<DataSet>();
    sample::fillStock(*ds_, 500);
    // Atomic because painted is reset and read while a worker thread runs.
    std::atomic<int> painted{0};
    // The price summary shown (as on a narrow window) and its drawing
    // counted: the grid must not paint a cell of a detached dataset.
    QList<GridColumn> cols = StokSutunlari();
    // The price summary column is found by field name, made visible, and its draw callback both
    // counts paints and checks the painted row exists in the dataset.
    auto fiyat = std::find_if(cols.begin(), cols.end(),
                              [](const GridColumn& c) { return c.fieldName == kFiyatBilgisi; });
    QVERIFY(fiyat != cols.end());
    fiyat->visible = true;
    fiyat->draw = [&painted](QPainter*, const GridCellPaint& c) {
      ++painted;
      QVERIFY(c.dataSet->rowCount() > c.row);
    };
    Grid* g = makeGrid(ds_.get(), cols, {1280, 560});
    g->setFooterSummaries({GridSummary(GridSummary::Count, "BARKOD")});
    g->applyWeights();
    g->view()->viewport()->repaint();
    QVERIFY(painted > 0);

    // The loading pattern: detach and freeze, fill in the background, attach.
    g->setEnabled(false);
    // Detach comes before the worker starts, so from then on the grid reads nothing from the
    // dataset the worker rewrites.
    g->detach();
    g->beginUpdate();
    painted = 0;
    DataSet* ds = ds_.get();
    // The worker clears and refills the dataset with 30000 rows, then moves it to STOK_STOKNO
    // 1234, all between disableControls and enableControls.
    auto job = QtConcurrent::run([ds] {
      ds->disableControls();
      ds->clear();
      sample::fillStock(*ds, 30000, 99);
      ds->locate(u"STOK_STOKNO", 1234);
      ds->enableControls();
    });
    // While the worker runs, forced repaints and grabs must find an empty grid: no rows, a zero
    // count, no focus and no successful locate.
    while (!job.isFinished()) {
      QCoreApplication::processEvents();
      g->view()->viewport()->repaint();
      g->grab();
      QCOMPARE(g->rowCount(), 0);
      QVERIFY(g->footerText(u"BARKOD") == "0");
      QCOMPARE(g->focusedRow(), -1);
      QVERIFY(!g->locate(u"STOK_STOKNO", 3));  // nothing is read while detached
    }
    // Not one cell was painted from the dataset while it was detached.
    QCOMPARE(painted.load(), 0);
    // Attach before endUpdate, so the refreshed grid picks up the 30000 rows and the dataset's
    // current row together.
    g->attach();
    g->endUpdate();
    g->setEnabled(true);
    QCOMPARE(g->rowCount(), 30000);
    QCOMPARE(g->footerText(u"BARKOD"), "30000");
    QCOMPARE(g->focusedRow(), 1233);  // the dataset's current row
    g->view()->viewport()->repaint();
    QVERIFY(painted > 0);

    // The dataset destroyed before the grid.
    ds_.reset();
    // Destroying the dataset empties the grid; the repaint after it must then run with no dataset
    // behind the grid.
    QCOMPARE(g->rowCount(), 0);
    g->view()->viewport()->repaint();
  }

  void picturesWithoutText() {
    Grid* g = stockGrid(40);
    g->setRowHeight(60);
    g->applyWeights();
    g->sortBy(u"DURUM", Qt::DescendingOrder);  // DURUM 5 first
    // The dataset's first field holds the state shown as a picture, 5 on the first shown row.
    QCOMPARE(ds_->intValue(g->shownRows().first(), 0), 5);
    // The focus is put on the last row so that row 0, checked below, is drawn with its plain row
    // colour.
    g->setFocusedRow(g->shownRows().last());
    g->view()->scrollToTop();
    // The picture column gives no display text, so nothing but the picture can appear in its cell.
    QVERIFY(g->model()->index(0, 0).data(Qt::DisplayRole).toString().isEmpty());
    const QImage shot = g->view()->viewport()->grab().toImage();
    const QRect cell = g->view()->visualRect(g->proxy()->index(0, 0));
    const QImage picture = stokDurumResmi(5).toImage();
    // The picture is drawn at its size in the middle of the cell.
    const QPoint at = cell.center();
    // The centre pixels of the cell and of the picture may differ by up to 40 per channel before
    // the test fails.
    const QColor expected = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor got = shot.pixelColor(at);
    QVERIFY2(qAbs(got.red() - expected.red()) < 40 && qAbs(got.green() - expected.green()) < 40 &&
                 qAbs(got.blue() - expected.blue()) < 40,
             qPrintable(got.name() + " / " + expected.name()));
    // Nothing but the picture and the row colour: no text pixels at the left.
    const QColor back = shot.pixelColor(cell.left() + 3, cell.center().y());
    // Three pixels in from the cell's left edge, only the even-row colour of row 0 may show.
    QCOMPARE(back, g->look().evenRow);
    // RESIM 0 draws nothing.
    int none = -1;
    // Finds the first shown row whose RESIM is 0, whose cell must show nothing but the row colour.
    for (int i = 0; i < g->rowCount() && none < 0; ++i)
      if (ds_->intValue(g->shownRows()[i], ds_->fieldIndex(u"RESIM")) == 0) none = i;
    QVERIFY(none >= 0);
    g->view()->scrollTo(g->proxy()->index(none, 0));
    const QImage shot2 = g->view()->viewport()->grab().toImage();
    const QRect resim = g->view()->visualRect(g->proxy()->index(none, g->columnIndex(u"RESIM")));
    // Row colours alternate by shown position: an even position gets evenRow, an odd one oddRow.
    const QColor plain = none % 2 ? g->look().oddRow : g->look().evenRow;
    QCOMPARE(shot2.pixelColor(resim.center()), plain);
  }

  void weightsAndBestFit() {
    auto ds = cart();
    Grid* g = makeGrid(ds.get(), cartColumns(), {830, 300});
    g->applyWeights();  // (830 - 30) / 7 = 114
    QCOMPARE(g->columnWidth(u"SEC"), 114);
    // STOKADI has weight 3, so 3 × 114 = 342.
    QCOMPARE(g->columnWidth(u"STOKADI"), 342);
    QVERIFY(g->view()->horizontalScrollBar()->maximum() == 0);  // fits without scrolling
    g->setColumnVisible(u"SIRANO", true);                       // weight 0: width 0
    g->applyWeights();
    QCOMPARE(g->columnWidth(u"SIRANO"), 0);
    for (const char* f : {"SEC", "VERILISTARIHI", "STOKADI", "MIKTAR", "NETTUTAR"})
      g->setColumnVisible(QString::fromLatin1(f), false);
    g->setColumnWidth(u"SIRANO", 77);
    g->applyWeights();  // sum 0: nothing set
    // With only weight-0 columns visible, applyWeights leaves the width set by hand.
    QCOMPARE(g->columnWidth(u"SIRANO"), 77);
    g->setColumnVisible(u"STOKADI", true);
    g->bestFit();
    // bestFit sizes the column from its contents: at least the widest cart text, yet far below the
    // weighted width.
    const int fit = g->columnWidth(u"STOKADI");
    QVERIFY(fit >= QFontMetrics(g->look().font).horizontalAdvance("İNTERCOOLER HORTUMU"));
    QVERIFY(fit < 400);
    // Automatic weights follow the width.
    g->setAutoWeights(true);
    g->resize(430, 300);
    // Only STOKADI (weight 3) and SIRANO (weight 0) are visible. (430 − 30) / 3 = 133 per part,
    // and 133 × 3 = 399, applied after the resize without a further applyWeights.
    QTRY_COMPARE(g->columnWidth(u"STOKADI"), 400 / 3 * 3);
  }

  void excelKaydetWritesAWorkbook() {
    auto ds = cart();
    Grid* g = makeGrid(ds.get(), cartColumns());
    // MIKTAR moves to visual position 1, so the workbook's column order follows the visual order,
    // not the field order.
    g->header()->moveSection(g->header()->visualIndex(g->columnIndex(u"MIKTAR")), 1);
    g->sortBy(u"NETTUTAR", Qt::DescendingOrder);
    g->setGroupColumn(u"SEC");
    g->collapseAll();  // groups expanded in the file all the same
    g->setColumnVisible(u"SIRANO", false);
    QTemporaryDir dir;
    QList<SaveDialogRequest> asked;
    std::optional<SeamGuard<SaveDialogHook>> dialog;
    // The hook stands in for the save dialog: it records each request and answers with a .xlsx
    // name.
    dialog.emplace(setSaveDialogHook, [&](const SaveDialogRequest& r) {
      asked << r;
      return dir.filePath("sepet.xlsx");
    });
    const QString written = g->excelKaydet();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].filtre, "Excel|*.xls*");
    // The answer's .xlsx is turned into .xls, and only that file is written.
    QCOMPARE(written, dir.filePath("sepet.xls"));
    QVERIFY(QFile::exists(written));
    QVERIFY(!QFile::exists(dir.filePath("sepet.xlsx")));
    const QJsonObject book = readBack(written);
    const QJsonArray rows = book["sheets"].toArray()[0].toObject()["rows"].toArray();
    // One caption row and four data rows: the file holds neither group rows nor footers, and
    // hidden SIRANO is left out.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].toArray(),
             (QJsonArray{cellOf("s", "Seç"), cellOf("s", "Miktar"), cellOf("s", "Sipariş Tarihi"),
                         cellOf("s", "Stok Açıklama"), cellOf("s", "Net Tutar")}));
    // Group SEC 0 first, then 1; inside them by NETTUTAR descending.
    QCOMPARE(rows[1].toArray(), (QJsonArray{cellOf("n", 0), cellOf("n", 1),
                                            cellOf("d", QJsonArray{2024, 5, 3, 0, 0, 0}),
                                            cellOf("s", "ŞARJ DİNAMOSU"), cellOf("n", 4250)}));
    QCOMPARE(rows[2].toArray()[3], QJsonValue(cellOf("s", "İNTERCOOLER HORTUMU")));
    QCOMPARE(rows[3].toArray()[3], QJsonValue(cellOf("s", "ÇEKİ DEMİRİ")));
    QCOMPARE(rows[3].toArray()[4], QJsonValue(cellOf("n", 1999.99)));
    QCOMPARE(rows[4].toArray()[3], QJsonValue(cellOf("s", "YAĞ FİLTRESİ")));

    // Cancelled: nothing written. A failure is shown to the user.
    dialog.reset();
    // An empty answer means the dialog was cancelled: excelKaydet returns an empty path.
    dialog.emplace(setSaveDialogHook, [](const SaveDialogRequest&) { return QString(); });
    QCOMPARE(g->excelKaydet(), QString());
    // Message boxes raised from here on are recorded by boxes.
    ScriptedMessages boxes;
    dialog.reset();
    // A path inside directories that do not exist makes the write fail: an empty return and one
    // error box.
    dialog.emplace(setSaveDialogHook,
                   [&](const SaveDialogRequest&) { return dir.filePath("yok/olmayan/sepet"); });
    QCOMPARE(g->excelKaydet(), QString());
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].tur, int(mtHata));
  }

  void stockListExport() {
    Grid* g = stockGrid(200);
    // A filter on two brands, so the export writes only the rows shown.
    g->setFilter(u"MARKA", {QStringLiteral("ÇELİK"), QStringLiteral("İNA")});
    g->setColumnVisible(u"FIYATBILGISI", true);
    QTemporaryDir dir;
    QString error;
    QVERIFY(g->rowCount() > 0);
    QVERIFY2(g->exportXls(dir.filePath("stok.xls"), &error), qPrintable(error));
    const QJsonArray rows =
        readBack(dir.filePath("stok.xls"))["sheets"].toArray()[0].toObject()["rows"].toArray();
    // One caption row, then one row for each shown row, in the shown order.
    QCOMPARE(rows.size(), g->rowCount() + 1);
    const QStringList fields = g->visibleFields();
    QCOMPARE(rows[0].toArray().size(), fields.size());
    for (int i = 0; i < g->rowCount(); ++i) {
      const int r = g->shownRows()[i];
      const QJsonArray row = rows[i + 1].toArray();
      for (int c = 0; c < fields.size(); ++c) {
        const QString& f = fields[c];
        const QJsonArray cell = row[c].toArray();
        auto value = [&](const char* name) {
          return ds_->floatValue(r, ds_->fieldIndex(QString::fromLatin1(name)));
        };
        // Each visible field's cell is compared with what the dataset holds for that shown row.
        // Picture fields give their text, the price summary its text with CRLF made LF, text
        // fields strings, and the rest numbers.
        auto flag = [&] { return ds_->intValue(r, ds_->fieldIndex(f)); };
        // Picture columns write what their values stand for.
        if (f == "DURUM")
          QCOMPARE(cell, cellOf("s", stokDurumAdi(flag())));
        else if (f == "RESIM")
          QCOMPARE(cell, cellOf("s", flag() == 1 ? "Var" : "Yok"));
        else if (f == "Y")
          QCOMPARE(cell, cellOf("s", flag() == 1 ? "Yeni" : "-"));
        else if (f == "K")
          QCOMPARE(cell, cellOf("s", flag() > 0 ? "Kampanyalı" : "-"));
        else if (f == kFiyatBilgisi)
          QCOMPARE(cell[1].toString(), FiyatBilgisiMetni(value("LISTEFIYAT1"), value("KAMPFIYAT"),
                                                         value("NETFIYAT"), value("KDVDAHIL"))
                                           .replace("\r\n", "\n"));
        else if (ds_->fieldByName(f)->isText())
          QCOMPARE(cell, cellOf("s", ds_->stringValue(r, ds_->fieldIndex(f))));
        else
          QCOMPARE(cell, cellOf("n", ds_->floatValue(r, ds_->fieldIndex(f))));
      }
    }
  }

  void sampleScreenshot() {
    // Writes two pictures to the working directory and only checks that they were saved.
    Grid* g = stockGrid(1000);
    g->setRowHeight(60);
    g->setColumnVisible(u"KALAN", true);
    g->setFooterSummaries({GridSummary(GridSummary::Count, "BARKOD"),
                           GridSummary(GridSummary::Sum, "KALAN"),
                           GridSummary(GridSummary::Average, "NETFIYAT")});
    g->applyWeights();
    g->setFilter(u"ANAGRUP", {QStringLiteral("FREN"), QStringLiteral("FİLTRE")});
    g->sortBy(u"ADI");
    g->setFocusedRow(g->shownRows()[2]);
    g->setFocusedField(u"ADI");
    g->view()->setFocus();
    // Typing leaves a search in progress, so the first picture shows the search text and the
    // located row.
    type(g->view(), "fr");
    const QString path = QDir::current().filePath("grid_sample.png");
    QVERIFY(g->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));

    // A report: grouped, collapsed but one, with group footers and a row
    // indicator, in the light look; and the cart's check boxes.
    cleanup();
    ds_ = std::make_unique<DataSet>();
    sample::fillStock(*ds_, 60);
    QList<GridColumn> cols = StokSutunlari();
    // The first stock column is replaced by Y drawn as a check box, to show check boxes in the
    // report picture.
    cols[0] = GridColumn("Y", "Seç", 1).checkBox();
    g = makeGrid(ds_.get(), cols, {1000, 520});
    g->setLook(GridLook::vs2010());
    g->setRowIndicator(true);
    g->setGroupColumn(u"MARKA");
    g->setGroupSummaries(
        {GridSummary(GridSummary::Count, "BARKOD"), GridSummary(GridSummary::Sum, "LISTEFIYAT1")});
    g->setFooterSummaries(
        {GridSummary(GridSummary::Count, "BARKOD"), GridSummary(GridSummary::Sum, "LISTEFIYAT1")});
    for (const char* f : {"RESIM", "OZELKOD", "KALAN", "KAMPFIYAT", "K", "INDIRIMYAZI", "KDVDAHIL"})
      g->setColumnVisible(QString::fromLatin1(f), false);
    g->applyWeights();
    g->collapseAll();
    // All groups are collapsed but group 1.
    g->setGroupExpanded(1, true);
    g->setFocusedRow(g->shownRows()[g->proxy()->groupRowCount(0) + 1]);
    const QString groups = QDir::current().filePath("grid_groups.png");
    QVERIFY(g->grab().save(groups));
    qInfo("screenshot: %s", qPrintable(groups));
  }
};

QTEST_MAIN(GridWidgetTest)
#include "test_grid_widget.moc"
