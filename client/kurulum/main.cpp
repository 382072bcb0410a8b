// Program entry.
#include "anapencere.h"
#include "gunluk.h"
#include "istasyon.h"
#include "seams.h"
#include "stil.h"
#include "uygulama.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

// Without a display the run script asks for a picture of the first window
// (the login window, or the main window behind it) a few seconds after start.
void ekranGoruntusuHazirla() {
  const QString ekran = qEnvironmentVariable("VLM_SCREENSHOT");
  if (ekran.isEmpty()) return;
  QTimer::singleShot(4000, qApp, [ekran] {
    const QPixmap resim = QGuiApplication::primaryScreen()->grabWindow(0);
    resim.save(ekran, "PNG");
    if (qEnvironmentVariableIsSet("VLM_SCREENSHOT_QUIT")) vlm::SurecSonlandir(0);
  });
}

// Reports the first paint of the login window and ends the process.
class IlkBoyama : public QObject {
 public:
  bool eventFilter(QObject* nesne, QEvent* olay) override {
    if (olay->type() == QEvent::Paint && nesne->objectName() == QLatin1String("girisform")) {
      std::printf("boyandi\n");
      std::fflush(stdout);
      vlm::SurecSonlandir(0);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // "--kimlik" prints this workstation's identity, as the login sends it.
  if (argc > 1 && std::strcmp(argv[1], "--kimlik") == 0) {
    std::printf("%s\n", vlm::BilgisayarIdVer().toUtf8().constData());
    return 0;
  }
  vlm::TTabColorControlStyleHook::kaydet();
  vlm::Uygulama app(argc, argv);
  // The log for a support call, in the user's data folder (VLM_GUNLUK
  // names another file).
  vlm::GunlukAc(qEnvironmentVariableIsSet("VLM_GUNLUK") ? qEnvironmentVariable("VLM_GUNLUK")
                                                        : vlm::VarsayilanGunlukDosyasi());
  vlm::UygulamaHazirla();
  ekranGoruntusuHazirla();

  // "--olcum-giris": leave as soon as the login window has painted itself
  // (the start-up benchmark measures the time to that point).
  if (argc > 1 && std::strcmp(argv[1], "--olcum-giris") == 0) {
    static IlkBoyama bekci;
    app.installEventFilter(&bekci);
  }

  vlm::AnaPencere ana(vlm::ProgramGirisi);
  vlm::TForm1& form = ana.form();
  form.FormCreate();
  form.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  form.showMaximized();
  return app.exec();
}
