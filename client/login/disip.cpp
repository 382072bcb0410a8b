#include "disip.h"

#include "seams.h"
#include "yapilandirma.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <QFile>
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

// The trust of an https echo: the system's store and, when the client's TLS
// setting pins the server's certificate, that certificate as well.
X509_STORE* GuvenDeposu() {
  X509_STORE* depo = X509_STORE_new();
  X509_STORE_set_default_paths(depo);
  QFile f(TlsSertifikasi().trimmed());
  if (!f.fileName().isEmpty() && f.open(QIODevice::ReadOnly)) {
    const QByteArray pem = f.readAll();
    BIO* b = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(depo, x);
      X509_free(x);
    }
    BIO_free(b);
  }
  return depo;
}
}  // namespace

std::optional<QString> DisIpDene(const QString& adres, QString* hata) {
  const QUrl url(adres);
  const bool https = url.scheme() == QLatin1String("https");
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && !https) || url.host().isEmpty()) {
    if (hata) *hata = QStringLiteral("Geçersiz adres: ") + adres;
    return std::nullopt;
  }
  httplib::Client istemci(
      (https ? QStringLiteral("https://") : QStringLiteral("http://")).toStdString() +
      url.host(QUrl::FullyEncoded).toStdString() + ':' +
      std::to_string(url.port(https ? 443 : 80)));
  if (https) {
    istemci.enable_server_certificate_verification(true);
    istemci.set_ca_cert_store(GuvenDeposu());  // the client takes it over
  }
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
