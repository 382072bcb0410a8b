// The request form's browser over https with the client's TLS setting: the
// distributor's page opens when the server shows the pinned certificate;
// with another certificate pinned, or none, the browser refuses it.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include "content/demo.h"
#include "tformistekyeni.h"
#include "tlssertifika.h"
#include "web/website.h"

using namespace vlm;

class IstekFormuTls : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<server::Store> store_;
  std::unique_ptr<server::WebSite> site_;
  test::TlsDosyalari kendi_, baska_;
  quint16 port_ = 0;

 private Q_SLOTS:
  void initTestCase() {
    kendi_ = test::SertifikaYap(dir_.path(), QStringLiteral("web"), "DNS:localhost,IP:127.0.0.1");
    baska_ = test::SertifikaYap(dir_.path(), QStringLiteral("baska"), "DNS:localhost,IP:127.0.0.1");
    store_ = server::openSqliteStore(dir_.filePath(QStringLiteral("web.db")));
    server::generateDemo(*store_, server::DemoOptions::fixture());
    site_ = std::make_unique<server::WebSite>(*store_, server::WebSite::Options{});
    site_->setTls(kendi_.sertifika, kendi_.anahtar);
    port_ = site_->listen(QHostAddress::LocalHost, 0);
    QVERIFY(port_ != 0);
    qputenv("VLM_TLS", "1");
  }

  void theFormOpensOnlyFromThePinnedServer_data() {
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<bool>("acilir");
    // The refusals first: once the browser has taken a certificate for a
    // server, it keeps taking it for the rest of the process.
    QTest::newRow("pinned: another certificate") << baska_.sertifika << false;
    QTest::newRow("no pinned certificate") << QString() << false;
    QTest::newRow("pinned: the server's own") << kendi_.sertifika << true;
  }
  void theFormOpensOnlyFromThePinnedServer() {
    QFETCH(QString, sabit);
    QFETCH(bool, acilir);
    qputenv("VLM_TLS_SERTIFIKA", sabit.toUtf8());
    Tformistekyeni pencere;
    QSignalSpy yuklendi(pencere.sitem, &QWebEngineView::loadFinished);
    pencere.sitem->setUrl(
        QUrl(QStringLiteral("https://127.0.0.1:%1/formmailgonder.aspx?carino=0&kullanici= &id=AB12")
                 .arg(port_)));
    QTRY_COMPARE_WITH_TIMEOUT(yuklendi.count(), 1, 30000);
    QCOMPARE(yuklendi.at(0).at(0).toBool(), acilir);
    if (acilir)
      QTRY_COMPARE_WITH_TIMEOUT(pencere.sitem->title(),
                                QStringLiteral("Velmora Otomotiv B2B İstek Formu"), 10000);
  }
};

QTEST_MAIN(IstekFormuTls)
#include "test_istekformu_tls.moc"
