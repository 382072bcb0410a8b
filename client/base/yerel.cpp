/*
 * Chooses the number locale from LC_ALL, LC_NUMERIC and LANG in that order, falling back to
 * Turkey's Turkish when none names a real locale.
 */
#include "yerel.h"

#include <QtGlobal>

namespace vlm {

YerelOrtam YerelOrtam::surecten() {
  return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_NUMERIC"),
          qEnvironmentVariable("LANG")};
}

QString EtkinYerelAdi(const YerelOrtam& ortam) {
  for (const QString* ad : {&ortam.lcAll, &ortam.lcNumeric, &ortam.lang})
    if (!ad->trimmed().isEmpty()) return ad->trimmed();
  return QString();
}

bool GercekYerelVar(const YerelOrtam& ortam) {
  const QString ad = EtkinYerelAdi(ortam);
  // "language_TERRITORY.codeset@modifier": only the part before the code set
  // and the modifier names the locale.
  qsizetype son = ad.size();
  // Cuts at whichever of "." or "@" comes first: "tr_TR.UTF-8@euro" gives "tr_TR", "C.UTF-8" gives
  // "C".
  for (const QChar ayirac : {QLatin1Char('.'), QLatin1Char('@')}) {
    const qsizetype i = ad.indexOf(ayirac);
    if (i >= 0 && i < son) son = i;
  }
  const QString kok = ad.left(son);
  return !kok.isEmpty() && kok != QLatin1String("C") && kok != QLatin1String("POSIX");
}

QLocale SayiYereli(const YerelOrtam& ortam) {
  if (!GercekYerelVar(ortam)) return QLocale(QLocale::Turkish, QLocale::Turkey);
  return QLocale(EtkinYerelAdi(ortam));
}

void SayiYereliniAyarla(const YerelOrtam& ortam) {
  if (!GercekYerelVar(ortam)) QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

}  // namespace vlm
