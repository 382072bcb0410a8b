/*
 * Turns the simple markup into a list of pieces, one look each, in a single pass. Plain characters
 * and decoded entities collect in a buffer. Recognised b, i and font tags push looks onto a stack
 * or pop them off it. Before each change of look, the buffer is flushed as a piece in the look on
 * top of the stack, and it joins the previous piece when the two looks are equal. Unrecognised
 * tags stay in the text exactly as written. BicimPiksel turns a piece's size of 1..7 into pixels.
 */
#include "basitbicim.h"

#include <QRegularExpression>
#include <algorithm>

namespace vlm {

namespace {

// One entry of the look stack. Opening a tag copies the entry below and changes one part of it, so
// closing the tag restores the outer look just by dropping entries.
struct Durum {
  QString etiket;  // the tag that opened this look ("b", "font"); empty at the bottom
  bool kalin = false, italik = false;
  QString renk;
  int boyut = 3;
};

// A value with a sign is relative to 3 and a value without one is absolute, and the result is
// clamped to 1..7. For example, "+2" gives 5, "-5" gives -2 and then 1, "9" gives 7, and an
// unreadable value keeps `simdiki`.
int boyutOku(const QString& deger, int simdiki) {
  const QString d = deger.trimmed();
  bool ok = false;
  const int n = d.toInt(&ok);
  if (!ok) return simdiki;
  const int b = (d.startsWith(u'+') || d.startsWith(u'-')) ? 3 + n : n;
  return std::clamp(b, 1, 7);
}

// The attributes of a tag's inside ("font color=red size='4'").
QList<std::pair<QString, QString>> nitelikler(const QString& ic) {
  // A name, then '=', then a double-quoted, single-quoted or bare value; groups 2, 3 and 4 hold
  // whichever form matched.
  static const QRegularExpression re(
      QStringLiteral(R"re(([A-Za-z]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))re"));
  QList<std::pair<QString, QString>> l;
  auto it = re.globalMatch(ic);
  while (it.hasNext()) {
    const auto m = it.next();
    QString v = m.captured(2);
    // The group's start, not its text, tells which alternative matched, because an empty quoted
    // value also captures an empty string.
    if (m.capturedStart(3) >= 0) v = m.captured(3);
    if (m.capturedStart(4) >= 0) v = m.captured(4);
    l.append({m.captured(1).toLower(), v});
  }
  return l;
}

// An empty result means "not a known entity" to the caller, so each name listed here must decode
// to a non-empty text.
QString varlikCoz(const QString& ad) {
  if (ad == u"amp") return QStringLiteral("&");
  if (ad == u"lt") return QStringLiteral("<");
  if (ad == u"gt") return QStringLiteral(">");
  if (ad == u"quot") return QStringLiteral("\"");
  if (ad == u"#39") return QStringLiteral("'");
  if (ad == u"nbsp") return QString(QChar(0xA0));
  return QString();
}

}  // namespace

QList<BicimParcasi> BasitBicimCoz(const QString& metin) {
  QList<BicimParcasi> parcalar;
  // The bottom entry has an empty tag and is never popped, because the closing search stops at
  // index 1.
  QList<Durum> yigin{Durum{}};
  QString birikmis;
  const auto bosalt = [&] {
    if (birikmis.isEmpty()) return;
    const Durum& d = yigin.last();
    const BicimParcasi p{birikmis, d.kalin, d.italik, d.renk, d.boyut};
    if (!parcalar.isEmpty()) {
      BicimParcasi& son = parcalar.last();
      if (son.kalin == p.kalin && son.italik == p.italik && son.renk == p.renk &&
          son.boyut == p.boyut) {
        son.metin += p.metin;
        birikmis.clear();
        return;
      }
    }
    parcalar.append(p);
    birikmis.clear();
  };

  // An optional '/', a name of letters only, then optional whitespace-led attributes that may span
  // line breaks. "<b2>" and "<>" do not match and stay as text.
  static const QRegularExpression adRe(QStringLiteral(R"(^(/?)([A-Za-z]+)(\s.*)?$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
  qsizetype i = 0;
  while (i < metin.size()) {
    const QChar c = metin[i];
    if (c == u'&') {
      const qsizetype son = metin.indexOf(u';', i + 1);
      // An entity counts only if its ';' is at most 6 characters after the '&' ("&amp;" has it at
      // 4). Otherwise the '&' is kept as an ordinary character.
      if (son > i && son - i <= 6) {
        const QString cozulen = varlikCoz(metin.mid(i + 1, son - i - 1));
        if (!cozulen.isEmpty()) {
          birikmis += cozulen;
          i = son + 1;
          continue;
        }
      }
      birikmis += c;
      ++i;
      continue;
    }
    if (c != u'<') {
      birikmis += c;
      ++i;
      continue;
    }
    const qsizetype kapanis = metin.indexOf(u'>', i + 1);
    // With no '>' left, the rest of the text is literal.
    if (kapanis < 0) {
      birikmis += metin.mid(i);
      break;
    }
    const QString ic = metin.mid(i + 1, kapanis - i - 1);
    const auto m = adRe.match(ic);
    bool tanindi = false;
    if (m.hasMatch()) {
      const bool kapatan = !m.captured(1).isEmpty();
      QString ad = m.captured(2).toLower();
      if (ad == u"strong") ad = QStringLiteral("b");
      if (ad == u"em") ad = QStringLiteral("i");
      const bool bilinen = ad == u"b" || ad == u"i" || ad == u"font";
      // The innermost matching entry is found and every entry above it is dropped too, so in
      // "<b><i>x</b>y" the "y" is plain. A close with no open match stays as text.
      if (bilinen && kapatan && m.captured(3).trimmed().isEmpty()) {
        // Closes the innermost look that this tag opened.
        for (qsizetype k = yigin.size() - 1; k > 0; --k) {
          if (yigin[k].etiket == ad) {
            bosalt();
            yigin.resize(k);
            tanindi = true;
            break;
          }
        }
      } else if (bilinen && !kapatan) {
        // The flush comes before the push so that text already read keeps the old look.
        bosalt();
        Durum d = yigin.last();
        d.etiket = ad;
        if (ad == u"b") d.kalin = true;
        if (ad == u"i") d.italik = true;
        if (ad == u"font") {
          for (const auto& [anahtar, deger] : nitelikler(m.captured(3))) {
            if (anahtar == u"color") d.renk = deger.trimmed();
            if (anahtar == u"size") d.boyut = boyutOku(deger, d.boyut);
          }
        }
        yigin.append(d);
        tanindi = true;
      }
    }
    if (!tanindi) birikmis += metin.mid(i, kapanis - i + 1);
    i = kapanis + 1;
  }
  // Tags still open at the end simply end here.
  bosalt();
  return parcalar;
}

// Clamps the size, scales it, rounds to the nearest pixel and never goes below 1. For example, a
// base of 12 with size 5 gives 18, and with size 1 gives 8.
int BicimPiksel(int boyut, int taban) {
  // The usual ratios of the seven markup sizes to the middle one.
  static constexpr double oran[] = {0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};
  return std::max(1, int(taban * oran[std::clamp(boyut, 1, 7) - 1] + 0.5));
}

}  // namespace vlm
