// TLS between the client's connection and the server on loopback: what the
// client trusts (a pinned certificate, the system's store with the host
// name), what the user reads when it refuses and that no call reached the
// server then; a plain side against a TLS side, both ways; handshakes that
// stall or bring garbage cost the server one connection for at most its
// read timeout and hold up nobody else.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <span>

#include <openssl/bio.h>
#include <openssl/ssl.h>

#include "connection.h"
#include "error.h"
#include "message.h"
#include "netsocket.h"
#include "rpcserver.h"
#include "tls.h"
#include "tlsayari.h"
#include "tlssertifika.h"

using namespace vlm;
using vlm::test::SertifikaYap;
using vlm::test::TlsDosyalari;

namespace {

const ParamSpec kParam[] = {{"x", ValueKind::Int32}};
const OperationSpec kArtir{"Artir", std::span<const ParamSpec>(kParam, 1), true, ValueKind::Int32};

// A server with one operation that counts its calls and answers x + 1.
struct Sunucu {
  RpcServer rpc;
  std::atomic<int> cagri{0};
  Sunucu(std::shared_ptr<const TlsBaglami> tls, int okumaSuresi) {
    rpc.registerOperation(kArtir, [this](Call& c) {
      ++cagri;
      c.setResult(c.int32(0) + 1);
    });
    rpc.setTls(std::move(tls));
    rpc.setReadTimeout(okumaSuresi);
    rpc.listen(QStringLiteral("127.0.0.1"), 0);
  }
};

std::unique_ptr<Connection> baglanti(const QString& host, quint16 port, bool tls,
                                     const QString& sabit = {}) {
  auto c = std::make_unique<Connection>();
  c->setHostName(host);
  c->setPort(port);
  c->setReadTimeout(30000);
  c->setParam(QLatin1String(Connection::kTls), tls ? QStringLiteral("1") : QStringLiteral("0"));
  c->setParam(QLatin1String(Connection::kTlsSertifikasi), sabit);
  return c;
}

// Opens a clone (as every caller of the program does) and calls Artir(x):
// the answer, or the error's text.
std::variant<int, QString> cagir(const Connection& asil, int x) {
  const auto c = asil.clone();
  try {
    c->open();
    const Reply r = c->execute({QStringLiteral("TServerMethods1.Artir"), {Value::int32(x)}});
    if (r.failed) return r.error;
    return r.params.at(0).second.toInt32();
  } catch (const Error& e) {
    return e.message();
  }
}

QString metin(const std::variant<int, QString>& v) {
  return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
}

// The first flight of a real TLS client: its ClientHello, made in memory.
QByteArray istemciMerhabasi() {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(ctx);
  BIO* gelen = BIO_new(BIO_s_mem());
  BIO* giden = BIO_new(BIO_s_mem());
  SSL_set_bio(ssl, gelen, giden);
  SSL_connect(ssl);  // wants to read the server's answer
  char* p = nullptr;
  const long n = BIO_get_mem_data(giden, &p);
  QByteArray r(p, int(n));
  SSL_free(ssl);
  SSL_CTX_free(ctx);
  return r;
}

// Reads and drops what comes until the peer closes; false when it has not
// closed within the time.
bool kapanirMi(NetSocket& s, int ms) {
  QElapsedTimer t;
  t.start();
  char tampon[4096];
  while (t.elapsed() < ms) {
    try {
      s.recvExact(tampon, 1, int(ms - t.elapsed()));
    } catch (const Error&) {
      return s.sonHata() == AgHatasi::Kapatildi || s.sonHata() == AgHatasi::Kesildi;
    }
  }
  return false;
}

class Tls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir;
    bos = new QTemporaryDir;  // the system store's folder: nothing in it
    sunucu = new TlsDosyalari(
        SertifikaYap(dir->path(), QStringLiteral("sunucu"), "DNS:localhost,IP:127.0.0.1"));
    baska = new TlsDosyalari(
        SertifikaYap(dir->path(), QStringLiteral("baska"), "DNS:localhost,IP:127.0.0.1"));
    adsiz =
        new TlsDosyalari(SertifikaYap(dir->path(), QStringLiteral("adsiz"), "DNS:sunucu.example"));
  }
  static void TearDownTestSuite() {
    delete sunucu;
    delete baska;
    delete adsiz;
    delete bos;
    delete dir;
  }
  void SetUp() override {
    eskiDosya_ = qgetenv("SSL_CERT_FILE");
    eskiKlasor_ = qgetenv("SSL_CERT_DIR");
    qputenv("SSL_CERT_DIR", bos->path().toUtf8());
  }
  void TearDown() override {
    qputenv("SSL_CERT_FILE", eskiDosya_);
    qputenv("SSL_CERT_DIR", eskiKlasor_);
  }
  static std::shared_ptr<const TlsBaglami> baglam(const TlsDosyalari& d) {
    return TlsBaglami::sunucu(d.sertifika, d.anahtar);
  }

  static inline QTemporaryDir* dir = nullptr;
  static inline QTemporaryDir* bos = nullptr;
  static inline TlsDosyalari* sunucu = nullptr;
  static inline TlsDosyalari* baska = nullptr;
  static inline TlsDosyalari* adsiz = nullptr;

 private:
  QByteArray eskiDosya_, eskiKlasor_;
};

TEST_F(Tls, WhatTheClientTrustsDecidesWhetherTheCallIsMade) {
  Sunucu kendi(baglam(*sunucu), 30000);     // a certificate for localhost and 127.0.0.1
  Sunucu baskaAdli(baglam(*adsiz), 30000);  // one for sunucu.example only
  const QString yok = QDir(dir->path()).filePath(QStringLiteral("yok.crt"));
  const QString dogrulanamadi = QStringLiteral("sunucunun sertifikası doğrulanamadı (%1)");
  struct Durum {
    const char* ad;
    Sunucu* hedef;
    QString host;
    QString sabit;  // pinned certificate; empty: the system's store
    QString depo;   // the system store's file (SSL_CERT_FILE)
    QString neden;  // empty: the call is made
  } durumlar[] = {
      {"system store without the server's certificate",
       &kendi,
       "127.0.0.1",
       {},
       baska->sertifika,
       dogrulanamadi.arg("kendinden imzalı, güvenilmeyen sertifika")},
      {"system store with it, the address dialled", &kendi, "127.0.0.1", {}, sunucu->sertifika, {}},
      {"system store with it, the name dialled", &kendi, "localhost", {}, sunucu->sertifika, {}},
      {"system store with it, issued for another name",
       &baskaAdli,
       "127.0.0.1",
       {},
       adsiz->sertifika,
       dogrulanamadi.arg("sertifika \"127.0.0.1\" için verilmemiş")},
      {"pinned: the server's own", &kendi, "127.0.0.1", sunucu->sertifika, {}, {}},
      {"pinned: the server's own, whatever name it is for",
       &baskaAdli,
       "127.0.0.1",
       adsiz->sertifika,
       {},
       {}},
      {"pinned: another certificate", &kendi, "127.0.0.1", baska->sertifika, sunucu->sertifika,
       dogrulanamadi.arg("sabitlenen sertifika değil")},
      {"pinned file missing", &kendi, "127.0.0.1", yok, sunucu->sertifika,
       QStringLiteral("sabitlenen sertifika dosyası okunamadı: %1 (No such file or directory)")
           .arg(yok)},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    qputenv("SSL_CERT_FILE", d.depo.toUtf8());
    const int once = d.hedef->cagri;
    const auto c = baglanti(d.host, d.hedef->rpc.port(), true, d.sabit);
    const auto sonuc = cagir(*c, 41);
    if (d.neden.isEmpty()) {
      EXPECT_EQ(metin(sonuc), QString());
      EXPECT_EQ(std::get_if<int>(&sonuc) ? std::get<int>(sonuc) : -1, 42);
      EXPECT_EQ(d.hedef->cagri, once + 1);
    } else {
      EXPECT_EQ(metin(sonuc), QStringLiteral("Sunucuya bağlanılamadı (%1:%2): %3")
                                  .arg(d.host)
                                  .arg(d.hedef->rpc.port())
                                  .arg(d.neden));
      EXPECT_EQ(d.hedef->cagri, once);  // nothing reached the server
    }
  }
}

TEST_F(Tls, ThePlainSideAgainstTheTlsSideFailsAtOnceAndTheServerServesOthers) {
  struct Durum {
    const char* ad;
    bool sunucuTls, istemciTls;
  } durumlar[] = {{"plain client, TLS server", true, false},
                  {"TLS client, plain server", false, true}};
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    Sunucu s(d.sunucuTls ? baglam(*sunucu) : nullptr, 30000);
    const quint16 port = s.rpc.port();
    QElapsedTimer t;
    t.start();
    const QString hata =
        metin(cagir(*baglanti("127.0.0.1", port, d.istemciTls, sunucu->sertifika), 1));
    EXPECT_LT(t.elapsed(), 5000) << "no waiting for either side's 30 s timeout";
    if (d.sunucuTls) {
      EXPECT_EQ(hata, QString::fromUtf8(kTlsGerekliMetni));
    } else {
      const QString bas =
          QStringLiteral("Sunucuya bağlanılamadı (127.0.0.1:%1): TLS bağlantısı kurulamadı (")
              .arg(port);
      EXPECT_TRUE(hata.startsWith(bas)) << hata.toStdString();
      EXPECT_TRUE(hata.endsWith(QStringLiteral("; sunucuda TLS açık olmayabilir")))
          << hata.toStdString();
    }
    EXPECT_EQ(s.cagri, 0);
    // A client that speaks as the server does is served afterwards.
    const auto dogru = cagir(*baglanti("127.0.0.1", port, d.sunucuTls, sunucu->sertifika), 9);
    EXPECT_EQ(metin(dogru), QString());
    EXPECT_EQ(s.cagri, 1);
  }
}

TEST_F(Tls, StalledOrBrokenHandshakesCostOneConnectionForAtMostTheReadTimeout) {
  constexpr int kOkuma = 3000;
  Sunucu s(baglam(*sunucu), kOkuma);
  const quint16 port = s.rpc.port();
  struct Durum {
    const char* ad;
    QByteArray gonderilen;
    bool zamanAsimiyla;  // ended by the read timeout, not at once
  } durumlar[] = {
      {"connects and sends nothing", {}, true},
      {"half a record header", QByteArray("\x16\x03\x01", 3), true},
      {"a real ClientHello, then silence", istemciMerhabasi(), true},
      {"a handshake record of garbage", QByteArray("\x16\x03\x01\x00\x08garbage!", 13), false},
  };
  QElapsedTimer t;
  t.start();
  std::vector<NetSocket> takilan;
  for (const Durum& d : durumlar) {
    takilan.push_back(NetSocket::connectTo(QStringLiteral("127.0.0.1"), port, 5000));
    if (!d.gonderilen.isEmpty())
      takilan.back().sendAll(d.gonderilen.constData(), d.gonderilen.size(), 5000);
  }
  // Meanwhile a good client is served at once.
  const auto dogru = cagir(*baglanti("127.0.0.1", port, true, sunucu->sertifika), 1);
  EXPECT_EQ(metin(dogru), QString());
  EXPECT_EQ(s.cagri, 1);
  EXPECT_LT(t.elapsed(), kOkuma - 500) << "the good client waited for the stalled ones";

  // Garbage ends at once; the others at the read timeout, not later.
  for (const bool zamanAsimiyla : {false, true})
    for (size_t i = 0; i < takilan.size(); ++i) {
      if (durumlar[i].zamanAsimiyla != zamanAsimiyla) continue;
      SCOPED_TRACE(durumlar[i].ad);
      EXPECT_TRUE(kapanirMi(takilan[i], 3 * kOkuma));
      if (zamanAsimiyla)
        EXPECT_GE(t.elapsed(), kOkuma - 200);
      else
        EXPECT_LT(t.elapsed(), kOkuma - 500);
    }
}

TEST_F(Tls, ClonesCarryTheSettingAndTheServerFilesAreJudgedByName) {
  // The main connection gets the client's setting; every clone carries it.
  qputenv("VLM_TLS", "1");
  qputenv("VLM_TLS_SERTIFIKA", sunucu->sertifika.toUtf8());
  Connection asil;
  TlsAyariniUygula(asil);
  qunsetenv("VLM_TLS");
  qunsetenv("VLM_TLS_SERTIFIKA");
  Sunucu s(baglam(*sunucu), 30000);
  asil.setHostName(QStringLiteral("127.0.0.1"));
  asil.setPort(s.rpc.port());
  EXPECT_EQ(metin(cagir(asil, 1)), QString());
  EXPECT_EQ(s.cagri, 1);
  Connection duz;
  TlsAyariniUygula(duz);  // off by default
  EXPECT_FALSE(TlsIstenir(duz));

  // Unusable server files: the message names the file.
  const QString yok = QDir(dir->path()).filePath(QStringLiteral("yok.pem"));
  const QString bozuk = QDir(dir->path()).filePath(QStringLiteral("bozuk.pem"));
  {
    QFile f(bozuk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n");
  }
  struct Durum {
    const char* ad;
    QString sertifika, anahtar, bas;
  } durumlar[] = {
      {"no certificate file", yok, sunucu->anahtar, "TLS sertifikası okunamadı: " + yok + " ("},
      {"no PEM certificate in it", bozuk, sunucu->anahtar,
       "TLS sertifikası okunamadı: " + bozuk + " (PEM biçiminde sertifika yok)"},
      {"no key file", sunucu->sertifika, yok, "TLS anahtarı okunamadı: " + yok + " ("},
      {"a certificate as the key", sunucu->sertifika, sunucu->sertifika,
       "TLS anahtarı okunamadı: " + sunucu->sertifika + " (PEM biçiminde"},
      {"another certificate's key", sunucu->sertifika, baska->anahtar,
       "TLS anahtarı sertifikayla eşleşmiyor: " + baska->anahtar + ", " + sunucu->sertifika},
  };
  for (const Durum& d : durumlar) {
    SCOPED_TRACE(d.ad);
    try {
      TlsBaglami::sunucu(d.sertifika, d.anahtar);
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith(d.bas)) << e.message().toStdString();
    }
  }
}

}  // namespace
