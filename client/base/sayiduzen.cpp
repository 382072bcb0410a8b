/*
 * Rebuilds a number box's text after each edit. The raw text is split at its first decimal
 * separator into whole and fraction digits, and the caret is held as a count of digits before it
 * in its part. The value is then checked against the rule and written back in the amount format.
 * The caret then goes behind the same number of digits in the new text. A value that is out of
 * range or not finite returns the old text.
 */
#include "sayiduzen.h"

#include "sayibicim.h"

#include <algorithm>
#include <cmath>

namespace vlm {

namespace {

bool rakam(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString rakamlar(QStringView s) {
  QString r;
  for (const QChar c : s)
    if (rakam(c)) r += c;
  return r;
}

}  // namespace

QString SayiKutusuMetni(double deger, const QLocale& yerel) {
  if (!std::isfinite(deger)) deger = 0;
  return FormatFloat(QLatin1String(kTutarBicimi), deger, yerel);
}

SayiDuzenSonucu SayiDuzenle(const QString& eski, const QString& yeniHam, int imlec,
                            const SayiKurali& kural, const QLocale& yerel) {
  // Only the first character of the locale's decimal point and negative sign is used.
  const QChar ayirici = yerel.decimalPoint().at(0);
  const QChar eksi = yerel.negativeSign().at(0);
  QString yeni = yeniHam;
  imlec = std::clamp(imlec, 0, int(yeni.size()));

  bool kesreAtla = false;
  // For example, in "12.50", typing a separator after "12" gives "12..50" with the caret at 3. The
  // typed separator is removed and the caret lands behind the old one. Any other extra separators
  // after the first are dropped.
  if (yeni.count(ayirici) > 1) {
    // A separator typed where there is one already: the caret goes behind it.
    if (imlec > 0 && yeni[imlec - 1] == ayirici) {
      yeni.remove(imlec - 1, 1);
      --imlec;
      kesreAtla = true;
    }
    const qsizetype ilk = yeni.indexOf(ayirici);
    for (qsizetype i = yeni.size() - 1; i > ilk; --i) {
      if (yeni[i] != ayirici) continue;
      yeni.remove(i, 1);
      if (i < imlec) --imlec;
    }
  } else if (!yeni.contains(ayirici)) {
    // The separator itself was deleted: keep the text, caret in front of it.
    const qsizetype p = eski.indexOf(ayirici);
    // Deleting the separator from "12.50" leaves "1250"; the old text is returned with the caret
    // at 2.
    if (p >= 0 && QString(eski).remove(p, 1) == yeni) {
      SayiDuzenSonucu s;
      s.metin = eski;
      s.imlec = int(p);
      s.deger = MetniSayiyaCevir(eski, nullptr, yerel);
      return s;
    }
  }

  const qsizetype ayiriciYeri = yeni.indexOf(ayirici);
  const QStringView butun(yeni);
  const QStringView tamKismi = ayiriciYeri < 0 ? butun : butun.left(ayiriciYeri);
  const QStringView kesirKismi = ayiriciYeri < 0 ? QStringView() : butun.mid(ayiriciYeri + 1);
  const bool imlecKesirde = kesreAtla || (ayiriciYeri >= 0 && imlec > ayiriciYeri);

  QString tam = rakamlar(tamKismi);
  // Group separators are not counted, so the caret keeps its place when the grouping changes.
  int tamOnce = int(rakamlar(tamKismi.left(std::min<qsizetype>(imlec, tamKismi.size()))).size());
  QString kesir = rakamlar(kesirKismi);
  int kesirOnce = kesreAtla || !imlecKesirde
                      ? 0
                      : int(rakamlar(butun.mid(ayiriciYeri + 1, imlec - ayiriciYeri - 1)).size());

  // The "0" of a value below 1 only holds the place: a digit typed in front
  // of it takes its place.
  const QString eskiTam = rakamlar(
      QStringView(eski).left(eski.contains(ayirici) ? eski.indexOf(ayirici) : eski.size()));
  // For example, with "0.00", typing 5 before the 0 gives whole digits "50" with tamOnce 1. The
  // trailing "0" is cut, giving 5.00 rather than 50.00.
  if (eskiTam == QLatin1String("0") && !imlecKesirde && tamOnce > 0 && tam.size() > 1 &&
      tam.mid(tamOnce) == QLatin1String("0"))
    tam.truncate(tamOnce);
  while (!tam.isEmpty() && tam[0] == QLatin1Char('0')) {
    tam.remove(0, 1);
    if (tamOnce > 0) --tamOnce;
  }
  // Only two fraction digits are kept, so typing into a full fraction pushes its last digit out:
  // "1.725" keeps "72".
  kesir.truncate(2);
  kesirOnce = std::min(kesirOnce, 2);
  while (kesir.size() < 2) kesir += QLatin1Char('0');

  // An odd number of signs makes the value negative, and only when the rule allows values below 0.
  const bool negatif = kural.enAz < 0 && yeni.count(eksi) % 2 == 1;
  const QString sayi = (tam.isEmpty() ? QStringLiteral("0") : tam) + QLatin1Char('.') + kesir;
  double deger = sayi.toDouble();
  if (negatif) deger = -deger;

  SayiDuzenSonucu s;
  if (!std::isfinite(deger) || deger > kural.enCok || deger < kural.enAz) {
    s.metin = eski;
    // The caret moves back by the change in length. For example, one character typed moves it back
    // one place.
    s.imlec = std::clamp(imlec - int(yeniHam.size() - eski.size()), 0, int(eski.size()));
    s.deger = MetniSayiyaCevir(eski, nullptr, yerel);
    s.reddedildi = true;
    return s;
  }
  // This turns -0 into 0.
  s.deger = deger == 0 ? 0 : deger;
  s.metin = SayiKutusuMetni(deger, yerel);
  // A sign typed on a zero stays in sight until the digits come.
  if (negatif && deger == 0) s.metin.prepend(eksi);
  // The formatted text always has a separator, because the amount format keeps two decimals.
  const int yeniAyirici = int(s.metin.indexOf(ayirici));
  if (imlecKesirde) {
    s.imlec = yeniAyirici + 1 + kesirOnce;
  } else if (tam.isEmpty()) {
    s.imlec = yeniAyirici;  // behind the place-holding "0"
  } else {
    // Skips the sign, then walks past tamOnce digits, stepping over group separators.
    int i = s.metin.startsWith(eksi) ? 1 : 0;
    for (int n = 0; n < tamOnce && i < s.metin.size(); ++i)
      if (rakam(s.metin[i])) ++n;
    s.imlec = i;
  }
  return s;
}

}  // namespace vlm
