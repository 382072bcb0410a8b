// A login against the reference server, a wrong password first, then calls
// that fail: the client's log file and the server's log hold what happened
// and neither holds a password.
#include "buyukharfkutusu.h"
#include "cagri.h"
#include "gunluk.h"
#include "harness.h"
#include "kapaliport.h"
#include "mesaj.h"
#include "modal.h"
#include "scriptedhttp.h"
#include "seamguard.h"
#include "seams.h"
#include "serverlog.h"
#include "tgirisform.h"

#include <QFile>
#include <QTest>
#include <mutex>
#include <optional>

using namespace vlm;
using vlm::server::test::ServerHarness;
using vlm::test::HttpAnswer;
using vlm::test::ScriptedHttp;
using vlm::test::SeamGuard;

// Runs the login form against the reference server with a file log open, then searches the
// client's log file and the collected server lines for the expected entries and for any trace of a
// password.
class GirisGunluguTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // The server's log outlives the server: its connections write to it until
  // they end.
  std::mutex mutex_;
  QStringList serverLines_;
  // It is declared before server_, so C++ destroys it after server_. The callback can be called
  // from connection threads, hence the lock around the shared list.
  ServerLog serverLog_{LogLevel::Debug, [this](LogLevel, const QString& line) {
                         std::lock_guard lock(mutex_);
                         serverLines_ << line;
                       }};
  std::unique_ptr<ServerHarness> server_;
  std::unique_ptr<ScriptedHttp> echo_;
  std::optional<SeamGuard<ExitHook>> exitHook_;
  std::optional<SeamGuard<WaitHook>> waitHook_;
  std::optional<SeamGuard<ModalHook>> modalHook_;

private Q_SLOTS:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    qputenv("VLM_SUNUCU_HOST", "127.0.0.1");
    qputenv("VLM_FIRMA_DIS_IP", "10.99.99.99");
    server_ = std::make_unique<ServerHarness>();
    server_->rpc.setLog(&serverLog_);
    echo_ = std::make_unique<ScriptedHttp>();
    echo_->fallback = HttpAnswer{200, "OK", "text/plain", "85.1.2.3"};
    qputenv("VLM_IPECHO_URL", echo_->url("/").toUtf8());
    // The seams keep the process alive on an exit request, skip real pauses, and reject every
    // modal window instead of showing it.
    exitHook_.emplace(setExitHook, [](int) {});
    waitHook_.emplace(setWaitHook, [](int) {});
    modalHook_.emplace(setModalHook, [](QDialog*) { return int(QDialog::Rejected); });
  }

  void cleanupTestCase() {
    // The log is closed before the hooks are restored.
    GunlukKapat();
    modalHook_.reset();
    waitHook_.reset();
    exitHook_.reset();
  }

  void noPasswordInEitherLog() {
    const QString logFile = dir_.filePath("veri/velmora.log");
    QVERIFY(GunlukAc(logFile));

    const vlm::server::DemoUser& u = server_->user(3);
    // The wrong password has the right one as its prefix, so the right one showing up anywhere in
    // the logs counts as a leak.
    const QString wrong = u.password + QStringLiteral("7Z");
    TSonucBilgisi bilgi;
    // The wrong password goes first and is rejected; the right one then fills the shared bilgi,
    // which later supplies the copied record.
    for (const QString& typed : QStringList{wrong, u.password}) {
      Connection bag;
      bag.setPort(server_->rpc.port());
      Tgirisform f;
      f.bagim = &bag;
      f.Bilgim = &bilgi;
      f.idsi = u.identity;
      f.adi->setText(u.login);
      f.sifre->setText(typed);
      ScriptedMessages m;
      f.Button1Click();
      QTRY_VERIFY_WITH_TIMEOUT(!f.calisiyor(), 20000);
      QCOMPARE(f.result() == QDialog::Accepted, typed == u.password);
    }
    QCOMPARE(bilgi.SIFRE(), u.password);

    // A call the server refuses (a login record with a changed password)
    // and a server that cannot be reached.
    Connection bag;
    bag.setHostName(QStringLiteral("127.0.0.1"));
    bag.setPort(server_->rpc.port());
    bag.setCredentials(u.identity, u.login, u.password);
    auto forged = std::make_unique<TSonucBilgisi>();
    // This copies the accepted record and changes only its password. The server refuses the call
    // with "Oturum bilgisi geçersiz", and the client log must show that refusal.
    forged->Kopyala(bilgi);
    forged->SetSIFRE(wrong);
    const auto refused = Cagir(bag, Acilis::Duz, [&](TServerMethods1Client& p) {
      return p.StokAraGetir(QStringLiteral("FREN"), std::move(forged)).size();
    });
    QVERIFY(!refused);
    Connection closed;
    closed.setHostName(QStringLiteral("127.0.0.1"));
    // Nothing listens on this port, so the call reports no connection rather than a server error.
    closed.setPort(vlm::test::kapaliPort());
    QVERIFY(Cagir(closed, Acilis::Duz, [](TServerMethods1Client& p) { return p.SepetVer2(1).size(); })
                .baglantiYok());

    QFile f(logFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString client = QString::fromUtf8(f.readAll());
    QVERIFY2(client.contains(
                 QStringLiteral("UYARI: Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !")),
             qPrintable(client));
    QVERIFY2(client.contains(QStringLiteral("HATA: Sunucu çağrısı başarısız: Oturum bilgisi geçersiz")),
             qPrintable(client));
    QVERIFY2(client.contains(QStringLiteral("BAĞLANTI: 127.0.0.1:%1 açılamadı").arg(closed.port())),
             qPrintable(client));

    // Server lines arrive from its own threads, so the test waits for the refusal line before
    // copying the list under the lock.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          std::lock_guard lock(mutex_);
          return !serverLines_.filter(QStringLiteral("error: Oturum bilgisi geçersiz")).isEmpty();
        }(),
        10000);
    QStringList server;
    {
      std::lock_guard lock(mutex_);
      server = serverLines_;
    }
    QVERIFY(!server.filter(QStringLiteral("BuyukGetir")).isEmpty());
    // Each secret must be absent from both logs.
    for (const QString& secret : QStringList{u.password, wrong}) {
      QVERIFY2(!client.contains(secret), qPrintable(client));
      QVERIFY2(server.filter(secret).isEmpty(), qPrintable(server.join('\n')));
    }
  }
};

QTEST_MAIN(GirisGunluguTest)
#include "test_giris_gunlugu.moc"
