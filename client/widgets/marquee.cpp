/*
 * Scrolls a row of items from right to left. layoutItems splits each item into pieces: markup goes
 * through BasitBicimCoz, plain text becomes one piece and a picture gets none. It then caches each
 * item's width and the width of the whole strip. The timer moves offset_ to the left, and
 * paintEvent draws the items one after another starting at offset_. Changing the items, the
 * spacing, the size or the font redoes the layout, so the cached widths follow the current font;
 * scrolling begins only after start.
 */
#include "marquee.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

namespace vlm {

Marquee::Marquee(QWidget* parent) : QWidget(parent) {
  // 30 ms ticks at 1.5 pixels each move the strip about 50 pixels a second.
  timer_.setInterval(30);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // With no items the total width is 0, and the strip stays where it is.
    if (totalWidth_ <= 0) return;
    offset_ -= 1.5;
    // Once the whole strip, spacing included, has passed the left edge, it re-enters at the right
    // edge. With a width of 200 and a total of 300, the offset falls from 200 to below -300 and
    // then jumps back to 200.
    if (offset_ < -totalWidth_) offset_ = width();
    update();
  });
}

Marquee::~Marquee() = default;

void Marquee::clear() {
  items_.clear();
  layoutItems();
}

void Marquee::addItem(const QString& text, ItemStyle style) {
  // Text can't be stored as a picture item; a call with Picture keeps the text as Plain.
  items_.append({text, style == ItemStyle::Picture ? ItemStyle::Plain : style, {}});
  layoutItems();
}

void Marquee::addPicture(const QImage& picture) {
  items_.append({QString(), ItemStyle::Picture, picture});
  layoutItems();
}

void Marquee::setItemSpacing(int pixels) {
  spacing_ = pixels;
  layoutItems();
}

void Marquee::start() {
  // The strip starts just beyond the right edge, so nothing is visible until the first ticks.
  offset_ = width();
  timer_.start();
}

void Marquee::stop() {
  timer_.stop();
}

void Marquee::resizeEvent(QResizeEvent*) {
  layoutItems();
}

void Marquee::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) layoutItems();
  QWidget::changeEvent(e);
}

QList<BicimParcasi> Marquee::pieces(int item) const {
  return pieces_.value(item);
}

QFont Marquee::pieceFont(const BicimParcasi& piece) const {
  QFont f = font();
  // The font may be sized in points; QFontInfo gives the resolved pixel size, which BicimPiksel
  // uses as the base for the piece's size.
  const int taban = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
  f.setPixelSize(BicimPiksel(piece.boyut, taban));
  if (piece.kalin) f.setBold(true);
  if (piece.italik) f.setItalic(true);
  return f;
}

qreal Marquee::itemWidth(int item) const {
  const Item& it = items_[item];
  // Pictures take their own pixel width, unscaled, which matches how paintEvent draws them.
  if (it.style == ItemStyle::Picture) return it.picture.width();
  qreal w = 0;
  // This is the sum of each piece's advance in its own font, the same steps paintEvent uses to
  // move px, so the cached width matches what is drawn.
  for (const BicimParcasi& p : pieces_[item])
    w += QFontMetricsF(pieceFont(p)).horizontalAdvance(p.metin);
  return w;
}

void Marquee::layoutItems() {
  // Everything is rebuilt, so pieces_ and widths_ stay index-aligned with items_.
  pieces_.clear();
  widths_.clear();
  totalWidth_ = 0;
  for (int i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.style == ItemStyle::SimpleHtml)
      pieces_.append(BasitBicimCoz(it.text));
    else if (it.style == ItemStyle::Plain)
    {
      BicimParcasi duz;
      duz.metin = it.text;
      pieces_.append(QList<BicimParcasi>{duz});
    } else {
      // Pictures get an empty piece list only to keep the indices aligned.
      pieces_.append(QList<BicimParcasi>());
    }
    widths_.append(itemWidth(i));
    // Each item, the last one too, adds spacing_. Items 40 and 60 wide with spacing 5 give a total
    // of 110.
    totalWidth_ += widths_.last() + spacing_;
  }
  update();
}

void Marquee::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor varsayilan = palette().color(QPalette::WindowText);
  qreal x = offset_;
  for (int i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.style == ItemStyle::Picture) {
      // Pictures are centred vertically at their natural size.
      p.drawImage(QPointF(x, (height() - it.picture.height()) / 2.0), it.picture);
    } else {
      // One baseline for the whole item, centred on the control's height.
      qreal ust = 0, alt = 0;
      for (const BicimParcasi& b : pieces_[i]) {
        const QFontMetricsF fm(pieceFont(b));
        ust = std::max(ust, fm.ascent());
        alt = std::max(alt, fm.descent());
      }
      // The baseline centres the tallest ascent plus deepest descent. A height of 20 with ascent
      // 12 and descent 4 gives (20-16)/2+12 = 14.
      const qreal taban = (height() - (ust + alt)) / 2.0 + ust;
      qreal px = x;
      for (const BicimParcasi& b : pieces_[i]) {
        const QFont f = pieceFont(b);
        QColor renk(b.renk);
        p.setFont(f);
        // A piece with no colour, or a colour name QColor can't parse, uses the palette's text
        // colour.
        p.setPen(b.renk.isEmpty() || !renk.isValid() ? varsayilan : renk);
        p.drawText(QPointF(px, taban), b.metin);
        px += QFontMetricsF(f).horizontalAdvance(b.metin);
      }
    }
    // Moving by the cached width keeps the drawing in step with the layout that the timer's wrap
    // point is based on.
    x += widths_[i] + spacing_;
  }
}

}  // namespace vlm
