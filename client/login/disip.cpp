#include "disip.h"

#include "seams.h"
#include "yapilandirma.h"

#include <httplib.h>
#include <QUrl>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace vlm {

namespace {
// An echo answer is a few bytes; anything longer is not one.
constexpr std::size_t kEnCokYanit = 256;
}  // namespace

std::optional<QString> DisIpDene(const QString& adres, QString* hata) {
  const QUrl url(adres);
  if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
    if (hata) *hata = QStringLiteral("Geçersiz adres: ") + adres;
    return std::nullopt;
  }
  httplib::Client istemci(url.host().toStdString(), url.port(80));
  // Over IPv6 the service would answer the IPv6 address, which is not the
  // one the distributor's network is recognised by.
  istemci.set_address_family(AF_INET);
  istemci.set_connection_timeout(15, 0);
  istemci.set_read_timeout(1, 500000);
  istemci.set_follow_location(true);
  std::string govde;
  bool cokUzun = false;
  QString yol = url.path(QUrl::FullyEncoded);
  if (yol.isEmpty()) yol = QStringLiteral("/");
  if (url.hasQuery()) yol += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
  int durum = 0;
  const auto sonuc = istemci.Get(
      yol.toStdString(),
      [&](const httplib::Response& yanit) {
        durum = yanit.status;
        return true;
      },
      [&](const char* veri, std::size_t n) {
        govde.append(veri, n);
        cokUzun = govde.size() > kEnCokYanit;
        return !cokUzun;
      });
  // A successful answer, cut short only because it was too long to be one.
  if (cokUzun && durum >= 200 && durum < 300) return QString();
  if (cokUzun) {
    if (hata) *hata = QStringLiteral("HTTP %1").arg(durum);
    return std::nullopt;
  }
  if (!sonuc) {
    if (hata) *hata = QString::fromStdString(httplib::to_string(sonuc.error()));
    return std::nullopt;
  }
  if (sonuc->status < 200 || sonuc->status >= 300) {
    if (hata) *hata = QStringLiteral("HTTP %1").arg(sonuc->status);
    return std::nullopt;
  }
  return QString::fromUtf8(govde.data(), qsizetype(govde.size())).trimmed();
}

QString DisIpVer(const std::atomic<bool>* iptal) {
  for (;;) {
    if (iptal && *iptal) return QString();
    if (const auto ip = DisIpDene(IpEchoAdresi())) return *ip;
    Bekle(1000);
  }
}

}  // namespace vlm
