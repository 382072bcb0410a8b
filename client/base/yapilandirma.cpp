/*
 * Reads each configuration value from its environment variable and falls back to the build's
 * default; a few values are then cleaned or derived from others.
 */
#include "yapilandirma.h"

#include <QUrl>

namespace vlm {

namespace {
// An unset and a set-but-empty variable both give the default here.
QString deger(const char* ad, const char* varsayilan) {
  const QByteArray env = qgetenv(ad);
  return env.isEmpty() ? QString::fromUtf8(varsayilan) : QString::fromUtf8(env);
}
}  // namespace

QString SunucuHost() {
  return deger("VLM_SUNUCU_HOST", VLM_DEFAULT_SUNUCU_HOST);
}
QString YerelSunucu() {
  return deger("VLM_YEREL_SUNUCU", VLM_DEFAULT_YEREL_SUNUCU);
}
QString WebHost() {
  // qEnvironmentVariable keeps a set-but-empty variable empty; an empty result, from the variable
  // or the default, falls back to the server host.
  const QString h = qEnvironmentVariable("VLM_WEB_HOST", QStringLiteral(VLM_DEFAULT_WEB_HOST));
  return h.isEmpty() ? SunucuHost() : h;
}
QString YerelWebHost() {
  const QString h =
      qEnvironmentVariable("VLM_YEREL_WEB_HOST", QStringLiteral(VLM_DEFAULT_YEREL_WEB_HOST));
  return h.isEmpty() ? YerelSunucu() : h;
}
QString FirmaDisIp() {
  return deger("VLM_FIRMA_DIS_IP", VLM_DEFAULT_FIRMA_DIS_IP);
}
QString IpEchoAdresi() {
  return deger("VLM_IPECHO_URL", VLM_DEFAULT_IPECHO_URL);
}
QString WebSitesiAdresi() {
  return deger("VLM_WEB_ADRESI", VLM_DEFAULT_WEB_ADRESI);
}
QString IletisimMetni() {
  // "Adres|Tel" becomes two lines.
  return deger("VLM_ILETISIM", VLM_DEFAULT_ILETISIM).replace(QLatin1Char('|'), QLatin1Char('\n'));
}
QString KurulumAdresi() {
  return deger("VLM_KURULUM_URL", VLM_DEFAULT_KURULUM_URL);
}
bool TlsAcik() {
  return deger("VLM_TLS", VLM_DEFAULT_TLS).trimmed() == QLatin1String("1");
}
QString TlsSertifikasi() {
  // A set-but-empty variable stays empty here, which selects the system trust store.
  return qEnvironmentVariable("VLM_TLS_SERTIFIKA", QStringLiteral(VLM_DEFAULT_TLS_SERTIFIKA));
}
int SunucuPortu() {
  bool ok = false;
  const int p = deger("VLM_SUNUCU_PORT", VLM_DEFAULT_SUNUCU_PORT).toInt(&ok);
  // A non-number, 0, a negative value or anything from 65536 up gives 9090; "8080" gives 8080.
  return ok && p > 0 && p < 65536 ? p : 9090;
}

QString AdresinHostu(const QString& adres) {
  const QUrl url = QUrl::fromUserInput(adres);
  return url.host().isEmpty() ? adres : url.host();
}

}  // namespace vlm
