// The web side over https, fetched by the client's own loaders with the
// client's TLS setting: a picture through the picture control and the
// installer through the update download, the address echo of the login,
// with the server's certificate pinned. Another pinned certificate, or the system's store that does
// not know it, gets nothing.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <optional>
#include <thread>

#include "adresler.h"
#include "content/demo.h"
#include "disip.h"
#include "guncelleme.h"
#include "tasyncresim.h"
#include "tlssertifika.h"
#include "web/website.h"

using namespace vlm;
using vlm::test::SertifikaYap;
using vlm::test::TlsDosyalari;

// One listening site is shared by every test function; each test sets VLM_TLS_SERTIFIKA before it
// builds its loader, so every row of a data-driven test meets the same server under a different
// pin.
class WebTls : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Declared before site_, so it is destroyed after the WebSite that was built over *store_.
  std::unique_ptr<server::Store> store_;
  std::unique_ptr<server::WebSite> site_;
  // The site serves kendi_; baska_ is made with the same names, so a pin to it can fail only on
  // the certificate itself and never on the host name.
  TlsDosyalari kendi_, baska_;
  quint16 port_ = 0;

 private Q_SLOTS:
  void initTestCase() {
    kendi_ = SertifikaYap(dir_.path(), QStringLiteral("web"), "DNS:localhost,IP:127.0.0.1");
    baska_ = SertifikaYap(dir_.path(), QStringLiteral("baska"), "DNS:localhost,IP:127.0.0.1");
    store_ = server::openSqliteStore(dir_.filePath(QStringLiteral("web.db")));
    server::generateDemo(*store_, server::DemoOptions::fixture());
    site_ = std::make_unique<server::WebSite>(*store_, server::WebSite::Options{});
    site_->setTls(kendi_.sertifika, kendi_.anahtar);
    // Port 0 lets the system pick a free port; listen returns 0 when it fails, which the next
    // check catches.
    port_ = site_->listen(QHostAddress::LocalHost, 0);
    QVERIFY(port_ != 0);
    // These variables are set before any loader or address is built, so every test below reads the
    // TLS mode, the host with its chosen port and the pin from the environment.
    qputenv("VLM_TLS", "1");
    qputenv("VLM_WEB_HOST", QByteArray("127.0.0.1:") + QByteArray::number(port_));
    // Both store paths point into the temporary directory, where this test creates no such
    // directory or file, so the store is empty and cannot know the self-made certificate.
    qputenv("SSL_CERT_DIR", dir_.filePath(QStringLiteral("bos")).toUtf8());  // no system store
    qputenv("SSL_CERT_FILE", dir_.filePath(QStringLiteral("bos.pem")).toUtf8());
  }

  void aPictureOverHttpsWithThePinnedCertificate() {
    qputenv("VLM_TLS_SERTIFIKA", kendi_.sertifika.toUtf8());
    AdresleriAyarla(false);
    QCOMPARE(ResimAdresi(), QStringLiteral("https://127.0.0.1:%1/resimgoster.ashx?id=").arg(port_));
    QCOMPARE(WebAdresi(), QStringLiteral("https://127.0.0.1:%1/").arg(port_));
    TAsyncResim resim;
    QSignalSpy degisti(&resim, &TAsyncResim::resimDegisti);
    resim.setUrl(ResimAdresi() + QStringLiteral("900003"));  // a banner, BMP
    // The picture control loads asynchronously; QTRY keeps the event loop running for up to 15 s
    // until exactly one change signal has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(degisti.count(), 1, 15000);
    QVERIFY(!resim.resim().isNull());
  }

  void theInstallerOnlyFromTheServerThatWasPinned_data() {
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<bool>("gelir");
    QTest::newRow("pinned: the server's own") << kendi_.sertifika << true;
    QTest::newRow("pinned: another certificate") << baska_.sertifika << false;
    // An empty pin is the row that leaves the check to the emptied system store, which must then
    // refuse the server.
    QTest::newRow("system store that does not know it") << QString() << false;
  }
  void theInstallerOnlyFromTheServerThatWasPinned() {
    QFETCH(QString, sabit);
    QFETCH(bool, gelir);
    qputenv("VLM_TLS_SERTIFIKA", sabit.toUtf8());
    // Each data tag gets its own target name because the directory lives across rows; otherwise
    // the file from the successful row would make a failing row's existence check pass.
    const QString hedef =
        dir_.filePath(QStringLiteral("kurulum-%1.exe").arg(QTest::currentDataTag()));
    KurulumIndirici indirici;
    QSignalSpy bitti(&indirici, &KurulumIndirici::bitti);
    QSignalSpy hata(&indirici, &KurulumIndirici::hata);
    indirici.baslat(QStringLiteral("https://127.0.0.1:%1/exe/VLMSetup.exe").arg(port_), hedef);
    // Exactly one of the two signals must end the download; the following lines then use the
    // success count to tell which one it was.
    QTRY_VERIFY_WITH_TIMEOUT(bitti.count() + hata.count() == 1, 15000);
    QCOMPARE(bitti.count(), gelir ? 1 : 0);
    QFile f(hedef);
    // A refused connection must leave no file at the target, not even a partial one.
    QCOMPARE(f.exists(), gelir);
    if (gelir) {
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY(f.readAll().startsWith("Velmora Otomotiv B2B kurulum paketi"));
    }
  }

  void theAddressEchoOverHttps_data() {
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<bool>("gelir");
    QTest::newRow("pinned: the server's own") << kendi_.sertifika << true;
    QTest::newRow("pinned: another certificate") << baska_.sertifika << false;
    QTest::newRow("system store that does not know it") << QString() << false;
  }
  void theAddressEchoOverHttps() {
    QFETCH(QString, sabit);
    QFETCH(bool, gelir);
    qputenv("VLM_TLS_SERTIFIKA", sabit.toUtf8());
    // The echo is a blocking call: the web side answers on this thread's loop.
    std::optional<QString> ip;
    QString hata;
    std::atomic<bool> bitti{false};
    // DisIpDene runs on a separate thread so that this thread's loop stays free to serve the
    // request while QTRY spins it; the flag is atomic because it is polled across threads, and ip
    // and hata are read only after join.
    std::thread t([&] {
      ip = DisIpDene(QStringLiteral("https://127.0.0.1:%1/ip").arg(port_), &hata);
      bitti = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(bitti.load(), 15000);
    t.join();
    QCOMPARE(ip.has_value(), gelir);
    // The echo returns the caller's address as the server saw it, which over loopback is
    // 127.0.0.1.
    if (gelir) QCOMPARE(*ip, QStringLiteral("127.0.0.1"));
  }
};

QTEST_MAIN(WebTls)
#include "test_web_tls.moc"
