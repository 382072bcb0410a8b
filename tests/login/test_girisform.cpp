/*
 * Drives Tgirisform against an in-process RpcServer whose BuyukGetir handler returns a login
 * record built from answer_, with a ScriptedHttp server as the outside-address echo. Seams replace
 * exit, waits, sounds and modal windows; they record exit codes, sound names and window
 * descriptions in fields that init() clears before each test, along with the settings file. Login
 * bundles a connection, a record and a form, so a case can press the button and wait for the
 * outcome. AnswerGate lets a test hold BuyukGetir's answer while the form is destroyed.
 */
#include "adresler.h"
#include "answergate.h"
#include "async.h"
#include "ayar.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "istasyon.h"
#include "mesaj.h"
#include "modal.h"
#include "records.h"
#include "rpcserver.h"
#include "scriptedhttp.h"
#include "seamguard.h"
#include "seams.h"
#include "tformistekyeni.h"
#include "tgirisform.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QWebEngineView>
#include <QWindow>
#include <mutex>
#include <optional>

using namespace vlm;
using vlm::test::AnswerGate;
using vlm::test::HttpAnswer;
using vlm::test::ScriptedHttp;
using vlm::test::SeamGuard;

namespace {

// The login record the scripted server hands out, one per case.
struct Answer {
  QString adi = QStringLiteral("BAYI1");
  QString sifre = QStringLiteral("GIZLI");
  int aktif = 1;
  bool varmi = true;
  // Version 2 is the one that opens no download window; versions 1 and 3 in decisionChain both
  // open it.
  int version = 2;
  // Type 3 needs no customer selection, while the tests with types 1 and 2 expect the form's
  // CariSecici to be asked once.
  int tip = 3;
};

}  // namespace

class GirisFormTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<ScriptedHttp> echo_;
  RpcServer rpc_;
  AnswerGate gate_;  // holds BuyukGetir's answer while closed
  // Guards answer_ and calls_, which the BuyukGetir handler reads and updates.
  std::mutex mutex_;
  Answer answer_;
  int calls_ = 0;
  // Holds the exit codes the form asked for; the exit seam only records them, so the form keeps
  // running.
  QList<int> exits_;
  QStringList windows_;  // the modal windows, as "objectName|title|address"
  std::optional<SeamGuard<ExitHook>> exitHook_;
  std::optional<SeamGuard<WaitHook>> waitHook_;
  std::optional<SeamGuard<ModalHook>> modalHook_;

  void setAnswer(const Answer& a) {
    std::lock_guard<std::mutex> l(mutex_);
    answer_ = a;
  }

  struct Login {
    // Each part lives on the heap so that a test can destroy the form while the connection and the
    // record stay for inspection.
    std::unique_ptr<Connection> bag = std::make_unique<Connection>();
    std::unique_ptr<TSonucBilgisi> bilgi = std::make_unique<TSonucBilgisi>();
    std::unique_ptr<Tgirisform> form;
    explicit Login(quint16 port, Tgirisform::CariSecici secici = {}) {
      bag->setPort(port);
      // Reads time out after 5000 ms.
      bag->setReadTimeout(5000);
      form = std::make_unique<Tgirisform>(nullptr, std::move(secici));
      form->bagim = bag.get();
      form->Bilgim = bilgi.get();
    }
    // Presses "Giriş" and waits until the attempt has ended one way or another.
    void run(const QList<int>& exits) {
      form->Button1Click();
      // An exit request also ends the wait, because the seam only records it and the form may stay
      // busy.
      QTRY_VERIFY_WITH_TIMEOUT(!form->calisiyor() || !exits.isEmpty(), 20000);
    }
  };

  QString iniPath() const { return AyarDosyasi(); }

  // What a folder holds: its files' names, sizes, times and contents.
  static QStringList durum(const QString& klasor) {
    QStringList out;
    // A missing folder becomes a single marker line, so a folder created later shows up as a
    // difference.
    if (!QFileInfo(klasor).isDir()) return {QStringLiteral("(no folder)")};
    for (const QFileInfo& fi : QDir(klasor).entryInfoList(QDir::Files | QDir::Hidden)) {
      QFile f(fi.filePath());
      const QByteArray icerik = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
      // The contents go in as hex, so a change in any byte, in the size or in the modification
      // time changes the line.
      out << fi.fileName() + "|" + QString::number(fi.size()) + "|" +
                 fi.lastModified().toString(Qt::ISODateWithMs) + "|" +
                 QString::fromLatin1(icerik.toHex());
    }
    return out;
  }

  // True when VLM_AYAR_KLASORU came from the environment rather than from this test.
  bool ayarKlasoruCerceveden_ = false;
  QString gercekKlasor_;
  // A snapshot of the user's own settings folder, taken before any test runs.
  QStringList gercekOnce_;
  QStringList sesler_;  // the sounds asked for
  std::optional<SeamGuard<SoundHook>> soundHook_;

 private Q_SLOTS:
  void initTestCase() {
    // The settings folder comes from the test framework (VLM_AYAR_KLASORU);
    // the user's own is left as the session names it, so that the test can
    // show it stays untouched. Run by hand without the framework, the test
    // still keeps away from it.
    ayarKlasoruCerceveden_ = qEnvironmentVariableIsSet("VLM_AYAR_KLASORU");
    if (!ayarKlasoruCerceveden_) qputenv("VLM_AYAR_KLASORU", dir_.filePath("ayar").toUtf8());
    // This is the folder that would be used without VLM_AYAR_KLASORU. It is recorded now and
    // compared again in loginLeavesTheUsersSettingsAlone.
    gercekKlasor_ =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vadava";
    gercekOnce_ = durum(gercekKlasor_);
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    qputenv("VLM_SUNUCU_HOST", "localhost");
    qputenv("VLM_YEREL_SUNUCU", "127.0.0.1");
    qputenv("VLM_FIRMA_DIS_IP", "10.99.99.99");
    echo_ = std::make_unique<ScriptedHttp>();
    echo_->fallback = HttpAnswer{200, "OK", "text/plain", "85.1.2.3\n"};
    qputenv("VLM_IPECHO_URL", echo_->url("/").toUtf8());
    rpc_.registerOperation("BuyukGetir", [this](Call& call) {
      // The pass comes before the lock, so while the gate is closed the handler waits here without
      // holding mutex_, and setAnswer stays free.
      gate_.pass();
      std::lock_guard<std::mutex> l(mutex_);
      ++calls_;
      TSonucBilgisi r;
      // The computer id sent as the first argument comes back in the record, where the test
      // compares it with BilgisayarIdVer().
      r.SetBILGISAYARID(call.text(0));
      r.SetADI(answer_.adi);
      r.SetSIFRE(answer_.sifre);
      r.SetAKTIF(answer_.aktif);
      r.SetVarmi(answer_.varmi);
      r.SetVersion(answer_.version);
      r.SetMusteriTipi(answer_.tip);
      r.SetCARINO(1024);
      r.SetCariAdi(QStringLiteral("Örnek Ticaret"));
      r.SetDisip(QStringLiteral("1.1.1.1"));  // the client puts its own in
      call.setResult(&r);
    });
    rpc_.listen();
    // The exit hook records codes, the wait hook skips pauses, the sound hook records event names,
    // and the modal hook records each window and rejects it. The address is added only for the
    // request form.
    exitHook_.emplace(setExitHook, [this](int kod) { exits_ << kod; });
    waitHook_.emplace(setWaitHook, [](int) {});
    soundHook_.emplace(setSoundHook, [this](const QString& olay) { sesler_ << olay; });
    modalHook_.emplace(setModalHook, [this](QDialog* d) {
      QString adres;
      if (auto* f = qobject_cast<Tformistekyeni*>(d))
        adres = QString::fromUtf8(f->sitem->url().toEncoded());
      windows_ << d->objectName() + "|" + d->windowTitle() + "|" + adres;
      return int(QDialog::Rejected);
    });
  }

  void init() {
    exits_.clear();
    sesler_.clear();
    windows_.clear();
    calls_ = 0;
    // The default Answer is BAYI1 / GIZLI, active, version 2, type 3.
    setAnswer(Answer{});
    // Each test starts with no settings file, so the checks on it see only what the test itself
    // causes.
    QFile::remove(iniPath());
    // This restores the echo answer, which a test may change, and reopens the gate, which a test
    // may close, for the next test.
    echo_->fallback = HttpAnswer{200, "OK", "text/plain", "85.1.2.3\n"};
    gate_.open();
  }

  void cleanupTestCase() {
    soundHook_.reset();
    modalHook_.reset();
    waitHook_.reset();
    exitHook_.reset();
  }

  void windowLayout() {
    Login l(rpc_.port());
    Tgirisform& f = *l.form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Giriş"));
    QCOMPARE(f.size(), QSize(368, 550));
    QVERIFY(f.benihatirla->isChecked());
    QCOMPARE(f.benihatirla->text(), QStringLiteral("Beni hatırla"));
    QCOMPARE(f.Button1->text(), QStringLiteral("Giriş"));
    QCOMPARE(f.Button2->text(), QStringLiteral("Vazgeç"));
    QCOMPARE(f.sifre->echoMode(), QLineEdit::Password);
    // A tool window's frame: a close button, neither minimise nor maximise;
    // a window of its own (Qt::Tool would lose the task-bar button).
    QCOMPARE(f.windowType(), Qt::Window);
    QVERIFY(f.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(f.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(f.RxGIFAnimator1->isHidden());
    // The identity defaults to this machine's id.
    QCOMPARE(f.idsi, BilgisayarIdVer());
    // Tab order: "Giriş", "Vazgeç", "Beni hatırla", name, password.
    const auto next = [](QWidget* w) {
      do w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus));
      return w;
    };
    QCOMPARE(next(f.Button1), static_cast<QWidget*>(f.Button2));
    QCOMPARE(next(f.Button2), static_cast<QWidget*>(f.benihatirla));
    QCOMPARE(next(f.benihatirla), static_cast<QWidget*>(f.adi));
    QCOMPARE(next(f.adi), static_cast<QWidget*>(f.sifre));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Focus starts in the name box.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.adi));
    QTest::keyClicks(f.adi, "bayi1");
    // The name box turns typed letters into capitals.
    QCOMPARE(f.adi->text(), QStringLiteral("BAYI1"));
    QCOMPARE(f.windowHandle()->title(), QStringLiteral("Giriş"));  // what the window system gets

    // The password box shows one "*" per character, on the screen as well:
    // it does not paint what the same box paints with the toolkit's bullets.
    QTest::keyClicks(f.sifre, "gizl");
    // The password box capitalises too, and displays stars.
    QCOMPARE(f.sifre->text(), QStringLiteral("GIZL"));
    QCOMPARE(f.sifre->displayText(), QStringLiteral("****"));
    f.adi->setFocus(Qt::OtherFocusReason);  // no caret in the picture
    QTRY_VERIFY(!f.sifre->hasFocus());
    QLineEdit madde(&f);
    madde.setEchoMode(QLineEdit::Password);
    madde.setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));  // U+2022
    madde.setGeometry(f.sifre->geometry().translated(0, 200));
    madde.setText(QStringLiteral("GIZL"));
    madde.show();
    // With the bullet style the text shows U+2022 four times, and its picture differs from the
    // real box's.
    QCOMPARE(madde.displayText(), QString(4, QChar(0x2022)));
    QVERIFY(f.sifre->grab().toImage() != madde.grab().toImage());
    madde.setStyleSheet(f.sifre->styleSheet());  // the same mask: the same picture
    // Equal pictures show that the star mask comes from the password box's style sheet.
    QCOMPARE(f.sifre->grab().toImage(), madde.grab().toImage());
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
      f.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/girisform.png");
  }

  void enterInTheBoxes() {
    Login l(rpc_.port());
    Tgirisform& f = *l.form;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    ScriptedMessages m;
    // Blanks alone count as an empty name.
    f.adi->setText("   ");
    QTest::keyClick(f.adi, Qt::Key_Return);
    QCOMPARE(m.texts(), QStringList{"Lütfen kullanıcı adını giriniz !"});
    QVERIFY(m.shown()[0].standart);
    QCOMPARE(m.shown()[0].tur, int(mtUyari));
    QCOMPARE(sesler_, QStringList{"dialog-error"});  // the error sound, the box adds none
    f.adi->setText("BAYI1");
    QTest::keyClick(f.adi, Qt::Key_Return);
    // Enter in a filled name box moves focus to the password box instead of logging in.
    QTRY_VERIFY(f.sifre->hasFocus());
    QTest::keyClick(f.sifre, Qt::Key_Return);
    QCOMPARE(m.texts().last(), QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
    QCOMPARE(sesler_, (QStringList{"dialog-error", "dialog-error"}));
    // Neither refused Enter reached the server.
    QCOMPARE(calls_, 0);
    f.sifre->setText("GIZLI");
    QTest::keyClick(f.sifre, Qt::Key_Return);  // Enter in the password box logs in
    QTRY_COMPARE(f.result(), int(QDialog::Accepted));
  }

  void decisionChain() {
    struct Case {
      const char* name;
      Answer answer;
      QString typedName, typedPassword;
      bool accepted;
      QStringList messages;
      QStringList windows;
      QList<int> exits;
      bool iniWritten;
    };
    const QString hatali =
        QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");
    // The request form's address carries carino=0, a single encoded blank as the user, and then
    // this machine's id.
    const QString istek = QStringLiteral(
                              "formistekyeni|Velmora Otomotiv B2B İstek Formu|http://localhost/"
                              "formmailgonder.aspx?carino=0&kullanici=%20&id=") +
                          BilgisayarIdVer();
    Answer aktif0;
    aktif0.aktif = 0;
    Answer v3;
    v3.version = 3;
    v3.varmi = false;
    Answer v1;
    v1.version = 1;
    Answer kucuk;
    kucuk.adi = QStringLiteral("bayi1");
    // Names and passwords must match exactly: a trailing blank, or a different case in the typed
    // password or in the record's name, rejects. An inactive record rejects too, yet the settings
    // file is written before its message. Version 3 with varmi false opens the download window,
    // then the request form, then exits with 0 and writes no file. Version 1 opens the download
    // window and still logs in.
    const Case cases[] = {
        {"correct", {}, "BAYI1", "GIZLI", true, {}, {}, {}, true},
        {"wrong password", {}, "BAYI1", "YANLIS", false, {hatali}, {}, {}, false},
        {"wrong name", {}, "BAYI2", "GIZLI", false, {hatali}, {}, {}, false},
        {"password differs in case", {}, "BAYI1", "gizli", false, {hatali}, {}, {}, false},
        {"name with a blank", {}, "BAYI1 ", "GIZLI", false, {hatali}, {}, {}, false},
        {"record name in lower case", kucuk, "BAYI1", "GIZLI", false, {hatali}, {}, {}, false},
        {"inactive", aktif0, "BAYI1", "GIZLI", false, {hatali}, {}, {}, true},
        {"update then request form",
         v3,
         "BAYI1",
         "GIZLI",
         false,
         {},
         {"dosyaindir|Dosya İndir|", istek},
         {0},
         false},
        {"older version updates too",
         v1,
         "BAYI1",
         "GIZLI",
         true,
         {},
         {"dosyaindir|Dosya İndir|"},
         {},
         true},
    };
    for (const Case& c : cases) {
      init();
      setAnswer(c.answer);
      Login l(rpc_.port());
      Tgirisform& f = *l.form;
      f.adi->setText(c.typedName);
      f.sifre->setText(c.typedPassword);
      ScriptedMessages m;
      bool iniBeforeMessage = false;
      // Records whether the settings file already existed when the first message appeared.
      m.onShow = [&](const MesajIstegi&) { iniBeforeMessage = QFile::exists(iniPath()); };
      l.run(exits_);
      QTRY_VERIFY(!f.calisiyor() || !exits_.isEmpty());
      QCOMPARE(f.result() == QDialog::Accepted, c.accepted);
      QCOMPARE(m.texts(), c.messages);
      QCOMPARE(windows_, c.windows);
      QCOMPARE(exits_, c.exits);
      QCOMPARE(QFile::exists(iniPath()), c.iniWritten);
      if (!c.messages.isEmpty()) {
        QCOMPARE(m.shown()[0].tur, int(mtUyari));
        QCOMPARE(iniBeforeMessage, c.iniWritten);  // the file comes first, then the message
        QVERIFY(f.Button1->isEnabled());
        // After a failure the button is enabled again and reads "Giriş!", unlike the initial
        // "Giriş".
        QCOMPARE(f.Button1->text(), QStringLiteral("Giriş!"));
      }
      if (c.accepted) {
        QCOMPARE(l.bilgi->CariAdi(), QStringLiteral("Örnek Ticaret"));
        QCOMPARE(l.bilgi->Disip(), QStringLiteral("85.1.2.3"));
        QCOMPARE(l.bilgi->BILGISAYARID(), BilgisayarIdVer());
        QCOMPARE(l.bilgi->BilgiSayarAdi(), BilgisayarAdiVer());
        // The file keeps what was typed, with the remember box ticked by default.
        const Ayarlar a = AyarOkuDosya(iniPath());
        QCOMPARE(a.isim, c.typedName);
        QCOMPARE(a.sifre, c.typedPassword);
        QVERIFY(a.hatirla);
      }
    }
  }

  void rememberBox() {
    // With an unticked file, the form opens with empty boxes and leaves the stored name and
    // password as they were.
    QVERIFY(AyarYazDosya(iniPath(), Ayarlar{"ESKI", "PAROLA", false}));
    {
      Login l(rpc_.port());
      QVERIFY(!l.form->benihatirla->isChecked());
      QCOMPARE(l.form->adi->text(), QString());
      QCOMPARE(l.form->sifre->text(), QString());
    }
    const Ayarlar a = AyarOkuDosya(iniPath());
    QCOMPARE(a.isim, QStringLiteral("ESKI"));
    QCOMPARE(a.sifre, QStringLiteral("PAROLA"));
    QVERIFY(AyarYazDosya(iniPath(), Ayarlar{"ESKI", "PAROLA", true}));
    Login l(rpc_.port());
    QVERIFY(l.form->benihatirla->isChecked());
    QCOMPARE(l.form->adi->text(), QStringLiteral("ESKI"));
    QCOMPARE(l.form->sifre->text(), QStringLiteral("PAROLA"));

    // Unticked at the login: the file keeps the values, the box says 0.
    l.form->adi->setText("BAYI1");
    l.form->sifre->setText("GIZLI");
    l.form->benihatirla->setChecked(false);
    l.run(exits_);
    QTRY_COMPARE(l.form->result(), int(QDialog::Accepted));
    const Ayarlar b = AyarOkuDosya(iniPath());
    QCOMPARE(b.isim, QStringLiteral("BAYI1"));
    // The file now holds the new name and hatirla false.
    QVERIFY(!b.hatirla);
  }

  void unreachableServer() {
    quint16 closed;
    {
      RpcServer gone;
      gone.listen();
      closed = gone.port();
    }
    Login l(closed);
    l.form->adi->setText("BAYI1");
    l.form->sifre->setText("GIZLI");
    ScriptedMessages m;
    l.run(exits_);
    QTRY_VERIFY_WITH_TIMEOUT(!l.form->calisiyor(), 30000);
    // Eleven failed attempts plus one final error make twelve messages.
    QCOMPARE(m.shown().size(), 12);
    for (int i = 0; i < 11; ++i) QVERIFY(m.shown()[i].duz);  // each attempt's own text
    QCOMPARE(m.texts().last(), QStringLiteral("Bağlantı Kurulamadı !"));
    QCOMPARE(m.shown().last().tur, int(mtHata));
    QVERIFY(l.form->Button1->isEnabled());
    QCOMPARE(l.form->Button1->text(), QStringLiteral("Giriş!"));
    QVERIFY(exits_.isEmpty());
  }

  void echoDownThenUp() {
    echo_->queue({503, "Service Unavailable", "text/plain", ""});
    echo_->queue({404, "Not Found", "text/html", "<html>not here</html>"});
    // The echo server lives across tests, so only the requests made from here are counted.
    const int before = echo_->requests().size();
    Login l(rpc_.port());
    l.form->adi->setText("BAYI1");
    l.form->sifre->setText("GIZLI");
    l.run(exits_);
    QTRY_COMPARE(l.form->result(), int(QDialog::Accepted));
    // Two failures, the first phase's answer, the second phase's lookup.
    QCOMPARE(echo_->requests().size() - before, 4);
  }

  void echoWithoutAnAddressSaysItCannotConnect() {
    // The service answers, but with nothing usable: the login stops with
    // the message instead of asking for ever, and the user may try again.
    const QByteArray answers[] = {"", " \r\n", QByteArray(300, 'x')};
    for (const QByteArray& body : answers) {
      init();
      echo_->fallback = HttpAnswer{200, "OK", "text/plain", body};
      Login l(rpc_.port());
      l.form->adi->setText("BAYI1");
      l.form->sifre->setText("GIZLI");
      ScriptedMessages m;
      l.run(exits_);
      QCOMPARE(m.texts(), QStringList{"Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"});
      QCOMPARE(m.shown()[0].tur, int(mtHata));
      QCOMPARE(m.shown()[0].dugmeler, MesajDugmeleri(mbOK));
      QCOMPARE(sesler_, QStringList{"dialog-error"});
      QCOMPARE(calls_, 0);  // no server asked
      QVERIFY(l.form->Button1->isEnabled());
      QCOMPARE(l.form->Button1->text(), QStringLiteral("Giriş!"));
      QVERIFY(l.form->result() != QDialog::Accepted);
      QVERIFY(exits_.isEmpty());

      // The service is back: the next press logs in.
      echo_->fallback = HttpAnswer{200, "OK", "text/plain", "85.1.2.3\n"};
      // The same form is pressed again once the echo has recovered.
      l.run(exits_);
      QTRY_COMPARE(l.form->result(), int(QDialog::Accepted));
    }
  }

  void ownerDoesNotTakeTheTaskBarButton() {
    // The window belongs to the main window, yet the window system does not
    // see it as the main window's transient: it keeps a task-bar button.
    QWidget sahip;
    sahip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sahip));
    Tgirisform f(&sahip);
    QCOMPARE(f.parentWidget(), &sahip);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(f.windowHandle());
    QCOMPARE(f.windowHandle()->transientParent(), nullptr);
    QCOMPARE(f.windowHandle()->title(), QStringLiteral("Giriş"));
  }

  void loginLeavesTheUsersSettingsAlone() {
    // Every test gets a settings folder of its own from the test framework;
    // a login that writes "ayar.ini" writes it there, never into the folder
    // of the user running the tests.
    QVERIFY2(ayarKlasoruCerceveden_, "VLM_AYAR_KLASORU was not set by the test framework");
    const QString kendi = QDir::fromNativeSeparators(qEnvironmentVariable("VLM_AYAR_KLASORU"));
    QVERIFY(iniPath().startsWith(QDir::cleanPath(kendi) + "/"));
    QVERIFY(QDir::cleanPath(kendi) != QDir::cleanPath(gercekKlasor_));
    Login l(rpc_.port());
    l.form->adi->setText("BAYI1");
    l.form->sifre->setText("GIZLI");
    l.run(exits_);
    QTRY_COMPARE(l.form->result(), int(QDialog::Accepted));
    QCOMPARE(AyarOkuDosya(iniPath()).isim, QStringLiteral("BAYI1"));
    // The user's folder must match its earlier snapshot in names, sizes, times and bytes.
    QCOMPARE(durum(gercekKlasor_), gercekOnce_);
  }

  void localNetworkSwitchesAllThreeAddresses() {
    for (const bool local : {true, false}) {
      // A value equal to the echo's answer means the firm's own network, so the login switches to
      // VLM_YEREL_SUNUCU.
      qputenv("VLM_FIRMA_DIS_IP", local ? "85.1.2.3" : "10.99.99.99");
      Login l(rpc_.port());
      QCOMPARE(SunucuAdresi(), QStringLiteral("localhost"));  // public set at creation
      l.form->adi->setText("BAYI1");
      l.form->sifre->setText("GIZLI");
      l.run(exits_);
      QTRY_COMPARE(l.form->result(), int(QDialog::Accepted));
      const QString host = local ? "127.0.0.1" : "localhost";
      QCOMPARE(SunucuAdresi(), host);
      QCOMPARE(l.bag->hostName(), host);
      QCOMPARE(ResimAdresi(), "http://" + host + "/resimgoster.ashx?id=");
      QCOMPARE(WebAdresi(), "http://" + host + "/");
    }
    // Restored for the tests that follow.
    qputenv("VLM_FIRMA_DIS_IP", "10.99.99.99");
  }

  void customerSelectionAndCancel() {
    Answer a;
    // With type 1 the form asks the selector once when the record arrives; a false answer ends
    // with exit code 0.
    a.tip = 1;
    for (const bool ok : {true, false}) {
      init();
      setAnswer(a);
      int asked = 0;
      Login l(rpc_.port(), [&](Tgirisform&) {
        ++asked;
        return ok;
      });
      l.form->adi->setText("BAYI1");
      l.form->sifre->setText("GIZLI");
      l.run(exits_);
      QTRY_VERIFY(l.form->result() == QDialog::Accepted || !exits_.isEmpty());
      QCOMPARE(asked, 1);
      QCOMPARE(exits_, ok ? QList<int>{} : QList<int>{0});
    }
    exits_.clear();
    Login l(rpc_.port());
    l.form->Button2->click();  // "Vazgeç"
    // Cancel asks for exit 0 at once, without a server call.
    QCOMPARE(exits_, QList<int>{0});
  }

  void loginRunnerHandsOnTheCustomerSelection() {
    Answer a;
    a.tip = 2;
    setAnswer(a);
    Connection bag;
    bag.setPort(rpc_.port());
    TSonucBilgisi bilgi;
    int asked = 0;
    // The runner shows the window modally: play the user inside it.
    SeamGuard modal(setModalHook, [&](QDialog* d) {
      auto* f = qobject_cast<Tgirisform*>(d);
      if (!f) return int(QDialog::Rejected);
      f->adi->setText("BAYI1");
      f->sifre->setText("GIZLI");
      f->Button1Click();
      if (!QTest::qWaitFor([&] { return !f->calisiyor() || !exits_.isEmpty(); }, 20000))
        return int(QDialog::Rejected);
      // The form's own result becomes the modal result that GirisPenceresiniCalistir sees.
      return f->result();
    });
    // The runner returns true here because the login inside the modal window was accepted.
    QVERIFY(GirisPenceresiniCalistir(nullptr, &bag, &bilgi, [&](Tgirisform& f) {
      ++asked;
      // The selector receives the form whose Bilgim is the record passed to the runner.
      return f.Bilgim == &bilgi;
    }));
    QCOMPARE(asked, 1);
    QCOMPARE(bilgi.MusteriTipi(), 2);
    QVERIFY(exits_.isEmpty());
  }

  void windowGoneWhileTheRecordIsOnItsWay() {
    // The window goes while BuyukGetir is held by the server; the answer
    // comes afterwards. Neither the window nor the login record it was given
    // may be touched then: no decision chain, no record written.
    ScriptedMessages m;
    // Counted relative to earlier passes, since the gate lives across tests.
    const int before = gate_.passed();
    gate_.close();
    Login l(rpc_.port());
    l.form->adi->setText("BAYI1");
    l.form->sifre->setText("GIZLI");
    l.form->Button1Click();
    // The handler is now held inside gate_.pass().
    QTRY_COMPARE_WITH_TIMEOUT(gate_.waiting(), 1, 20000);
    QCOMPARE(l.bilgi->Disip(), QStringLiteral("85.1.2.3"));  // set before the task started
    // The form is destroyed while the call is outstanding; the record and the connection in Login
    // survive for the checks below.
    l.form.reset();
    gate_.open();
    QTRY_COMPARE_WITH_TIMEOUT(gate_.passed() - before, 1, 20000);
    // Once the pool is idle and queued events have been processed, anything following the call has
    // had its chance to run.
    QTRY_COMPARE_WITH_TIMEOUT(taskPool()->activeThreadCount(), 0, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(calls_, 1);  // the server did answer
    QCOMPARE(l.bilgi->ADI(), QString());
    QCOMPARE(l.bilgi->CariAdi(), QString());
    QCOMPARE(l.bilgi->CARINO(), TSonucBilgisi().CARINO());
    QCOMPARE(l.bilgi->BILGISAYARID(), TSonucBilgisi().BILGISAYARID());
    QCOMPARE(l.bilgi->Disip(), QStringLiteral("85.1.2.3"));
    QVERIFY(m.shown().isEmpty());
    QVERIFY(windows_.isEmpty());
    QVERIFY(exits_.isEmpty());
    QVERIFY(!QFile::exists(iniPath()));
    // The connection is left closed.
    QVERIFY(!l.bag->isOpen());
  }
};

QTEST_MAIN(GirisFormTest)
#include "test_girisform.moc"
