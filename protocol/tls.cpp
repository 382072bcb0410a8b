/*
 * Runs NetSocket's traffic through OpenSSL TLS. Each session reads and writes the socket through a
 * custom BIO that sends with kGonderBayraklari and keeps the last system error. The NetSocket
 * methods turn that error into a message when OpenSSL reports SSL_ERROR_SYSCALL. TlsBaglami owns
 * an SSL_CTX: sunucu builds one from a PEM certificate chain and key. istemci builds and caches
 * one that either trusts the system store and checks the host, or holds a pinned certificate
 * compared after the handshake. tlsBaslat and tlsKabul run the handshake against a deadline and
 * store the session in ssl_ only on success. tlsGonder and tlsOku then move bytes in chunks of at
 * most 1 MiB, and tlsKapat ends and frees the session.
 */
#include "tls.h"

#include <QDeadlineTimer>
#include <QFile>
#include <map>
#include <mutex>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "error.h"
#include "message.h"
#include "netsocket.h"
#include "netsocket_p.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#include <cerrno>
#endif

namespace vlm {

namespace {

#ifdef _WIN32
using Yerel = SOCKET;
constexpr int kGonderBayraklari = 0;
#else
using Yerel = int;
constexpr int kGonderBayraklari = MSG_NOSIGNAL;  // a gone peer is an error, not a signal
#endif

// ---------------------------------------------------------------------------
// The socket under TLS: OpenSSL's own socket BIO writes without
// MSG_NOSIGNAL, so a peer that has gone would end the process with SIGPIPE.
// This one sends and receives as the plain socket does and remembers the
// system's error for the caller.

struct SoketDurumu {
  // Kept as std::intptr_t so that both SOCKET and int fit; it is cast back to Yerel on each call.
  std::intptr_t soket;
  // The system error of this BIO's last send or recv, reset to 0 on every call; bioHatasi reads it
  // after SSL_ERROR_SYSCALL.
  int hata = 0;
};

int bioYaz(BIO* b, const char* veri, int n) {
  auto* d = static_cast<SoketDurumu*>(BIO_get_data(b));
  // Flags are cleared first so that a retry flag from an earlier would-block call cannot hide a
  // later real error.
  BIO_clear_retry_flags(b);
  d->hata = 0;
  const auto r = ::send(static_cast<Yerel>(d->soket), veri, n, kGonderBayraklari);
  if (r >= 0) return int(r);
  d->hata = detail::sonSistemHatasi();
  // When detail::bekletirMi accepts the error, the retry flag makes SSL_get_error report
  // SSL_ERROR_WANT_WRITE, and the callers wait and retry. Any other error stays in hata.
  if (detail::bekletirMi(d->hata)) BIO_set_retry_write(b);
  return -1;
}

int bioOku(BIO* b, char* veri, int n) {
  auto* d = static_cast<SoketDurumu*>(BIO_get_data(b));
  BIO_clear_retry_flags(b);
  d->hata = 0;
  const auto r = ::recv(static_cast<Yerel>(d->soket), veri, n, 0);
  // A result of 0, a close by the peer, is passed on as end of input.
  if (r >= 0) return int(r);
  d->hata = detail::sonSistemHatasi();
  if (detail::bekletirMi(d->hata)) BIO_set_retry_read(b);
  return -1;
}

// Nothing is buffered here, so a flush succeeds at once; every other control request answers 0.
long bioDenetim(BIO*, int komut, long, void*) {
  return komut == BIO_CTRL_FLUSH ? 1 : 0;
}

int bioYoket(BIO* b) {
  // Frees only the state made in oturumAc; the socket itself stays open and belongs to NetSocket.
  delete static_cast<SoketDurumu*>(BIO_get_data(b));
  BIO_set_data(b, nullptr);
  return 1;
}

BIO_METHOD* soketYontemi() {
  // Built once under static initialization and shared by every session. It is never freed, and
  // BIO_get_new_index gives it a type of its own.
  static BIO_METHOD* const yontem = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "vlm-soket");
    BIO_meth_set_write(m, bioYaz);
    BIO_meth_set_read(m, bioOku);
    BIO_meth_set_ctrl(m, bioDenetim);
    BIO_meth_set_destroy(m, bioYoket);
    return m;
  }();
  return yontem;
}

// A TLS session over the socket, or nullptr when OpenSSL has no memory.
SSL* oturumAc(const TlsBaglami& baglam, std::intptr_t soket) {
  SSL* ssl = SSL_new(baglam.ctx());
  if (!ssl) return nullptr;
  BIO* bio = BIO_new(soketYontemi());
  if (!bio) {
    SSL_free(ssl);
    return nullptr;
  }
  BIO_set_data(bio, new SoketDurumu{soket});
  BIO_set_init(bio, 1);
  // The same BIO serves for reading and writing, and SSL_free releases it; through bioYoket this
  // also frees the SoketDurumu.
  SSL_set_bio(ssl, bio, bio);
  return ssl;
}

int bioHatasi(SSL* ssl) {
  const auto* d = static_cast<const SoketDurumu*>(BIO_get_data(SSL_get_rbio(ssl)));
  return d ? d->hata : 0;
}

// The last OpenSSL error of this thread, as OpenSSL words it.
QString opensslMetni() {
  unsigned long son = 0;
  while (const unsigned long e = ERR_get_error()) son = e;
  if (!son) return {};
  const char* neden = ERR_reason_error_string(son);
  return neden ? QString::fromUtf8(neden) : QStringLiteral("OpenSSL hatası %1").arg(son);
}

// Why the certificate was not accepted, in the user's words.
QString dogrulamaMetni(long sonuc, const QString& host) {
  switch (sonuc) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      return QStringLiteral("kendinden imzalı, güvenilmeyen sertifika");
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return QStringLiteral("sertifikayı veren kuruluş tanınmıyor");
    case X509_V_ERR_CERT_HAS_EXPIRED: return QStringLiteral("sertifikanın süresi dolmuş");
    case X509_V_ERR_CERT_NOT_YET_VALID: return QStringLiteral("sertifika henüz geçerli değil");
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return QStringLiteral("sertifika \"%1\" için verilmemiş").arg(host);
    default: return QString::fromUtf8(X509_verify_cert_error_string(sonuc));
  }
}

QByteArray dosyaOku(const QString& ad, QString* hata) {
  QFile f(ad);
  // hata is written only on failure, so callers must pass an empty string. sunucu reuses one
  // string for both files because a failure throws before the second read.
  if (!f.open(QIODevice::ReadOnly)) {
    *hata = f.errorString();
    return {};
  }
  return f.readAll();
}

// The certificates of a PEM text, in order; the caller frees them.
std::vector<X509*> sertifikalar(const QByteArray& pem) {
  std::vector<X509*> r;
  BIO* b = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  while (X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr)) r.push_back(x);
  BIO_free(b);
  ERR_clear_error();  // the end of the text reads as an error
  return r;
}

void ortakAyarlar(SSL_CTX* ctx) {
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  // A peer that closes without TLS's farewell reads as a close: the frames
  // carry their own lengths, so nothing can be cut off unnoticed.
  SSL_CTX_set_options(ctx, SSL_OP_IGNORE_UNEXPECTED_EOF);
  // Partial writes let SSL_write return after part of a chunk, and tlsGonder advances by what was
  // written. The moving-buffer mode lets a write retried after WANT_WRITE pass a different buffer
  // address.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
}

}  // namespace

// ---------------------------------------------------------------------------
// TlsBaglami

TlsBaglami::~TlsBaglami() {
  // Either pointer may still be null when sunucu or istemci threw partway through.
  if (sabit_) X509_free(sabit_);
  if (ctx_) SSL_CTX_free(ctx_);
}

std::shared_ptr<const TlsBaglami> TlsBaglami::sunucu(const QString& sertifikaDosyasi,
                                                     const QString& anahtarDosyasi) {
  std::shared_ptr<TlsBaglami> b(new TlsBaglami);
  b->sunucu_ = true;
  // Cleared first so that opensslMetni reports this failure, not an older one.
  ERR_clear_error();
  b->ctx_ = SSL_CTX_new(TLS_server_method());
  if (!b->ctx_) throw Error(QStringLiteral("TLS kurulamadı: %1").arg(opensslMetni()));
  ortakAyarlar(b->ctx_);

  QString hata;
  const QByteArray sertifika = dosyaOku(sertifikaDosyasi, &hata);
  if (!hata.isEmpty())
    throw Error(QStringLiteral("TLS sertifikası okunamadı: %1 (%2)").arg(sertifikaDosyasi, hata));
  std::vector<X509*> zincir = sertifikalar(sertifika);
  if (zincir.empty())
    throw Error(QStringLiteral("TLS sertifikası okunamadı: %1 (PEM biçiminde sertifika yok)")
                    .arg(sertifikaDosyasi));
  const int kullanildi = SSL_CTX_use_certificate(b->ctx_, zincir.front());
  // SSL_CTX_use_certificate takes its own reference, so the local one is freed whether or not it
  // succeeded.
  X509_free(zincir.front());
  bool zincirTamam = true;
  // Every certificate after the first is either handed to the context or freed, even after one
  // fails.
  for (size_t i = 1; i < zincir.size(); ++i)
    if (!SSL_CTX_add0_chain_cert(b->ctx_, zincir[i])) {  // takes it on success
      X509_free(zincir[i]);
      zincirTamam = false;
    }
  if (kullanildi != 1 || !zincirTamam)
    throw Error(QStringLiteral("TLS sertifikası kullanılamıyor: %1 (%2)")
                    .arg(sertifikaDosyasi, opensslMetni()));

  const QByteArray anahtar = dosyaOku(anahtarDosyasi, &hata);
  if (!hata.isEmpty())
    throw Error(QStringLiteral("TLS anahtarı okunamadı: %1 (%2)").arg(anahtarDosyasi, hata));
  BIO* bio = BIO_new_mem_buf(anahtar.constData(), int(anahtar.size()));
  EVP_PKEY* pkey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!pkey)
    throw Error(QStringLiteral("TLS anahtarı okunamadı: %1 (PEM biçiminde, şifresiz özel anahtar "
                               "bekleniyor: %2)")
                    .arg(anahtarDosyasi, opensslMetni()));
  const int anahtarKullanildi = SSL_CTX_use_PrivateKey(b->ctx_, pkey);
  // The context holds its own reference to the key, so the local one is freed. check_private_key
  // then tests that the key matches the certificate.
  EVP_PKEY_free(pkey);
  if (anahtarKullanildi != 1 || SSL_CTX_check_private_key(b->ctx_) != 1) {
    ERR_clear_error();
    throw Error(QStringLiteral("TLS anahtarı sertifikayla eşleşmiyor: %1, %2")
                    .arg(anahtarDosyasi, sertifikaDosyasi));
  }
  return b;
}

std::shared_ptr<const TlsBaglami> TlsBaglami::istemci(const QString& sabitSertifika) {
  // One context per pinned file; the system's store by where OpenSSL is
  // told to find it.
  const QString anahtar = sabitSertifika.isEmpty()
                              ? QStringLiteral("\x01") + qEnvironmentVariable("SSL_CERT_FILE") +
                                    QLatin1Char('\x01') + qEnvironmentVariable("SSL_CERT_DIR")
                              : sabitSertifika;
  // The whole build runs under the lock, so concurrent callers with one key share a single
  // context. A build that throws is not cached, and the next call tries again.
  static std::mutex kilit;
  static std::map<QString, std::shared_ptr<const TlsBaglami>> saklanan;
  std::lock_guard k(kilit);
  if (const auto it = saklanan.find(anahtar); it != saklanan.end()) return it->second;

  std::shared_ptr<TlsBaglami> b(new TlsBaglami);
  ERR_clear_error();
  b->ctx_ = SSL_CTX_new(TLS_client_method());
  if (!b->ctx_) throw Error(QStringLiteral("TLS kurulamadı: %1").arg(opensslMetni()));
  ortakAyarlar(b->ctx_);
  if (sabitSertifika.isEmpty()) {
    // Loads OpenSSL's default store, which honours SSL_CERT_FILE and SSL_CERT_DIR; this is why
    // those variables form the cache key.
    SSL_CTX_set_default_verify_paths(b->ctx_);
    ERR_clear_error();  // a missing default folder is no error of ours
    // A chain that fails verification fails the handshake; the host is set per session in
    // tlsBaslat.
    SSL_CTX_set_verify(b->ctx_, SSL_VERIFY_PEER, nullptr);
  } else {
    QString hata;
    const QByteArray pem = dosyaOku(sabitSertifika, &hata);
    if (!hata.isEmpty())
      throw Error(QStringLiteral("sabitlenen sertifika dosyası okunamadı: %1 (%2)")
                      .arg(sabitSertifika, hata));
    std::vector<X509*> liste = sertifikalar(pem);
    if (liste.empty())
      throw Error(QStringLiteral("sabitlenen sertifika dosyasında PEM biçiminde sertifika yok: %1")
                      .arg(sabitSertifika));
    // Only the first certificate is kept as the pin, and the destructor frees it.
    b->sabit_ = liste.front();
    for (size_t i = 1; i < liste.size(); ++i) X509_free(liste[i]);
    // The chain is not judged: the server's certificate is compared with
    // the pinned one once the handshake is done, before anything is sent.
    SSL_CTX_set_verify(b->ctx_, SSL_VERIFY_NONE, nullptr);
  }
  saklanan[anahtar] = b;
  return b;
}

// ---------------------------------------------------------------------------
// NetSocket over TLS

void NetSocket::tlsKapat() {
  if (!ssl_) return;
  // The farewell goes out if the socket takes it at once; no waiting.
  if (!SSL_in_init(ssl_)) {
    ERR_clear_error();
    SSL_shutdown(ssl_);
  }
  ERR_clear_error();
  SSL_free(ssl_);
  ssl_ = nullptr;
}

void NetSocket::tlsBaslat(const TlsBaglami& baglam, const QString& host, int timeoutMs) {
  // Records the error's type and text in sonHata_ and sonHataMetni_, then throws; sahip then frees
  // the session.
  const auto basarisiz = [this](AgHatasi tur, const QString& neden) {
    sonHata_ = tur;
    sonHataMetni_ = neden;
    throw Error(neden);
  };
  if (handle_ == kInvalid)
    basarisiz(AgHatasi::Tls, QStringLiteral("TLS bağlantısı kurulamadı (bağlantı yok)"));
  SSL* ssl = oturumAc(baglam, handle_);
  if (!ssl) basarisiz(AgHatasi::Tls, QStringLiteral("TLS bağlantısı kurulamadı (bellek yetersiz)"));
  std::unique_ptr<SSL, decltype(&SSL_free)> sahip(ssl, &SSL_free);

  if (!baglam.sabit()) {
    // The certificate must be issued for what was dialled: an address or a name.
    X509_VERIFY_PARAM* p = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(p, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const QByteArray ad = host.toUtf8();
    // A numeric address is matched against the certificate's IP entries, with no SNI, which
    // carries names only. Any other text is checked as a host name and sent as SNI.
    if (X509_VERIFY_PARAM_set1_ip_asc(p, ad.constData()) != 1) {
      X509_VERIFY_PARAM_set1_host(p, ad.constData(), size_t(ad.size()));
      SSL_set_tlsext_host_name(ssl, ad.constData());
    }
  }

  detail::engelsizYap(handle_, true);
  // A negative timeoutMs means no deadline; one deadline covers the whole handshake.
  const QDeadlineTimer sure(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
  const QString tlsYok = QStringLiteral("; sunucuda TLS açık olmayabilir");
  for (;;) {
    // Cleared on each round so that opensslMetni describes only this attempt.
    ERR_clear_error();
    const int r = SSL_connect(ssl);
    if (r == 1) break;
    const int hata = SSL_get_error(ssl, r);
    if (hata == SSL_ERROR_WANT_READ || hata == SSL_ERROR_WANT_WRITE) {
      // Waits for the socket to become writable on WANT_WRITE and readable on WANT_READ.
      if (!detail::soketBekle(handle_, hata == SSL_ERROR_WANT_WRITE, sure))
        basarisiz(AgHatasi::ZamanAsimi, QStringLiteral("TLS bağlantısı kurulamadı (%1)")
                                            .arg(AgHatasiMetni(AgHatasi::ZamanAsimi)));
      continue;
    }
    // The verification result is checked first, so a rejected certificate is reported with its
    // reason rather than as a generic failure; this check is skipped when a pin is set.
    const long dogrulama = SSL_get_verify_result(ssl);
    const QString openssl = opensslMetni();
    if (!baglam.sabit() && dogrulama != X509_V_OK)
      basarisiz(AgHatasi::Tls, QStringLiteral("sunucunun sertifikası doğrulanamadı (%1)")
                                   .arg(dogrulamaMetni(dogrulama, host)));
    if (hata == SSL_ERROR_SYSCALL && bioHatasi(ssl) != 0) {
      const int e = bioHatasi(ssl);
      basarisiz(AgHatasi::Tls,
                QStringLiteral("TLS bağlantısı kurulamadı (%1)%2")
                    .arg(AgHatasiMetni(AgHatasiTuru(e), detail::sistemHataMetni(e)), tlsYok));
    }
    // A close with no recorded system error, a TLS close, or an error OpenSSL left unexplained all
    // get the closed-connection text.
    if (hata == SSL_ERROR_SYSCALL || hata == SSL_ERROR_ZERO_RETURN || openssl.isEmpty())
      basarisiz(AgHatasi::Tls, QStringLiteral("TLS bağlantısı kurulamadı (%1)%2")
                                   .arg(AgHatasiMetni(AgHatasi::Kapatildi), tlsYok));
    basarisiz(AgHatasi::Tls,
              QStringLiteral("TLS bağlantısı kurulamadı (%1)%2").arg(openssl, tlsYok));
  }

  if (baglam.sabit()) {
    // The session keeps its own reference to the peer certificate, and the copy taken here is
    // freed. X509_cmp compares only the server's leaf certificate with the pin.
    X509* karsi = SSL_get1_peer_certificate(ssl);
    const bool ayni = karsi && X509_cmp(karsi, baglam.sabit()) == 0;
    if (karsi) X509_free(karsi);
    if (!ayni) {
      // Marked quiet so that freeing the session sends no close alert.
      SSL_set_quiet_shutdown(ssl, 1);
      basarisiz(AgHatasi::Tls,
                QStringLiteral("sunucunun sertifikası doğrulanamadı (sabitlenen sertifika değil)"));
    }
  }
  // ssl_ is set only after every check passes; after any throw it keeps its earlier value.
  ssl_ = sahip.release();
}

bool NetSocket::tlsKabul(const TlsBaglami& baglam, int timeoutMs) {
  if (handle_ == kInvalid || !baglam.sunucuMu()) return false;
  const QDeadlineTimer sure(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
  // Remaining milliseconds as an int, -1 when there is no deadline, capped at 1 << 30:
  // 5,000,000,000 ms left gives 1073741824.
  const auto kalan = [&sure] {
    const qint64 ms = sure.remainingTime();
    return ms < 0 ? -1 : int(qMin<qint64>(ms, 1 << 30));
  };

  // A TLS client begins with a handshake record (22); a plain one with a
  // frame's length. The plain one reads why it is turned away.
  if (!detail::soketBekle(handle_, false, sure)) return false;
  unsigned char ilk = 0;
  // MSG_PEEK leaves the byte on the socket for the handshake or recvFrame. A result other than 1
  // covers both a close and an error.
  if (::recv(static_cast<Yerel>(handle_), reinterpret_cast<char*>(&ilk), 1, MSG_PEEK) != 1)
    return false;
  if (ilk != 22) {
    try {
      // Its hello is taken first, so the close that follows is an orderly one.
      QByteArray merhaba;
      // The hello may be at most 65536 bytes, and any failure while turning the client away is
      // swallowed; the result is false either way.
      recvFrame(*this, merhaba, 65536, kalan(), kalan());
      sendFrame(*this, encodeError(QString::fromUtf8(kTlsGerekliMetni)), kalan());
    } catch (const std::exception&) {
    }
    return false;
  }

  SSL* ssl = oturumAc(baglam, handle_);
  if (!ssl) return false;
  std::unique_ptr<SSL, decltype(&SSL_free)> sahip(ssl, &SSL_free);
  detail::engelsizYap(handle_, true);
  for (;;) {
    ERR_clear_error();
    const int r = SSL_accept(ssl);
    if (r == 1) break;
    const int hata = SSL_get_error(ssl, r);
    // Any error other than WANT_READ or WANT_WRITE, or a wait that times out, ends the accept. The
    // errors are cleared so they do not show up in later error reads on this thread.
    if ((hata != SSL_ERROR_WANT_READ && hata != SSL_ERROR_WANT_WRITE) ||
        !detail::soketBekle(handle_, hata == SSL_ERROR_WANT_WRITE, sure)) {
      ERR_clear_error();
      return false;
    }
  }
  ssl_ = sahip.release();
  return true;
}

void NetSocket::tlsGonder(const char* data, qsizetype size, int timeoutMs) {
  while (size > 0) {
    // sure is made anew after each write that makes progress, so timeoutMs bounds each stall, not
    // the whole send.
    const QDeadlineTimer sure(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // SSL_write takes an int, so each call gets at most 1 << 20 = 1048576 bytes.
    const int parca = int(qMin<qsizetype>(size, 1 << 20));
    for (;;) {
      ERR_clear_error();
      const int n = SSL_write(ssl_, data, parca);
      if (n > 0) {
        data += n;
        size -= n;
        break;
      }
      const int hata = SSL_get_error(ssl_, n);
      if (hata == SSL_ERROR_WANT_READ || hata == SSL_ERROR_WANT_WRITE) {
        if (!detail::soketBekle(handle_, hata == SSL_ERROR_WANT_WRITE, sure))
          hataVer(AgHatasi::ZamanAsimi, {}, QStringLiteral("Write timed out"));
        continue;
      }
      // Made quiet before reporting, so that tlsKapat sends no close alert over a broken
      // connection.
      SSL_set_quiet_shutdown(ssl_, 1);
      const int e = bioHatasi(ssl_);
      // The cases are tried in this order: a system error the BIO recorded, then a clean or
      // unexplained close, then OpenSSL's own reason.
      if (hata == SSL_ERROR_SYSCALL && e != 0)
        hataVer(AgHatasiTuru(e), detail::sistemHataMetni(e),
                QStringLiteral("Connection lost: %1").arg(detail::sistemHataMetni(e)));
      if (hata == SSL_ERROR_ZERO_RETURN || hata == SSL_ERROR_SYSCALL)
        hataVer(AgHatasi::Kesildi, {}, QStringLiteral("Connection lost"));
      const QString neden = opensslMetni();
      hataVer(AgHatasi::Tls, QStringLiteral("TLS hatası (%1)").arg(neden),
              QStringLiteral("Connection lost: TLS error (%1)").arg(neden));
    }
  }
}

void NetSocket::tlsOku(char* data, qsizetype size, int timeoutMs, bool* closedAtStart) {
  qsizetype got = 0;
  while (got < size) {
    const QDeadlineTimer sure(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // The call reads exactly size bytes; as in tlsGonder, the deadline restarts after each read
    // that yields data.
    const int parca = int(qMin<qsizetype>(size - got, 1 << 20));
    for (;;) {
      ERR_clear_error();
      const int n = SSL_read(ssl_, data + got, parca);
      if (n > 0) {
        got += n;
        break;
      }
      const int hata = SSL_get_error(ssl_, n);
      if (hata == SSL_ERROR_WANT_READ || hata == SSL_ERROR_WANT_WRITE) {
        if (!detail::soketBekle(handle_, hata == SSL_ERROR_WANT_WRITE, sure))
          hataVer(AgHatasi::ZamanAsimi, {}, QStringLiteral("Read timed out"));
        continue;
      }
      const int e = bioHatasi(ssl_);
      // SSL_ERROR_ZERO_RETURN, or SYSCALL with no system error, counts as an orderly close.
      // closedAtStart is set only when that close comes before any byte of this call, which tells
      // a close between reads from one mid-read.
      if (hata == SSL_ERROR_ZERO_RETURN || (hata == SSL_ERROR_SYSCALL && e == 0)) {
        if (got == 0 && closedAtStart) *closedAtStart = true;
        hataVer(AgHatasi::Kapatildi, {}, QStringLiteral("Connection closed by the server"));
      }
      SSL_set_quiet_shutdown(ssl_, 1);
      if (hata == SSL_ERROR_SYSCALL)
        hataVer(AgHatasiTuru(e), detail::sistemHataMetni(e),
                QStringLiteral("Connection lost: %1").arg(detail::sistemHataMetni(e)));
      const QString neden = opensslMetni();
      hataVer(AgHatasi::Tls, QStringLiteral("TLS hatası (%1)").arg(neden),
              QStringLiteral("Connection lost: TLS error (%1)").arg(neden));
    }
  }
}

}  // namespace vlm
