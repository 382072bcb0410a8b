/*
 * Gives the workstation's values and the user's folders behind one set of plain functions, with
 * the Windows helpers or the Linux ones chosen at compile time. Each value function forwards to
 * its platform helper and turns the text into a QString. Each folder function passes a base path
 * through KlasorHazirla, which joins, cleans and creates it. The settings folder takes
 * VLM_AYAR_KLASORU first. The identity comes from BilgisayarIdOlustur, given the raw disk serial
 * and the adapter address as its two sources.
 */
#include "istasyon.h"

#include <QDir>

#include "kurallar.h"

#ifdef _WIN32
#include "istasyon_win.h"
#else
#include <QStandardPaths>

#include "istasyon_linux.h"
#endif

namespace vlm {

namespace {
// VLM_AYAR_KLASORU names a settings folder of its own: tests and
// benchmarks point it at a temporary one, so that no run touches the
// settings of the user at the keyboard.
QString AyarKlasoruYerine() {
  // Trimmed, so a variable that holds only blanks counts as unset. Separators become "/" like
  // every other folder here.
  return QDir::fromNativeSeparators(qEnvironmentVariable("VLM_AYAR_KLASORU").trimmed());
}
}  // namespace

#ifdef _WIN32

QString BilgisayarAdiVer() {
  return QString::fromStdWString(win::BilgisayarAdi());
}
QString KullaniciAdiVer() {
  return QString::fromStdWString(win::KullaniciAdi());
}
QString IcIpVer() {
  return QString::fromStdString(win::IcIp());
}
QString MacAdresiVer() {
  return QString::fromStdString(win::MacAdresi());
}

static std::string DiskSeriNoHam() {
  return win::DiskSeriNo();
}

static QString BilinenKlasor(win::BilinenKlasor klasor) {
  return QDir::fromNativeSeparators(QString::fromStdWString(win::KlasorYolu(klasor)));
}
QString AyarKlasoru() {
  // An override is used as given: no "vadava" is added, though the folder is still created when
  // missing.
  if (const QString yerine = AyarKlasoruYerine(); !yerine.isEmpty()) return KlasorHazirla(yerine);
  return KlasorHazirla(BilinenKlasor(win::BilinenKlasor::DolasanUygulamaVerisi),
                       QStringLiteral("vadava"));
}
QString YerelVeriKlasoru() {
  return KlasorHazirla(BilinenKlasor(win::BilinenKlasor::YerelUygulamaVerisi));
}
QString BelgelerKlasoru() {
  return KlasorHazirla(BilinenKlasor(win::BilinenKlasor::Belgeler));
}

#else

QString BilgisayarAdiVer() {
  return lnx::BilgisayarAdi();
}
QString KullaniciAdiVer() {
  return lnx::KullaniciAdi();
}
QString IcIpVer() {
  return lnx::IcIp();
}
QString MacAdresiVer() {
  return lnx::MacAdresi();
}

static std::string DiskSeriNoHam() {
  return lnx::DiskSeriNo().toStdString();
}

QString AyarKlasoru() {
  // An override is used as given: no "vadava" is added, though the folder is still created when
  // missing.
  if (const QString yerine = AyarKlasoruYerine(); !yerine.isEmpty()) return KlasorHazirla(yerine);
  return KlasorHazirla(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                       QStringLiteral("vadava"));
}
QString YerelVeriKlasoru() {
  return KlasorHazirla(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}
QString BelgelerKlasoru() {
  return KlasorHazirla(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

#endif

QString DiskSeriNoVer() {
  try {
    // The raw serial helper may throw. Any exception becomes the empty text here, so this function
    // never raises.
    return QString::fromStdString(DiskSeriNoHam());
  } catch (...) {
    return {};
  }
}

QString BilgisayarIdVer() {
  return QString::fromStdString(
      BilgisayarIdOlustur(DiskSeriNoHam, [] { return MacAdresiVer().toStdString(); }));
}

QString KlasorHazirla(const QString& taban, const QString& alt) {
  if (taban.isEmpty()) return {};
  // cleanPath removes doubled and trailing separators, so "C:/x/" with "vadava" gives
  // "C:/x/vadava" rather than "C:/x//vadava".
  QString yol = QDir::cleanPath(alt.isEmpty() ? taban : taban + QLatin1Char('/') + alt);
  // The result of mkpath is not checked. It is true as well when the folder already exists.
  QDir().mkpath(yol);
  return yol;
}

}  // namespace vlm
