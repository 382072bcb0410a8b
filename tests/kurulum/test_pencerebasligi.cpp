// The titles the window system receives: each window's own caption, exactly,
// with the application's title as the windows' class. Runs on an X server of
// its own (Xvfb); skips only where Xvfb is not installed.
#include "anapencere.h"
#include "mesaj.h"
#include "mesajkutusu.h"
#include "seams.h"
#include "stil.h"
#include "tgirisform.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

using namespace vlm;

namespace {

// An Xvfb started for this test on a free display (it reports the display
// number through a pipe), ended with the test.
class XSunucusu {
 public:
  XSunucusu() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return;
    int boru[2];
    if (pipe(boru) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(boru[0]);
      const QByteArray fd = QByteArray::number(boru[1]);
      const QByteArray yol = xvfb.toLocal8Bit();
      execl(yol.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1366x768x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(boru[1]);
    if (pid_ < 0) {
      close(boru[0]);
      return;
    }
    QByteArray numara;
    pollfd p{boru[0], POLLIN, 0};
    while (!numara.endsWith('\n') && poll(&p, 1, 20000) > 0) {
      char c;
      if (read(boru[0], &c, 1) != 1) break;
      numara.append(c);
    }
    close(boru[0]);
    if (numara.trimmed().isEmpty()) return;
    ekran_ = ":" + numara.trimmed();
  }
  ~XSunucusu() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const QByteArray& ekran() const { return ekran_; }

 private:
  pid_t pid_ = -1;
  QByteArray ekran_;
};

XSunucusu* g_x = nullptr;

// A property of a window as the X server holds it.
class XOzellikleri {
 public:
  XOzellikleri() : baglanti_(xcb_connect(g_x->ekran().constData(), nullptr)) {}
  ~XOzellikleri() { xcb_disconnect(baglanti_); }

  QByteArray oku(WId pencere, const char* ad) {
    const xcb_atom_t atom = atomu(ad);
    xcb_get_property_reply_t* cevap = xcb_get_property_reply(
        baglanti_,
        xcb_get_property(baglanti_, 0, xcb_window_t(pencere), atom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         4096),
        nullptr);
    QByteArray deger;
    if (cevap) {
      deger = QByteArray(static_cast<const char*>(xcb_get_property_value(cevap)),
                         xcb_get_property_value_length(cevap));
      free(cevap);
    }
    return deger;
  }
  QString baslik(WId pencere) { return QString::fromUtf8(oku(pencere, "_NET_WM_NAME")); }
  // WM_NAME: Latin-1, or compound text for other letters.
  QByteArray eskiBaslik(WId pencere) { return oku(pencere, "WM_NAME"); }

 private:
  xcb_atom_t atomu(const char* ad) {
    xcb_intern_atom_reply_t* cevap = xcb_intern_atom_reply(
        baglanti_, xcb_intern_atom(baglanti_, 0, uint16_t(strlen(ad)), ad), nullptr);
    const xcb_atom_t atom = cevap ? cevap->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(cevap);
    return atom;
  }
  xcb_connection_t* baglanti_;
};

}  // namespace

class PencereBasligiTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    if (g_x->ekran().isEmpty()) QSKIP("Xvfb is not installed");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    setExitHook([](int) {});
  }

  void titlesAsTheWindowSystemSeesThem() {
    // No server here: the start-up steps' connection attempts are answered
    // by script and not waited for.
    ScriptedMessages m;
    setWaitHook([](int) {});
    AnaPencere a;
    TForm1& form = a.form();
    form.FormCreate();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    XOzellikleri x;
    QTRY_COMPARE(x.baslik(form.winId()), QStringLiteral("Velmora Otomotiv B2B Programı"));
    // The application's title: the windows' class (instance, then class).
    QCOMPARE(x.oku(form.winId(), "WM_CLASS").split('\0').value(1),
             QByteArray("Velmora Otomotiv B2B"));

    // The windows of the other modules keep their captions as they are.
    Tgirisform giris(&form);
    giris.show();
    QVERIFY(QTest::qWaitForWindowExposed(&giris));
    QTRY_COMPARE(x.baslik(giris.winId()), QStringLiteral("Giriş"));
    giris.hide();

    MesajIstegi soru;
    soru.metin = QStringLiteral("Programdan Çıkmak İstiyor musunuz ?");
    soru.tur = mtSoru;
    soru.dugmeler = mbYes | mbNo;
    soru.varsayilan = mbYes;
    MesajKutusu kutu(soru, &form);
    kutu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kutu));
    QTRY_COMPARE(x.baslik(kutu.winId()), QStringLiteral("Soru"));
    QCOMPARE(x.eskiBaslik(kutu.winId()), QByteArray("Soru"));

    // A plain box is titled with the application's title.
    MesajIstegi duz;
    duz.metin = QStringLiteral("Merhaba");
    duz.duz = true;
    duz.dugmeler = mbOK;
    duz.varsayilan = mbOK;
    MesajKutusu duzKutu(duz, &form);
    duzKutu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&duzKutu));
    QTRY_COMPARE(x.baslik(duzKutu.winId()), QStringLiteral("Velmora Otomotiv B2B"));
    QTRY_VERIFY_WITH_TIMEOUT(form.baslangicBitti(), 30000);
    setWaitHook({});
  }
};

int main(int argc, char** argv) {
  XSunucusu x;
  g_x = &x;
  // The login window reads the settings folder: a temporary one.
  QTemporaryDir ev;
  qputenv("XDG_CONFIG_HOME", ev.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", ev.path().toLocal8Bit());
  if (!x.ekran().isEmpty()) {
    qputenv("DISPLAY", x.ekran());
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  TTabColorControlStyleHook::kaydet();
  QApplication app(argc, argv);
  StilUygula(QStringLiteral("Allports Red"));
  PencereBasligiTest t;
  return QTest::qExec(&t, argc, argv);
}

#include "test_pencerebasligi.moc"
