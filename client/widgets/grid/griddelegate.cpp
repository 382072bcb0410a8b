// How the grid paints its cells.
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>

#include "dataset.h"
#include "datasetmodel.h"
#include "grid_p.h"

namespace vlm {

// Every row asks for the look's row height, so all rows share one height; the width part does not
// depend on the cell's content.
GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QString GridDelegate::displayable(QString text) {
  // The two-character "\r\n" must be replaced before lone "\r", or "a\r\nb" would become "a\n\nb"
  // and show an empty line; afterwards drawText and the size checks only need to split on "\n".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {100, grid_->look_.rowHeight};
}

void GridDelegate::drawCheckBox(QPainter* p, const QRect& cell, bool checked,
                                const QColor& colour) {
  // The box side is at most 16 and leaves 2 px on each side of the cell: a 20x18 cell gives s =
  // min(16, 16, 14) = 14; below 6 nothing is drawn.
  const int s = std::min({16, cell.width() - 4, cell.height() - 4});
  if (s < 6) return;
  // The half-pixel offset and the side of s - 1 centre the box in the cell and put the antialiased
  // outline on pixel centres.
  const QRectF box(cell.center().x() - s / 2.0 + 0.5, cell.center().y() - s / 2.0 + 0.5, s - 1,
                   s - 1);
  // save/restore keeps the antialiasing, pen and brush set here from reaching the caller's
  // painter.
  p->save();
  p->setRenderHint(QPainter::Antialiasing);
  p->setPen(QPen(checked ? colour : QColor(140, 148, 160), 1.2));
  p->setBrush(checked ? colour : QColor(Qt::white));
  p->drawRoundedRect(box, 3, 3);
  if (checked) {
    QPainterPath tick;
    // The tick's points are fractions of s, so it scales with the box; its pen grows with s but
    // never goes below 1.6.
    tick.moveTo(box.left() + s * 0.22, box.top() + s * 0.52);
    tick.lineTo(box.left() + s * 0.42, box.top() + s * 0.72);
    tick.lineTo(box.left() + s * 0.78, box.top() + s * 0.30);
    p->setPen(QPen(Qt::white, std::max(1.6, s / 8.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    p->drawPath(tick);
  }
  p->restore();
}

int GridDelegate::drawText(QPainter* p, const QRect& r, Qt::Alignment align, const QString& text,
                           bool wrap, int mark, const QColor& markColour, bool elide) {
  const QFontMetrics fm(p->font());
  const int lineHeight = fm.lineSpacing();
  // The number of lines that fit: a 40 px high rectangle with a 16 px line spacing holds 2. A
  // rectangle lower than one line still gets 1, and unwrapped text always gets 1.
  const int maxLines = wrap ? std::max(1, r.height() / lineHeight) : 1;
  // Lines: the text's own line breaks, then word wrapping within the width.
  QStringList lines;
  bool more = false;
  for (const QString& para : text.split(QLatin1Char('\n'))) {
    // Once the lines are full, any remaining paragraph only sets `more`, so the last line shown
    // gets "…".
    if (lines.size() >= maxLines) {
      more = true;
      break;
    }
    // Text that is not wrapped, or a paragraph that fits, is taken whole; a line too wide for the
    // rectangle is cut later by elidedText.
    if (!wrap || fm.horizontalAdvance(para) <= r.width()) {
      lines << para;
      continue;
    }
    QTextLayout layout(para, p->font());
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // QTextLayout breaks the paragraph at word boundaries for this width. The check comes before
      // the append, so the line that would overflow is counted as more text and is not kept; each
      // kept line is trimmed of the space at its break.
      line.setLineWidth(r.width());
      if (lines.size() >= maxLines) {
        more = true;
        break;
      }
      lines << para.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  // Without wrapping only the first paragraph was taken (maxLines is 1), so any line break means
  // there is hidden text.
  if (!wrap && text.contains(QLatin1Char('\n'))) more = true;
  // The "…" is appended to the text itself, so it shows even when the last line fits; when that
  // line is too wide, elidedText cuts it and ends it with its own "…".
  if (more && !lines.isEmpty()) lines.last() += QStringLiteral("\u2026");
  // The block is placed as a whole: 1 line of 16 px in a 40 px high rectangle with AlignVCenter
  // starts at top + 12.
  const int blockHeight = int(lines.size()) * lineHeight;
  int y = r.top();
  if (align & Qt::AlignVCenter)
    y = r.top() + (r.height() - blockHeight) / 2;
  else if (align & Qt::AlignBottom)
    y = r.bottom() - blockHeight + 1;
  // Only the horizontal flags are passed on, because each line is centred vertically in its own
  // lineRect.
  const Qt::Alignment h = align & Qt::AlignHorizontal_Mask;
  int used = 0;
  for (int i = 0; i < lines.size(); ++i, y += lineHeight) {
    const QString shown = elide ? fm.elidedText(lines[i], Qt::ElideRight, r.width()) : lines[i];
    const QRect lineRect(r.left(), y, r.width(), lineHeight);
    const int w = fm.horizontalAdvance(shown);
    // The widest line actually drawn is the width returned.
    used = std::max(used, w);
    // The highlight goes on the first line only. The aligned rectangle of the line's real width
    // finds where the text starts, so the mark behind the first `mark` characters also follows
    // right or centred text; it reaches 1 px past each side.
    if (i == 0 && mark > 0) {
      const QRect at = QStyle::alignedRect(Qt::LeftToRight, h, QSize(w, lineHeight), lineRect);
      const int mw = fm.horizontalAdvance(shown.left(mark));
      p->fillRect(QRect(at.left() - 1, at.top(), mw + 2, lineHeight), markColour);
    }
    p->drawText(lineRect, int(h) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }
  return used;
}

void GridDelegate::paintText(QPainter* p, const QRect& cell, const QModelIndex& index,
                             bool selected) const {
  const GridLook& lk = grid_->look_;
  // An empty value draws nothing, not even the search mark.
  const QString text = displayable(index.data(Qt::DisplayRole).toString());
  if (text.isEmpty()) return;
  // The alignment comes from the model's TextAlignmentRole; a missing horizontal part becomes left
  // and a missing vertical part becomes centred.
  Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
  if (!(align & Qt::AlignHorizontal_Mask)) align |= Qt::AlignLeft;
  if (!(align & Qt::AlignVertical_Mask)) align |= Qt::AlignVCenter;
  // The incremental search marks the part typed so far in the focused cell.
  const QString& search = grid_->search_;
  // The mark covers the first search.size() characters, and only in the current cell.
  const bool marked = !search.isEmpty() && grid_->view_->currentIndex() == index;
  p->setFont(lk.font);
  p->setPen(selected ? lk.selectedText : lk.text);
  const GridColumn& col = grid_->column(index.column());
  // The text keeps kTextMargin px from the sides and 2 px from the top and bottom.
  const QRect room = cell.adjusted(kTextMargin, 2, -kTextMargin, -2);
  if (col.wholeValues) {
    // An amount is drawn whole; one that does not fit makes its column grow.
    const QFontMetrics fm(lk.font);
    int need = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
      need = std::max(need, fm.horizontalAdvance(line));
    // Example: a value 90 px wide in a room of 80 reports 90 + 8 + 1 = 99. The clip is needed
    // because such a value is drawn without "…" and would otherwise spill into the next cell.
    if (need > room.width()) grid_->valueSeen(index.column(), need + 2 * kTextMargin + 1);
    p->setClipRect(cell);
  }
  // For whole values elide is false, so the text is drawn in full and only the cell clip cuts it.
  drawText(p, room, align, text, col.wordWrap, marked ? int(search.size()) : 0,
           lk.searchHighlight, !col.wholeValues);
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const GridLook& lk = grid_->look_;
  const QRect cell = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  // The proxy's RowKindRole picks the branch: a group row, a group footer, or a data row.
  const auto kind = GridProxyModel::RowKind(index.data(GridProxyModel::RowKindRole).toInt());
  p->save();
  // Only the background is filled here, so no data shows under the caption and the expand box that
  // the view paints over the full width.
  if (kind == GridProxyModel::GroupRow) {
    // The view paints the group row across the whole width.
    p->fillRect(cell, lk.groupRow);
    p->restore();
    return;
  }
  if (kind == GridProxyModel::GroupFooterRow) {
    p->fillRect(cell, lk.groupFooter);
    p->setPen(lk.groupFooter.darker(112));
    p->drawLine(cell.bottomLeft(), cell.bottomRight());
    const QString text = index.data(GridProxyModel::SummaryTextRole).toString();
    if (!text.isEmpty()) {
      QFont bold = lk.font;
      bold.setBold(true);
      p->setFont(bold);
      p->setPen(lk.footerText);
      // A group footer's summary follows the column's horizontal alignment, or is right-aligned
      // when the column has none.
      Qt::Alignment a = grid_->column(index.column()).alignment & Qt::AlignHorizontal_Mask;
      p->drawText(cell.adjusted(5, 0, -5, 0), int(a ? a : Qt::AlignRight) | Qt::AlignVCenter, text);
    }
    p->restore();
    return;
  }
  // The stripes come from the proxy's ParityRole, not from the view row; a selected row overrides
  // both stripe colours.
  const bool odd = index.data(GridProxyModel::ParityRole).toInt() & 1;
  const QColor back = selected ? lk.selectedRow : (odd ? lk.oddRow : lk.evenRow);
  p->fillRect(cell, back);
  p->setPen(lk.gridLine);
  // The view's own grid is off, so each cell draws its right and bottom lines itself.
  p->drawLine(cell.topRight(), cell.bottomRight());
  p->drawLine(cell.bottomLeft(), cell.bottomRight());

  const GridColumn& col = grid_->column(index.column());
  switch (col.kind) {
    case GridColumnKind::Picture: {
      const QPixmap pm = index.data(Qt::DecorationRole).value<QPixmap>();
      if (!pm.isNull()) {
        QSize size = pm.deviceIndependentSize().toSize();
        // The picture is only shrunk, never enlarged, keeping its aspect: a 32x32 pixmap in a
        // 100x24 cell is bounded by 96x20 and drawn 20x20, centred.
        size.scale(size.boundedTo(cell.size() - QSize(4, 4)), Qt::KeepAspectRatio);
        const QRect at = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, cell);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawPixmap(at, pm);
      }
      break;
    }
    case GridColumnKind::CheckBox:
      // The check box uses the header colour and is ticked only when CheckStateRole equals
      // Qt::Checked.
      drawCheckBox(p, cell, index.data(Qt::CheckStateRole).toInt() == Qt::Checked, lk.header);
      break;
    case GridColumnKind::Drawn:
      // The list's painter runs only when the column has a callback and the model is live;
      // otherwise the cell falls back to the display text. The rectangle is shrunk 1 px to keep
      // the grid lines and is clipped to, and the view row is mapped through the proxy to the
      // dataset row.
      if (col.draw && grid_->model_->isLive()) {
        GridCellPaint c;
        c.rect = cell.adjusted(0, 0, -1, -1);
        c.dataSet = grid_->model_->dataSet();
        c.row = grid_->proxy_->sourceRowAt(index.row());
        c.selected = selected;
        c.background = back;
        c.textColor = selected ? lk.selectedText : lk.text;
        c.font = lk.font;
        p->setClipRect(c.rect);
        p->setFont(lk.font);
        p->setPen(c.textColor);
        col.draw(p, c);
      } else {
        paintText(p, cell, index, selected);
      }
      break;
    case GridColumnKind::Text: paintText(p, cell, index, selected); break;
  }
  // The focused cell (the column typing searches in) gets a thin frame.
  if (selected && grid_->view_->currentIndex() == index) {
    // The clip set by a drawn cell or a whole value is dropped, so the frame is drawn whole.
    p->setClipping(false);
    p->setPen(lk.selectedRow.darker(145));
    p->setBrush(Qt::NoBrush);
    p->drawRect(cell.adjusted(0, 0, -1, -1));
  }
  p->restore();
}

}  // namespace vlm
