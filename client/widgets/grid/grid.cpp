/*
 * Shows a dataset as a read-only table. Data flows from the dataset through model_ (DataSetModel)
 * and proxy_ (GridProxyModel, which sorts, filters, groups and sums) into view_, with a custom
 * header, row indicator, delegate, footer and a corner button for the column chooser. The view's
 * current row and the dataset's current row follow each other; the syncing_ and searching_ flags
 * stop each side from echoing the other's change back. Column widths come from weights, from best
 * fit, or from a floor for amount columns: valuesWidth_ caches measured widths and seenWidth_
 * holds what painting reported. Every section resize reaches the scroll range at once, except
 * between beginUpdate() and endUpdate(), which hold it back through rangePending_.
 */
#include "grid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dataset.h"
#include "datasetmodel.h"
#include "error.h"
#include "grid_p.h"
#include "gridrules.h"
#include "mesaj.h"
#include "seams.h"

namespace vlm {

namespace {

// The column chooser's button in the header's corner: three columns under a
// header bar, in the header's colours.
class ChooserButton : public QToolButton {
 public:
  // Holds a pointer to the grid's own look_ member. setLook() assigns into that member, so the
  // pointer stays valid for the grid's lifetime.
  explicit ChooserButton(const GridLook* look) : look_(look) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), underMouse() ? look_->header.lighter(135) : look_->header);
    p.setPen(look_->header.darker(125));
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
    // The glyph is at most 12 px and must fit the button with some room to spare. For a 16×20
    // button, s = min(12, 13, 14) = 12. If the button is 7 px wide, s = 4, which is below 5, so
    // only the background and the bottom line are drawn.
    const qreal s = std::min<qreal>({12.0, width() - 3.0, height() - 6.0});
    if (s < 5) return;
    const QRectF box(QRectF(rect()).center() - QPointF(s / 2, s / 2), QSizeF(s, s));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(look_->headerText);
    // The bar fills the top 22% of the box. The columns start at 34% and take the remaining 66%,
    // so they end exactly at the box's bottom.
    p.drawRect(QRectF(box.left(), box.top(), s, s * 0.22));
    // Three columns with 1 px gaps between them. For s = 12, w ≈ 3.33, so the columns start at 0,
    // 4.33 and 8.67, and the last one ends at 12.
    const qreal w = (s - 2) / 3;
    for (int i = 0; i < 3; ++i)
      p.drawRect(QRectF(box.left() + i * (w + 1), box.top() + s * 0.34, w, s * 0.66));
  }

 private:
  const GridLook* look_;
};

}  // namespace

Grid::Grid(QWidget* parent) : QWidget(parent) {
  model_ = new DataSetModel(this);
  proxy_ = new GridProxyModel(this);
  proxy_->setSourceModel(model_);

  // The header and the indicator are installed before setModel(), so the view builds its sections
  // from the proxy through these custom headers.
  view_ = new GridTableView(this, this);
  header_ = new GridHeader(this, view_);
  indicator_ = new GridIndicator(this, view_);
  view_->setHorizontalHeader(header_);
  view_->setVerticalHeader(indicator_);
  delegate_ = new GridDelegate(this);
  view_->setItemDelegate(delegate_);
  view_->setModel(proxy_);
  // Hidden to match indicatorOn_, which starts false.
  indicator_->hide();

  chooser_ = new ChooserButton(&look_);
  chooser_->setObjectName(QStringLiteral("gridColumnChooser"));
  chooser_->setToolTip(QStringLiteral("Sütun Seçimi"));
  chooser_->setAttribute(Qt::WA_Hover);
  chooser_->setFocusPolicy(Qt::NoFocus);
  // The chooser sits above the vertical scroll bar. setColumnChooser(true) below forces that
  // scroll bar to be always on, so this corner always exists.
  view_->addScrollBarWidget(chooser_, Qt::AlignTop);
  connect(chooser_, &QToolButton::clicked, this, &Grid::showColumnChooser);

  footer_ = new GridFooter(this);
  footer_->hide();

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  lay->addWidget(view_);
  lay->addWidget(footer_);

  connect(proxy_, &QAbstractItemModel::modelReset, this, &Grid::onProxyReset);
  connect(proxy_, &GridProxyModel::summariesChanged, this, [this] {
    footer_->updateGeometry();
    footer_->update();
    view_->viewport()->update();
  });
  connect(proxy_, &GridProxyModel::viewStateChanged, header_->viewport(),
          qOverload<>(&QWidget::update));
  connect(proxy_, &QAbstractItemModel::layoutChanged, footer_, qOverload<>(&QWidget::update));
  connect(model_, &DataSetModel::currentRowMoved, this, &Grid::onDataSetCurrentMoved);
  // The header reports a logical column, but showFilterPopup() takes a field name, so the index is
  // turned back into a field name here.
  connect(header_, &GridHeader::filterRequested, this,
          [this](int logical) { showFilterPopup(model_->column(logical).fieldName); });
  connect(header_, &QHeaderView::sectionClicked, this, &Grid::onHeaderClicked);
  connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
  // Every change of a section's size (by weight, best fit, the user's drag,
  // showing or hiding a column) reaches the scroll range here, at once; the
  // view's own update waits for the event loop and is skipped while the
  // header believes a section is being dragged.
  connect(header_, &QHeaderView::sectionResized, this,
          [this](int logical, int, int newSize) { onSectionResized(logical, newSize); });
  connect(header_, &QHeaderView::sectionCountChanged, this, &Grid::syncScrollRange);
  // Any value change can alter the widest value, so the cached amount widths are measured again on
  // next use.
  connect(model_, &QAbstractItemModel::dataChanged, this, &Grid::invalidateValueWidths);
  connect(header_, &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
          qOverload<>(&QWidget::update));

  applyLook();
  setColumnChooser(true);
}

Grid::~Grid() {
  // Everything that could call back into the grid goes while the grid is
  // still whole: the popups, the view, then the models.
  for (GridCheckListPopup* popup : findChildren<GridCheckListPopup*>()) {
    // Disconnected before deletion so the popup's destroyed handler cannot touch popup_ while the
    // grid is being torn down.
    disconnect(popup, nullptr, this, nullptr);
    delete popup;
  }
  popup_ = nullptr;
  // Resets and row moves raised while the models are deleted must not reach onProxyReset() or
  // onDataSetCurrentMoved() on a half-destroyed grid.
  disconnect(proxy_, nullptr, this, nullptr);
  disconnect(model_, nullptr, this, nullptr);
  delete view_;
  delete proxy_;
  delete model_;
}

// ---------------------------------------------------------------------------
// Data and columns

void Grid::setDataSet(DataSet* ds) {
  // Any open popup was built from the current data, so it is closed before the data changes.
  closePopup();
  model_->setDataSet(ds);
}

DataSet* Grid::dataSet() const {
  return model_->dataSet();
}

void Grid::setColumns(const QList<GridColumn>& columns) {
  closePopup();
  // Grouping, filters and sort all refer to columns by index. They are cleared while the old
  // column list still exists, so no index from the old list is ever applied to the new one.
  proxy_->setGroupColumn(-1);
  proxy_->clearFilters();
  proxy_->sort(-1);
  model_->setColumns(columns);
  invalidateValueWidths();
  // A column width of 0 or less means the header's default size.
  for (int c = 0; c < columns.size(); ++c) {
    header_->setSectionHidden(c, !columns[c].visible);
    header_->resizeSection(c,
                           columns[c].width > 0 ? columns[c].width : header_->defaultSectionSize());
  }
  if (autoWeights_) applyWeights();
  footer_->update();
}

int Grid::columnCount() const {
  return int(model_->columns().size());
}

const GridColumn& Grid::column(int c) const {
  return model_->column(c);
}

int Grid::columnIndex(QStringView fieldName) const {
  return model_->columnOf(fieldName);
}

void Grid::setColumnVisible(QStringView field, bool visible) {
  const int c = columnIndex(field);
  if (c < 0) return;
  model_->columnRef(c).visible = visible;
  header_->setSectionHidden(c, !visible);
  // A column that was hidden or weighted to 0 may have a size of 0. Showing it gives it the
  // default size, or it would stay invisible.
  if (visible && header_->sectionSize(c) <= 0)
    header_->resizeSection(c, header_->defaultSectionSize());
  if (autoWeights_) applyWeights();
  footer_->updateGeometry();
  footer_->update();
}

bool Grid::isColumnVisible(QStringView field) const {
  const int c = columnIndex(field);
  return c >= 0 && !header_->isSectionHidden(c);
}

void Grid::setColumnInChooser(QStringView field, bool offered) {
  const int c = columnIndex(field);
  if (c >= 0) model_->columnRef(c).inChooser = offered;
}

void Grid::setColumnCaption(QStringView field, const QString& caption) {
  const int c = columnIndex(field);
  if (c < 0) return;
  model_->columnRef(c).caption = caption;
  header_->viewport()->update();
}

void Grid::setColumnWeight(QStringView field, int weight) {
  const int c = columnIndex(field);
  if (c >= 0) model_->columnRef(c).weight = weight;
}

void Grid::setColumnWidth(QStringView field, int width) {
  const int c = columnIndex(field);
  if (c >= 0) header_->resizeSection(c, std::max(0, width));
}

int Grid::columnWidth(QStringView field) const {
  const int c = columnIndex(field);
  return c >= 0 ? header_->sectionSize(c) : 0;
}

QStringList Grid::visibleFields() const {
  QStringList out;
  // Walks the sections in visual order, so moved columns come out as the user sees them.
  for (int v = 0; v < header_->count(); ++v) {
    const int c = header_->logicalIndex(v);
    if (!header_->isSectionHidden(c)) out << model_->column(c).fieldName;
  }
  return out;
}

QStringList Grid::chooserCaptions() const {
  QStringList out;
  for (const GridColumn& c : model_->columns())
    if (c.inChooser) out << c.captionText();
  return out;
}

// ---------------------------------------------------------------------------
// Widths

void Grid::applyWeights(int gridWidth) {
  // A negative width means the grid's own width.
  if (gridWidth < 0) gridWidth = width();
  std::vector<int> cols, weights;
  for (int v = 0; v < header_->count(); ++v) {
    const int c = header_->logicalIndex(v);
    if (header_->isSectionHidden(c)) continue;
    cols.push_back(c);
    weights.push_back(model_->column(c).weight);
  }
  const std::vector<int> widths = weightedWidths(gridWidth, weights);
  // An empty result leaves the current widths untouched.
  if (widths.empty()) return;
  // Batched, so the scroll range is synced once rather than once per column.
  beginUpdate();
  for (size_t i = 0; i < cols.size(); ++i) header_->resizeSection(cols[i], widths[i]);
  endUpdate();
}

void Grid::setAutoWeights(bool on) {
  autoWeights_ = on;
  if (on) applyWeights();
}

// Caption width plus 14, plus 18 for the filter button, plus 12 for the sort arrow. A 60 px
// caption in a sorted column with filters on gives 60 + 14 + 18 + 12 = 104. A detached grid
// measures only the caption.
int Grid::bestFitWidth(int c) const {
  const GridColumn& col = model_->column(c);
  const QFontMetrics fm(look_.font), hfm(look_.effectiveHeaderFont());
  int w = hfm.horizontalAdvance(col.captionText()) + 14;
  if (filtersOn_ && col.kind != GridColumnKind::Drawn) w += 18;
  if (proxy_->sortColumn() == c) w += 12;
  if (!model_->isLive()) return w;
  const DataSet& ds = *model_->dataSet();
  const std::vector<int>& rows = proxy_->orderedRows();
  if (col.kind == GridColumnKind::CheckBox) return std::max(w, 28);
  if (col.kind == GridColumnKind::Picture) {
    int pw = 0;
    // Pictures are measured over the first 64 shown rows only.
    for (size_t i = 0; i < rows.size() && i < 64; ++i)
      pw = std::max(pw, model_->picture(c, model_->rawValue(rows[i], c)).width());
    return std::max(w, pw + 10);
  }
  // Candidates: the longest texts by their bytes, the extreme numbers, and
  // the first rows, so that 100,000 rows need no 100,000 measurements.
  std::vector<int> candidates(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), 100));
  const int f = model_->fieldIndex(c);
  if (f >= 0 && col.kind != GridColumnKind::Drawn) {
    const Field* field = ds.field(f);
    if (field->isText()) {
      std::vector<std::pair<qsizetype, int>> lens;
      lens.reserve(rows.size());
      for (int r : rows) lens.emplace_back(ds.rawBytes(r, f).size(), r);
      const size_t k = std::min<size_t>(lens.size(), 24);
      std::partial_sort(lens.begin(), lens.begin() + qsizetype(k), lens.end(),
                        [](const auto& a, const auto& b) { return a.first > b.first; });
      for (size_t i = 0; i < k; ++i) candidates.push_back(lens[i].second);
    } else if (!rows.empty()) {
      // For non-text fields, only the rows holding the smallest and largest value are added. Both
      // searches start from the first shown row.
      int lo = rows.front(), hi = rows.front();
      for (int r : rows) {
        if (ds.floatValue(r, f) < ds.floatValue(lo, f)) lo = r;
        if (ds.floatValue(r, f) > ds.floatValue(hi, f)) hi = r;
      }
      candidates.push_back(lo);
      candidates.push_back(hi);
    }
  }
  int cw = 0;
  for (int r : candidates) {
    const QString text = GridDelegate::displayable(model_->displayText(r, c));
    // Multi-line values are as wide as their widest line.
    for (const QString& line : text.split(QLatin1Char('\n')))
      cw = std::max(cw, fm.horizontalAdvance(line));
  }
  return std::max(w, cw + 12);
}

// ---------------------------------------------------------------------------
// Scroll range and amount columns

void Grid::syncScrollRange() {
  // Inside an update block the sync is only noted here. The outermost endUpdate() performs it.
  if (updateDepth_ > 0) {
    rangePending_ = true;
    return;
  }
  rangePending_ = false;
  view_->syncGeometries();
}

bool Grid::isWhole(int c) const {
  // Only Text columns that have wholeValues set count as amount columns.
  return c >= 0 && c < columnCount() && model_->column(c).wholeValues &&
         model_->column(c).kind == GridColumnKind::Text;
}

void Grid::onSectionResized(int logical, int newSize) {
  // An amount column never gets narrower than its widest value, whoever sets
  // the width; 0 (hiding, a weight of 0) is left alone.
  if (!growing_ && newSize > 0 && isWhole(logical) && !header_->isSectionHidden(logical)) {
    const int seen = logical < int(seenWidth_.size()) ? seenWidth_[size_t(logical)] : 0;
    const int need = std::max(valuesWidth(logical), seen);
    if (newSize < need) {
      growing_ = true;
      header_->resizeSection(logical, need);
      growing_ = false;
    }
  }
  syncScrollRange();
}

void Grid::invalidateValueWidths() {
  // Both caches are sized to the current column count. A value of -1 means the column has not been
  // measured.
  valuesWidth_.assign(size_t(columnCount()), -1);
  seenWidth_.assign(size_t(columnCount()), 0);
}

int Grid::valuesWidth(int c) const {
  if (!isWhole(c) || !model_->isLive()) return 0;
  // The column count may have changed since the cache was last sized, so the cache is resized
  // before being indexed.
  if (valuesWidth_.size() != size_t(columnCount())) valuesWidth_.assign(size_t(columnCount()), -1);
  // A reference into the mutable cache, so a const call can store the result it measures.
  int& width = valuesWidth_[size_t(c)];
  if (width >= 0) return width;
  // The widest text is that of the smallest or the largest number (the most
  // digits, the sign), or one of the longest texts; one pass over the rows.
  const DataSet& ds = *model_->dataSet();
  const std::vector<int>& rows = proxy_->orderedRows();
  std::vector<int> candidates;
  const int f = model_->fieldIndex(c);
  if (f >= 0 && !rows.empty()) {
    if (ds.field(f)->isText()) {
      std::vector<std::pair<qsizetype, int>> lens;
      lens.reserve(rows.size());
      for (int r : rows) lens.emplace_back(ds.rawBytes(r, f).size(), r);
      // Only the 8 longest texts by byte count are measured.
      const size_t k = std::min<size_t>(lens.size(), 8);
      std::partial_sort(lens.begin(), lens.begin() + qsizetype(k), lens.end(),
                        [](const auto& a, const auto& b) { return a.first > b.first; });
      for (size_t i = 0; i < k; ++i) candidates.push_back(lens[i].second);
    } else {
      int lo = -1, hi = -1;
      double low = 0, high = 0;
      for (int r : rows) {
        // Nulls are skipped. If every row is null, there are no candidates and the width is 0.
        if (ds.isNull(r, f)) continue;
        const double v = ds.floatValue(r, f);
        if (lo < 0 || v < low) lo = r, low = v;
        if (hi < 0 || v > high) hi = r, high = v;
      }
      if (lo >= 0) candidates = {lo, hi};
    }
  }
  const QFontMetrics fm(look_.font);
  int text = 0;
  for (int r : candidates)
    for (const QString& line : GridDelegate::displayable(model_->displayText(r, c)).split('\n'))
      text = std::max(text, fm.horizontalAdvance(line));
  // Text plus both margins plus 1 px. With 50 px of text, the result is 50 + 2 × kTextMargin + 1.
  // With no text, the result is 0, so there is no floor.
  width = text > 0 ? text + 2 * GridDelegate::kTextMargin + 1 : 0;
  return width;
}

void Grid::valueSeen(int c, int width) {
  if (c < 0 || c >= columnCount()) return;
  if (seenWidth_.size() != size_t(columnCount())) seenWidth_.assign(size_t(columnCount()), 0);
  // Keeps the largest width reported so far for the column.
  seenWidth_[size_t(c)] = std::max(seenWidth_[size_t(c)], width);
  // Many reports during one paint are merged into a single queued pass.
  if (growPending_) return;
  // Not while painting: the columns grow once the paint is over.
  growPending_ = true;
  // Queued so the resize happens after the paint is over, not during it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        growPending_ = false;
        for (int col = 0; col < columnCount(); ++col) {
          const int size = header_->sectionSize(col);
          // Only visible, non-zero amount columns that are narrower than what was seen are grown.
          if (isWhole(col) && !header_->isSectionHidden(col) && size > 0 &&
              size < seenWidth_[size_t(col)])
            header_->resizeSection(col, seenWidth_[size_t(col)]);
        }
      },
      Qt::QueuedConnection);
}

void Grid::bestFit() {
  // One batch for every visible column, so the scroll range is synced once.
  beginUpdate();
  for (int c = 0; c < columnCount(); ++c)
    if (!header_->isSectionHidden(c)) header_->resizeSection(c, bestFitWidth(c));
  endUpdate();
}

void Grid::bestFit(QStringView field) {
  const int c = columnIndex(field);
  if (c >= 0) header_->resizeSection(c, bestFitWidth(c));
}

// ---------------------------------------------------------------------------
// Look and options

void Grid::applyLook() {
  invalidateValueWidths();  // another font
  view_->setFont(look_.font);
  header_->setFont(look_.effectiveHeaderFont());
  // A minimum of 1 lets row heights go as low as setRowHeight() allows.
  indicator_->setMinimumSectionSize(1);
  indicator_->setDefaultSectionSize(look_.rowHeight);
  header_->setMinimumHeight(look_.headerHeight);
  // Equal minimum and maximum pin the header to exactly headerHeight.
  header_->setMaximumHeight(look_.headerHeight);
  chooser_->setFixedHeight(look_.headerHeight);
  chooser_->update();
  QPalette pal = view_->palette();
  pal.setColor(QPalette::Base, Qt::white);
  view_->setPalette(pal);
  footer_->setFont(look_.font);
  footer_->updateGeometry();
  // Lays out the rows again so the new row height and font take effect.
  view_->doItemsLayout();
  view_->viewport()->update();
  header_->viewport()->update();
  footer_->update();
}

void Grid::setLook(const GridLook& look) {
  look_ = look;
  applyLook();
}

void Grid::setRowHeight(int pixels) {
  // Clamped to at least 1: a request of 0 becomes 1.
  look_.rowHeight = std::max(1, pixels);
  applyLook();
}

void Grid::setHeaderHeight(int pixels) {
  look_.headerHeight = std::max(1, pixels);
  applyLook();
}

void Grid::setRowIndicator(bool on) {
  indicatorOn_ = on;
  indicator_->setVisible(on);
}

void Grid::setColumnChooser(bool on) {
  chooserOn_ = on;
  chooser_->setVisible(on);
  // The always-on scroll bar is what keeps the chooser's corner in place.
  view_->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void Grid::setHeaderFilters(bool on) {
  filtersOn_ = on;
  header_->viewport()->update();
}

void Grid::setSorting(bool on) {
  sortingOn_ = on;
}

void Grid::setIncrementalSearch(bool on) {
  searchOn_ = on;
  // Toggling the option drops any search text in progress.
  clearSearch();
}

void Grid::setFooterVisible(bool on) {
  footer_->setVisible(on);
}

bool Grid::footerVisible() const {
  // isHidden() reports the footer's own flag, which is correct even before the grid itself is
  // shown.
  return !footer_->isHidden();
}

// ---------------------------------------------------------------------------
// Summaries and grouping

void Grid::setFooterSummaries(const QList<GridSummary>& summaries) {
  proxy_->setFooterSummaries(summaries);
  // A non-empty list shows the footer. An empty list leaves it as it was.
  if (!summaries.isEmpty()) footer_->show();
  footer_->updateGeometry();
}

QString Grid::footerText(QStringView field) const {
  return proxy_->footerText(columnIndex(field));
}

void Grid::setGroupColumn(QStringView field) {
  // An empty field means no grouping. An unknown field also gives -1 through columnIndex().
  proxy_->setGroupColumn(field.isEmpty() ? -1 : columnIndex(field));
}

QString Grid::groupField() const {
  const int c = proxy_->groupColumn();
  return c >= 0 ? model_->column(c).fieldName : QString();
}

void Grid::setGroupSummaries(const QList<GridSummary>& summaries,
                             GridProxyModel::GroupFooterMode mode) {
  proxy_->setGroupFooterMode(mode);
  proxy_->setGroupSummaries(summaries);
}

int Grid::groupCount() const {
  return proxy_->groupCount();
}

bool Grid::isGroupExpanded(int group) const {
  return proxy_->isGroupExpanded(group);
}

void Grid::setGroupExpanded(int group, bool expanded) {
  proxy_->setGroupExpanded(group, expanded);
}

void Grid::expandAll() {
  proxy_->expandAll();
}

void Grid::collapseAll() {
  proxy_->collapseAll();
}

// ---------------------------------------------------------------------------
// Sort and filter

void Grid::sortBy(QStringView field, Qt::SortOrder order) {
  const int c = columnIndex(field);
  if (c < 0) return;
  proxy_->sort(c, order);
  // Keeps the focused row in view after rows are reordered.
  if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
}

void Grid::clearSort() {
  proxy_->sort(-1);
}

void Grid::onHeaderClicked(int logical) {
  // Clicking the same column toggles between ascending and descending; Ctrl+click removes the
  // sort. Example: column 2 clicked three times goes ascending, descending, ascending. Any other
  // column starts ascending.
  if (!sortingOn_ || logical < 0 || !model_->column(logical).sortable) return;
  if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
    proxy_->sort(-1);
  } else {
    const bool same = proxy_->sortColumn() == logical;
    proxy_->sort(logical, same && proxy_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                            : Qt::AscendingOrder);
  }
  if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
}

void Grid::setFilter(QStringView field, const QVariantList& values, bool blanks) {
  const int c = columnIndex(field);
  if (c >= 0) proxy_->setColumnFilter(c, values, blanks);
}

void Grid::clearFilter(QStringView field) {
  const int c = columnIndex(field);
  if (c >= 0) proxy_->clearColumnFilter(c);
}

void Grid::clearFilter() {
  proxy_->clearFilters();
}

bool Grid::isFiltered() const {
  return proxy_->hasFilters();
}

QList<GridProxyModel::FilterValue> Grid::filterValues(QStringView field) const {
  return proxy_->filterValues(columnIndex(field));
}

void Grid::closePopup() {
  if (popup_) {
    popup_->close();
    // The pointer is cleared right away. The destroyed handler also clears it if the popup deletes
    // itself.
    popup_ = nullptr;
  }
}

void Grid::showFilterPopup(QStringView field) {
  const int c = columnIndex(field);
  if (c < 0 || !filtersOn_) return;
  closePopup();
  auto* popup = new GridFilterPopup(this, c);
  // The left edge is clamped to 0 when the section is partly scrolled off to the left.
  const int x = std::max(0, header_->sectionViewportPosition(c));
  QPoint at = header_->mapToGlobal(QPoint(x, header_->height()));
  // At least the popup's size hint, widened to match the section up to 360 px. A hint of 200 and a
  // section of 500 give max(200, min(500, 360)) = 360.
  popup->resize(std::max(popup->sizeHint().width(), std::min(header_->sectionSize(c), 360)),
                popup->sizeHint().height());
  popup->move(at);
  popup_ = popup;
  // The check matters because a newer popup may already have replaced this one in popup_. Only a
  // match is cleared.
  connect(popup, &QObject::destroyed, this, [this, popup] {
    if (popup_ == popup) popup_ = nullptr;
  });
  popup->show();
  popup->searchLine()->setFocus();
}

void Grid::showColumnChooser() {
  if (!chooserOn_) return;
  closePopup();
  auto* popup = new GridColumnChooser(this);
  popup->resize(popup->sizeHint());
  const QPoint corner = chooser_->mapToGlobal(QPoint(chooser_->width(), chooser_->height()));
  // The popup's right edge lines up with the button's bottom-right corner.
  popup->move(corner.x() - popup->width(), corner.y());
  popup_ = popup;
  connect(popup, &QObject::destroyed, this, [this, popup] {
    if (popup_ == popup) popup_ = nullptr;
  });
  popup->show();
}

QWidget* Grid::openPopup() const {
  return popup_;
}

// ---------------------------------------------------------------------------
// Rows and focus

int Grid::rowCount() const {
  return proxy_->shownRowCount();
}

QList<int> Grid::shownRows() const {
  const std::vector<int>& rows = proxy_->orderedRows();
  return QList<int>(rows.begin(), rows.end());
}

int Grid::shownRow(int position) const {
  const std::vector<int>& rows = proxy_->orderedRows();
  // Positions outside the shown rows give -1.
  return position >= 0 && position < int(rows.size()) ? rows[size_t(position)] : -1;
}

int Grid::focusedRow() const {
  const QModelIndex cur = view_->currentIndex();
  return cur.isValid() ? proxy_->sourceRowAt(cur.row()) : -1;
}

QString Grid::focusedField() const {
  const QModelIndex cur = view_->currentIndex();
  return cur.isValid() ? model_->column(cur.column()).fieldName : QString();
}

int Grid::currentColumnOrFirst() const {
  const QModelIndex cur = view_->currentIndex();
  // The current column if it is visible; otherwise the first visible column in visual order;
  // otherwise 0.
  if (cur.isValid() && !header_->isSectionHidden(cur.column())) return cur.column();
  for (int v = 0; v < header_->count(); ++v) {
    const int c = header_->logicalIndex(v);
    if (!header_->isSectionHidden(c)) return c;
  }
  return 0;
}

void Grid::focusProxyRow(int proxyRow, int column) {
  // Rows outside the proxy are ignored. A column of -1 means the current column, or the first
  // visible one.
  if (proxyRow < 0 || proxyRow >= proxy_->rowCount()) return;
  const QModelIndex idx = proxy_->index(proxyRow, column >= 0 ? column : currentColumnOrFirst());
  view_->setCurrentIndex(idx);
  view_->scrollTo(idx);
}

void Grid::focusDataSetRow(int row, bool expand) {
  int pr = proxy_->proxyRowOf(row);
  // A row inside a collapsed group has no proxy row. Its group is expanded and the lookup is tried
  // again. A row that is filtered out stays at -1, and nothing happens.
  if (pr < 0 && expand) {
    const int g = proxy_->groupOfSourceRow(row);
    if (g >= 0 && !proxy_->isGroupExpanded(g)) {
      proxy_->setGroupExpanded(g, true);
      pr = proxy_->proxyRowOf(row);
    }
  }
  if (pr < 0) return;
  // syncing_ stops onCurrentChanged() from writing the row back to the dataset.
  syncing_ = true;
  focusProxyRow(pr);
  syncing_ = false;
}

void Grid::setFocusedRow(int datasetRow) {
  if (!model_->isLive()) return;
  focusDataSetRow(datasetRow, true);
  // Only when the focus really landed on the row is the dataset moved to it. syncing_ stops the
  // dataset's move signal from refocusing the grid.
  if (focusedRow() == datasetRow && dataSet()->recNo() != datasetRow) {
    syncing_ = true;
    dataSet()->setRecNo(datasetRow);
    syncing_ = false;
  }
}

void Grid::setFocusedField(QStringView field) {
  const int c = columnIndex(field);
  const QModelIndex cur = view_->currentIndex();
  if (c < 0 || !cur.isValid()) return;
  // searching_ keeps onCurrentChanged() from clearing the search. clearSearch() then clears it
  // anyway, and also repaints.
  searching_ = true;
  view_->setCurrentIndex(proxy_->index(cur.row(), c));
  searching_ = false;
  clearSearch();
}

bool Grid::locate(QStringView field, const QVariant& value, int options) {
  if (!model_->isLive()) return false;
  bool found = false;
  try {
    found = dataSet()->locate(field, value, options);
  } catch (const Error&) {
    return false;  // no such column
  }
  if (found) focusDataSetRow(dataSet()->recNo(), true);
  return found;
}

void Grid::onCurrentChanged(const QModelIndex& current) {
  const int r = current.isValid() ? proxy_->sourceRowAt(current.row()) : -1;
  // Any focus move that does not come from the search ends the search.
  if (!searching_) search_.clear();
  // The dataset is moved only for a real data row, when this change is not itself an echo, and
  // only if the row differs.
  if (r >= 0 && !syncing_ && model_->isLive() && dataSet()->recNo() != r) {
    syncing_ = true;
    dataSet()->setRecNo(r);
    syncing_ = false;
  }
  indicator_->viewport()->update();
  // The signal fires only when the dataset row changes, not when only the column changes.
  if (r != focused_) {
    focused_ = r;
    Q_EMIT focusedRowChanged(r);
  }
}

void Grid::onProxyReset() {
  search_.clear();
  invalidateValueWidths();
  // A detached grid or an empty proxy leaves no focus. focusedRowChanged(-1) is emitted once, not
  // on every reset.
  if (!model_->isLive() || proxy_->rowCount() == 0) {
    if (focused_ != -1) {
      focused_ = -1;
      Q_EMIT focusedRowChanged(-1);
    }
    return;
  }
  const int pr = proxy_->proxyRowOf(dataSet()->recNo());
  // Focuses the dataset's current row if it is shown, else the first row.
  focusProxyRow(pr >= 0 ? pr : 0);
}

void Grid::onDataSetCurrentMoved(int row) {
  // Ignores the echo of the grid's own setRecNo().
  if (syncing_) return;
  focusDataSetRow(row, true);
}

// ---------------------------------------------------------------------------
// Incremental search

void Grid::incrementalKey(const QString& text) {
  // Control characters, which sort below a space, are not search input.
  if (!searchOn_ || !model_->isLive() || text.isEmpty() || text.at(0) < QLatin1Char(' ')) return;
  const QModelIndex cur = view_->currentIndex();
  const int column = currentColumnOrFirst();
  const QString candidate = search_ + text;
  const int hit = proxy_->findIncremental(column, candidate, cur.isValid() ? cur.row() : 0);
  // On a miss, search_ is kept. With "AN" typed and no match for "ANK", the grid beeps and the
  // search stays "AN".
  if (hit < 0) {
    QApplication::beep();
    return;
  }
  searching_ = true;
  search_ = candidate;
  focusProxyRow(hit, column);
  searching_ = false;
  view_->viewport()->update();
}

void Grid::searchStep(bool forward) {
  const QModelIndex cur = view_->currentIndex();
  if (search_.isEmpty() || !cur.isValid()) return;
  // Moves to the next or previous match of the same text, starting from the current row.
  const int hit = proxy_->findIncremental(cur.column(), search_, cur.row(), forward, false);
  if (hit < 0) return;
  searching_ = true;
  focusProxyRow(hit, cur.column());
  searching_ = false;
  view_->viewport()->update();
}

void Grid::searchBackspace() {
  // On an empty search this changes nothing.
  search_.chop(1);
  view_->viewport()->update();
}

void Grid::clearSearch() {
  search_.clear();
  view_->viewport()->update();
}

// ---------------------------------------------------------------------------
// Loading

void Grid::detach() {
  closePopup();
  model_->detach();
}

void Grid::attach() {
  model_->attach();
}

bool Grid::isDetached() const {
  return model_->isDetached();
}

void Grid::beginUpdate() {
  // A nesting counter: only the outermost call turns painting off.
  if (updateDepth_++ == 0) setUpdatesEnabled(false);
}

void Grid::endUpdate() {
  // An endUpdate() without a matching beginUpdate() is ignored.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0) {
    // The scroll range sync held back during the block runs before painting resumes.
    if (rangePending_) syncScrollRange();
    setUpdatesEnabled(true);
    footer_->updateGeometry();
    update();
  }
}

// ---------------------------------------------------------------------------
// Parts

QTableView* Grid::view() const {
  return view_;
}

QHeaderView* Grid::header() const {
  return header_;
}

QWidget* Grid::footer() const {
  return footer_;
}

void Grid::setPopupMenu(QMenu* menu) {
  popupMenu_ = menu;
  // The connection below is made only once. Later calls only replace the menu that the existing
  // handler shows.
  if (view_->contextMenuPolicy() == Qt::CustomContextMenu) return;
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex idx = view_->indexAt(pos);
    // The cell under the mouse gets the focus before the menu opens.
    if (idx.isValid()) focusProxyRow(idx.row(), idx.column());
    if (popupMenu_) popupMenu_->popup(view_->viewport()->mapToGlobal(pos));
  });
}

void Grid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Weights are applied before resized() is emitted, so listeners see the new column widths.
  if (autoWeights_) applyWeights();
  Q_EMIT resized();
}

QString Grid::excelKaydet() {
  SaveDialogRequest istek;
  istek.baslik = QStringLiteral("Excel Kaydet");
  istek.filtre = QStringLiteral("Excel|*.xls*");
  istek.varsayilanUzanti = QStringLiteral("xls");
  const QString secilen = KaydetDiyalogu(istek);
  // A cancelled dialog returns an empty text.
  if (secilen.isEmpty()) return {};
  // The chosen name is passed through withXlsExtension() before the export writes the file.
  const QString dosya = withXlsExtension(secilen);
  QString hata;
  if (!exportXls(dosya, &hata)) {
    // The export's error text is shown to the user, and an empty text is returned.
    MesajGoster(hata, mtHata, mbOK, mbOK);
    return {};
  }
  return dosya;
}

}  // namespace vlm
