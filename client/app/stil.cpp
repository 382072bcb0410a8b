/*
 * Implements a proxy style over Fusion and the tab-caption painter it can hand tab labels to.
 * kaydet switches the painter on for the whole process. From then on drawControl passes every tab
 * label, recoloured white, to ciz. ciz splits the caption into title and counter, draws the icon,
 * then the counter on a light plate at the top right, then the title shrunk until it fits.
 * StilUygula installs the style and its palette only for the one name it knows.
 */
#include "stil.h"

#include "sekme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>

namespace vlm {

namespace {
// Set by kaydet and never cleared; read on every tab label paint.
bool g_sekmeBoyayici = false;
}

void TTabColorControlStyleHook::kaydet() {
  g_sekmeBoyayici = true;
}
bool TTabColorControlStyleHook::kayitli() {
  return g_sekmeBoyayici;
}

void TTabColorControlStyleHook::ciz(QPainter* p, const QStyleOptionTab& tab, const QStyle* stil) {
  // The caption is split into title and counter as stil.h describes ("12=Sepet").
  const TSonuc s = SekmeBasligiCoz(tab.text);
  QRect r = stil->subElementRect(QStyle::SE_TabBarTabText, &tab, nullptr);
  // With an icon, the text area starts 2 px right of it. The icon sits 3 px in from the tab's
  // left, vertically centred, and is 32×32 when the option carries no valid size.
  if (!tab.icon.isNull()) {
    const QSize is = tab.iconSize.isValid() ? tab.iconSize : QSize(32, 32);
    const QRect ir(tab.rect.left() + 3, tab.rect.center().y() - is.height() / 2 + 1, is.width(),
                   is.height());
    const QIcon::Mode mode = (tab.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    tab.icon.paint(p, ir, Qt::AlignCenter, mode);
    r = QRect(ir.right() + 2, tab.rect.top(), tab.rect.right() - ir.right() - 3, tab.rect.height());
  }
  const QColor metinRengi = tab.palette.color(QPalette::ButtonText);
  // The text area is 5 px in from the top and bottom of the label area.
  const QRect metin = r.adjusted(0, 5, 0, -5);
  QRect baslikAlani = metin;
  // A counter of zero or less draws nothing, so the title keeps the whole area.
  if (s.sayi > 0) {
    // The counter's box reaches 3 px above and below the text area and stays 2 px in from each
    // side.
    const QRect sayac = metin.adjusted(2, -3, -2, 3);
    const QString yazi = QLatin1Char('(') + QString::number(s.sayi) + QLatin1Char(')');
    // A smaller figure on a light plate: the red stays readable on the dark
    // tabs and leaves the title its room.
    p->save();
    QFont kucuk = p->font();
    // Three pixels smaller than the painter's font, but never under 9 px.
    kucuk.setPixelSize(std::max(9, p->fontInfo().pixelSize() - 3));
    p->setFont(kucuk);
    // The plate is measured with the small font so it hugs the figure, then drawn 2 px wider on
    // each side.
    const QRect plaka = p->fontMetrics().boundingRect(sayac, Qt::AlignRight | Qt::AlignTop, yazi);
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(255, 255, 255, 235));
    p->drawRoundedRect(QRectF(plaka).adjusted(-2, 0, 2, 0), 4, 4);
    p->setPen(QColor(255, 0, 0));
    p->drawText(sayac, Qt::AlignRight | Qt::AlignTop, yazi);
    p->restore();
    // The title goes under the counter, never beneath it.
    baslikAlani.setTop(std::max(metin.top(), plaka.bottom() + 1));
  }
  // The title wrapped at its blanks in its room; a title that would not fit
  // gets a smaller font rather than being cut.
  const int hizalama = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
  QFont baslikYazisi = p->font();
  // Tries sizes downward from the painter's pixel size and keeps the first whose wrapped box fits
  // both ways. If none fits, the loop ends at 9 px and the title is drawn at that size anyway. If
  // the start size is 8 px or less, the loop never runs and the font stays unchanged.
  for (int boy = p->fontInfo().pixelSize(); boy > 8; --boy) {
    baslikYazisi.setPixelSize(boy);
    const QRect gereken =
        QFontMetrics(baslikYazisi).boundingRect(baslikAlani, hizalama, s.baslik);
    if (gereken.height() <= baslikAlani.height() && gereken.width() <= baslikAlani.width()) break;
  }
  p->save();
  p->setFont(baslikYazisi);
  p->setPen(metinRengi);
  p->drawText(baslikAlani, hizalama, s.baslik);
  p->restore();
}

// Fusion underneath draws everything this class does not override.
AllportsRedStyle::AllportsRedStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
  setObjectName(QStringLiteral("Allports Red"));
}

QColor AllportsRedStyle::anaRenk() {
  return QColor(178, 18, 32);
}
QColor AllportsRedStyle::koyuRenk() {
  return QColor(112, 10, 20);
}

// Replaces the palette as a whole: it starts from a palette derived from one button colour, then
// sets each role. The disabled text roles get their own grey.
void AllportsRedStyle::polish(QPalette& pal) {
  pal = QPalette(QColor(236, 232, 232));
  pal.setColor(QPalette::Window, QColor(243, 240, 240));
  pal.setColor(QPalette::WindowText, QColor(34, 34, 34));
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::AlternateBase, QColor(239, 239, 239));
  pal.setColor(QPalette::Text, QColor(30, 30, 30));
  pal.setColor(QPalette::Button, QColor(236, 230, 230));
  pal.setColor(QPalette::ButtonText, QColor(40, 30, 30));
  pal.setColor(QPalette::Highlight, anaRenk());
  pal.setColor(QPalette::HighlightedText, Qt::white);
  pal.setColor(QPalette::ToolTipBase, QColor(255, 250, 235));
  pal.setColor(QPalette::ToolTipText, QColor(30, 30, 30));
  pal.setColor(QPalette::Link, anaRenk());
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
  pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
}

void AllportsRedStyle::drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                                   const QWidget* w) const {
  // Tab shape: selected tabs start at the top edge, others 3 px lower so they look set back. The
  // rounded path runs 6 px past the bottom and is clipped to the tab, so only the top corners show
  // as rounded.
  if (element == CE_TabBarTabShape) {
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt)) {
      const bool secili = tab->state & State_Selected;
      const bool ustunde = tab->state & State_MouseOver;
      QRectF r = QRectF(tab->rect).adjusted(1, secili ? 0 : 3, -1, 0);
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      if (secili) {
        g.setColorAt(0, QColor(214, 38, 52));
        g.setColorAt(1, anaRenk());
      } else {
        // Hover lightens only unselected tabs; each gradient darkens toward the bottom.
        const QColor ust = ustunde ? QColor(120, 58, 64) : QColor(92, 44, 50);
        g.setColorAt(0, ust);
        g.setColorAt(1, ust.darker(125));
      }
      p->save();
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(QPen(koyuRenk(), 1));
      p->setBrush(g);
      QPainterPath path;
      path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, 6), 5, 5);
      p->setClipRect(tab->rect);
      p->drawPath(path);
      p->restore();
      return;
    }
  }
  // Both paths get a copy of the option with white text roles; the caller's option stays as it
  // was.
  if (element == CE_TabBarTabLabel) {
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(opt)) {
      // Tab captions are white on the red and dark tabs.
      QStyleOptionTab beyaz(*tab);
      beyaz.palette.setColor(QPalette::WindowText, Qt::white);
      beyaz.palette.setColor(QPalette::ButtonText, Qt::white);
      // With the painter registered, the label, counter included, is drawn here; otherwise the
      // base style draws the white caption.
      if (TTabColorControlStyleHook::kayitli())
        TTabColorControlStyleHook::ciz(p, beyaz, this);
      else
        QProxyStyle::drawControl(element, &beyaz, p, w);
      return;
    }
  }
  QProxyStyle::drawControl(element, opt, p, w);
}

QSize AllportsRedStyle::sizeFromContents(ContentsType type, const QStyleOption* opt,
                                         const QSize& size, const QWidget* w) const {
  // A tab bar carrying the "sekmeBoyutu" property gets that size for every tab (TForm1 sets
  // 120×45); other bars keep the base size.
  if (type == CT_TabBarTab && w) {
    const QVariant sabit = w->property("sekmeBoyutu");
    if (sabit.isValid()) return sabit.toSize();
  }
  return QProxyStyle::sizeFromContents(type, opt, size, w);
}

int AllportsRedStyle::pixelMetric(PixelMetric metric, const QStyleOption* opt,
                                  const QWidget* w) const {
  // No vertical shift for the selected tab, since the shape itself already lowers the unselected
  // ones by 3 px.
  if (metric == PM_TabBarTabShiftVertical) return 0;
  return QProxyStyle::pixelMetric(metric, opt, w);
}

// An unknown name changes nothing. The standard palette is set first and then replaced by the one
// polish builds, so the application ends with the polished palette.
void StilUygula(const QString& ad) {
  if (ad == QLatin1String("Allports Red")) {
    auto* stil = new AllportsRedStyle;
    QApplication::setStyle(stil);
    QApplication::setPalette(stil->standardPalette());
    QPalette pal;
    stil->polish(pal);
    QApplication::setPalette(pal);
  }
}

}  // namespace vlm
