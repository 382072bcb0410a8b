// The login against the reference server and its demo accounts.
#include "harness.h"
#include "buyukharfkutusu.h"
#include "mesaj.h"
#include "modal.h"
#include "scriptedhttp.h"
#include "seamguard.h"
#include "seams.h"
#include "tgirisform.h"

#include <QTest>
#include <optional>

using namespace vlm;
using vlm::server::test::ServerHarness;
using vlm::test::HttpAnswer;
using vlm::test::ScriptedHttp;
using vlm::test::SeamGuard;

// Logs in through Tgirisform against the reference server's demo users, with a fresh connection
// and form for each case. The exit, wait and modal seams stay replaced for the whole run.
class GirisSunucuTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<ServerHarness> server_;
  std::unique_ptr<ScriptedHttp> echo_;
  // Holds the exit codes the form asked for; the exit seam records them instead of ending the
  // process.
  QList<int> exits_;
  std::optional<SeamGuard<ExitHook>> exitHook_;
  std::optional<SeamGuard<WaitHook>> waitHook_;
  std::optional<SeamGuard<ModalHook>> modalHook_;

private Q_SLOTS:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    qputenv("VLM_SUNUCU_HOST", "127.0.0.1");
    qputenv("VLM_FIRMA_DIS_IP", "10.99.99.99");
    server_ = std::make_unique<ServerHarness>();
    echo_ = std::make_unique<ScriptedHttp>();
    echo_->fallback = HttpAnswer{200, "OK", "text/plain", "85.1.2.3"};
    qputenv("VLM_IPECHO_URL", echo_->url("/").toUtf8());
    exitHook_.emplace(setExitHook, [this](int kod) { exits_ << kod; });
    waitHook_.emplace(setWaitHook, [](int) {});
    modalHook_.emplace(setModalHook, [](QDialog*) { return int(QDialog::Rejected); });
  }

  void cleanupTestCase() {
    modalHook_.reset();
    waitHook_.reset();
    exitHook_.reset();
  }

  // The typed name and password go to the server with the login's
  // connection; only the right ones bring the record's password back, and
  // the session's connection then works with them.
  void demoAccounts() {
    // Dogru types the user's own name and password, Yanlis appends "X" to the password, and Bos
    // leaves both boxes empty.
    enum Yazilan { Dogru, Yanlis, Bos };
    struct Case {
      int tip;
      Yazilan yazilan;
      bool accepted;
    };
    // Each case gives a demo user's type and what is typed. Only correct text is accepted, and
    // that holds for each of the three types.
    const Case cases[] = {{3, Dogru, true}, {4, Dogru, true}, {3, Yanlis, false},
                          {3, Bos, false},  {2, Dogru, true}};
    for (const Case& c : cases) {
      const auto& u = server_->user(c.tip);
      Connection bag;
      bag.setPort(server_->rpc.port());
      TSonucBilgisi bilgi;
      Tgirisform f;
      f.bagim = &bag;
      f.Bilgim = &bilgi;
      f.idsi = u.identity;
      f.adi->setText(c.yazilan == Bos ? QString() : u.login);
      f.sifre->setText(c.yazilan == Dogru    ? u.password
                       : c.yazilan == Yanlis ? QString(u.password + "X")
                                             : QString());
      ScriptedMessages m;
      f.Button1Click();
      // The form works asynchronously, so the test waits until it is idle before reading the
      // result.
      QTRY_VERIFY_WITH_TIMEOUT(!f.calisiyor(), 20000);
      QCOMPARE(f.result() == QDialog::Accepted, c.accepted);
      if (c.accepted) {
        QVERIFY(m.texts().isEmpty());
        QCOMPARE(bilgi.ADI(), u.login);
        QCOMPARE(bilgi.SIFRE(), u.password);
        QCOMPARE(bilgi.MusteriTipi(), c.tip);
        QCOMPARE(bilgi.CARINO(), u.accountId);
        if (c.tip >= 3) QVERIFY(!bilgi.CariAdi().isEmpty());  // a manager (2) has no account yet
        // The outside address comes from the scripted echo, not from the server.
        QCOMPARE(bilgi.Disip(), QStringLiteral("85.1.2.3"));
        // A clone of the main connection speaks for the user.
        const auto klon = bag.clone();
        // The clone must be opened before use; a non-empty answer from KayanYaziGetir shows that
        // the cloned connection reaches the server.
        klon->open();
        QVERIFY(!TServerMethods1Client(klon.get()).KayanYaziGetir().isEmpty());
      } else {
        // The server kept the password; the window says the usual.
        QVERIFY(bilgi.SIFRE().isEmpty());
        QCOMPARE(m.texts(),
                 QStringList{"Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"});
      }
    }
    // No case, accepted or not, may end the program.
    QVERIFY(exits_.isEmpty());
  }

  void unknownWorkstationOpensTheRequestForm() {
    QStringList windows;
    SeamGuard modal(setModalHook, [&](QDialog* d) {
      windows << d->objectName();
      return int(QDialog::Rejected);
    });
    Connection bag;
    bag.setPort(server_->rpc.port());
    TSonucBilgisi bilgi;
    Tgirisform f;
    f.bagim = &bag;
    f.Bilgim = &bilgi;
    // The server does not know this identity. The form opens the request window, which the modal
    // seam rejects, and then asks to exit with code 0.
    f.idsi = QStringLiteral("BILINMEYEN-ISTASYON");
    f.adi->setText("X");
    f.sifre->setText("Y");
    exits_.clear();
    f.Button1Click();
    QTRY_COMPARE_WITH_TIMEOUT(exits_, QList<int>{0}, 20000);
    QCOMPARE(windows, QStringList{"formistekyeni"});
    // The record stays empty.
    QVERIFY(!bilgi.Varmi());
  }
};

QTEST_MAIN(GirisSunucuTest)
#include "test_giris_sunucu.moc"
