// Amount columns: a value is never cut short with "…"; a width set by weight,
// by hand or by best fit that is too narrow for the widest value grows to fit
// it, and the grid scrolls to the last column. Text columns still end in "…".
// What the grid draws is read from a paint device that records the texts.
#include <QHeaderView>
#include <QLocale>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPaintDevice>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextItem>

#include "dataset.h"
#include "grid.h"
#include "grid_p.h"
#include "sayibicim.h"

using namespace vlm;

namespace {

// Records the texts drawn on it.
class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(QSize size) : size_(size) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  QStringList texts() const { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return size_.width() * 254 / 960;
      case PdmHeightMM: return size_.height() * 254 / 960;
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Shapes are of no interest (the defaults turn them into each other).
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
  };
  QSize size_;
  mutable Engine engine_;
};

// The texts of the grid's cells as they are painted now, left to right.
QStringList drawnTexts(Grid* g) {
  QWidget* vp = g->view()->viewport();
  TextRecorder rec(vp->size());
  vp->render(&rec);
  return rec.texts();
}

const QString kLong = QStringLiteral("ÖN SAĞ AMORTİSÖR TAKOZU VE TOZ KÖRÜĞÜ TAKIMI UZUN");

}  // namespace

class GridAmountsTest : public QObject {
  Q_OBJECT
  std::unique_ptr<DataSet> ds_;
  std::unique_ptr<Grid> grid_;

  // A cart's lines: a long description and three amounts.
  Grid* cartGrid(int width) {
    ds_ = std::make_unique<DataSet>();
    ds_->addField("STOKADI", FieldType::String);
    ds_->addField("MIKTAR", FieldType::Float);
    ds_->addField("TUTAR", FieldType::Float);
    ds_->addField("NETTUTAR", FieldType::Float);
    ds_->addField("VEREN", FieldType::String);
    const struct {
      const char* adi;
      double miktar, tutar, net;
    } rows[] = {{"YAĞ FİLTRESİ", 2, 150.5, 120.4}, {"", 5, 49796.25, 39837}, {"KAYIŞ", 1, 80, 64}};
    for (const auto& r : rows) {
      const int i = ds_->appendRow();
      ds_->setString(i, 0, *r.adi ? QString::fromUtf8(r.adi) : kLong);
      ds_->setFloat(i, 1, r.miktar);
      ds_->setFloat(i, 2, r.tutar);
      ds_->setFloat(i, 3, r.net);
      ds_->setString(i, 4, QStringLiteral("MERKEZ"));
    }
    SayiBicimle(*ds_);
    grid_ = std::make_unique<Grid>();
    grid_->setColumns({GridColumn("STOKADI", "Stok Açıklama", 3),
                       GridColumn("MIKTAR", "Miktar", 1).amount(),
                       GridColumn("TUTAR", "Tutar", 1).amount(),
                       GridColumn("NETTUTAR", "Net Tutar", 1).amount(),
                       GridColumn("VEREN", "Veren", 1)});
    grid_->setDataSet(ds_.get());
    grid_->resize(width, 300);
    grid_->show();
    if (!QTest::qWaitForWindowExposed(grid_.get())) qWarning("grid not exposed");
    return grid_.get();
  }
  int need(const QString& text) const {
    return QFontMetrics(grid_->look().font).horizontalAdvance(text) +
           2 * GridDelegate::kTextMargin;
  }

 private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
  void cleanup() {
    grid_.reset();
    ds_.reset();
  }

  void weightsStartAmountsGrow() {
    Grid* g = cartGrid(330);
    g->applyWeights();  // (330 - 30) / 7 = 42 a weight
    QCOMPARE(g->columnWidth(u"STOKADI"), 126);
    QCOMPARE(g->columnWidth(u"VEREN"), 42);
    QVERIFY(g->columnWidth(u"TUTAR") >= need("49.796,25"));
    QVERIFY(g->columnWidth(u"NETTUTAR") >= need("39.837,00"));
    QVERIFY(g->columnWidth(u"MIKTAR") >= need("5,00"));
    QVERIFY(g->columnWidth(u"MIKTAR") < g->columnWidth(u"TUTAR"));

    // What is drawn: the amounts whole, the long description cut.
    QCoreApplication::processEvents();
    const QStringList texts = drawnTexts(g);
    QVERIFY2(texts.contains("49.796,25"), qPrintable(texts.join(" | ")));
    QVERIFY(texts.contains("39.837,00"));
    QVERIFY(texts.contains("150,50"));
    int cut = 0;
    for (const QString& t : texts) {
      if (!t.contains(QChar(0x2026))) continue;
      ++cut;
      QVERIFY2(kLong.startsWith(t.chopped(1).trimmed()), qPrintable(t));
    }
    QCOMPARE(cut, 1);

    // The grid scrolls to the last column.
    QScrollBar* bar = g->view()->horizontalScrollBar();
    int sum = 0;
    for (const QString& f : g->visibleFields()) sum += g->columnWidth(f);
    QVERIFY(sum > g->view()->viewport()->width());
    QCOMPARE(bar->maximum(), sum - g->view()->viewport()->width());
    bar->setValue(bar->maximum());
    const int veren = g->columnIndex(u"VEREN");
    QCOMPARE(g->view()->columnViewportPosition(veren) + 42, g->view()->viewport()->width());
  }

  // However the width comes: by hand, by best fit, by showing the column.
  void everyWidthKeepsTheAmountWhole() {
    Grid* g = cartGrid(900);
    const int tutar = need("49.796,25");
    g->setColumnWidth(u"TUTAR", 20);
    QVERIFY(g->columnWidth(u"TUTAR") >= tutar);
    g->setColumnWidth(u"STOKADI", 20);  // a text column takes any width
    QCOMPARE(g->columnWidth(u"STOKADI"), 20);
    g->setColumnWidth(u"TUTAR", 300);  // wider is the list's choice
    QCOMPARE(g->columnWidth(u"TUTAR"), 300);
    g->bestFit();
    QVERIFY(g->columnWidth(u"TUTAR") >= tutar);
    g->setColumnVisible(u"TUTAR", false);
    g->setColumnWidth(u"TUTAR", 10);
    g->setColumnVisible(u"TUTAR", true);
    QVERIFY(g->columnWidth(u"TUTAR") >= tutar);
    // The user's drag of the border cannot make it narrower either.
    QHeaderView* h = g->header();
    const int c = g->columnIndex(u"TUTAR");
    const int x = h->sectionViewportPosition(c) + h->sectionSize(c) - 1;
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, QPoint(x, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(x - 60, 20),
                     h->viewport()->mapToGlobal(QPointF(x - 60, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(h->viewport(), &move);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, QPoint(x - 60, 20));
    QVERIFY(g->columnWidth(u"TUTAR") >= tutar);
    // Weight 0 leaves the column at 0 (the list's rule), never cut.
    g->setColumnWeight(u"TUTAR", 0);
    g->applyWeights();
    QCOMPARE(g->columnWidth(u"TUTAR"), 0);
  }

  // New values (a reload, a changed line) that do not fit make the column
  // grow when they are shown; no pass over the rows is needed for it.
  void newValuesGrowTheColumnWhenShown() {
    Grid* g = cartGrid(500);
    g->applyWeights();
    const int before = g->columnWidth(u"TUTAR");
    QVERIFY(before < need("1.234.567.890,12"));
    g->detach();
    ds_->setFloat(0, 2, 1234567890.12);
    g->attach();
    QTRY_VERIFY(g->columnWidth(u"TUTAR") >= need("1.234.567.890,12"));
    QTRY_VERIFY(drawnTexts(g).contains("1.234.567.890,12"));
    ds_->setFloat(1, 3, -98765432.1);  // a changed cell, the grid attached
    QTRY_VERIFY(g->columnWidth(u"NETTUTAR") >= need("-98.765.432,10"));
    QVERIFY(drawnTexts(g).contains("-98.765.432,10"));
    int sum = 0;
    for (const QString& f : g->visibleFields()) sum += g->columnWidth(f);
    QCOMPARE(g->view()->horizontalScrollBar()->maximum(),
             std::max(0, sum - g->view()->viewport()->width()));
  }
};

QTEST_MAIN(GridAmountsTest)
#include "test_grid_amounts.moc"
