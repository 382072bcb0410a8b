#pragma once
// The simple markup of the scrolling text: bold (<b>, <strong>), italic
// (<i>, <em>), colour and size (<font color=".." size="..">) and the
// entities &amp; &lt; &gt; &quot; &#39; &nbsp;. Anything else, an unknown
// tag included, is text as it stands. Nothing is fetched or run: the result
// is text with its look, nothing more.
#include <QList>
#include <QString>

namespace vlm {

struct BicimParcasi {
  QString metin;
  bool kalin = false;
  bool italik = false;
  QString renk;   // as written in the markup ("red", "#c00000"); empty: the default
  int boyut = 3;  // the markup's sizes 1..7; 3 is the control's own font size

  bool operator==(const BicimParcasi&) const = default;
};

// The text cut into pieces of one look each, in order; neighbours of the
// same look are joined.
QList<BicimParcasi> BasitBicimCoz(const QString& metin);

// The font size of a markup size (1..7) for a control whose own size is
// `taban` pixels.
int BicimPiksel(int boyut, int taban);

}  // namespace vlm
