/*
 * Supplies the application object and the program-wide set-up. Its notify passes every event on to
 * QApplication and catches any exception escaping a handler. The exception goes to
 * GenelHataGoster, and notify then reports that event as not handled. UygulamaHazirla sets the
 * number locale, the toolkit's translations, the tab style hook and the style, then installs the
 * message service and a save-dialog hook built on QFileDialog.
 */
#include "uygulama.h"

#include "async.h"
#include "mesajkutusu.h"
#include "seams.h"
#include "stil.h"
#include "yerel.h"

#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vlm {

Uygulama::Uygulama(int& argc, char** argv) : QApplication(argc, argv) {}

bool Uygulama::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    GenelHataGoster(std::current_exception());
    return false;
  }
}

namespace {
// "Excel|*.xls*" (description, bar, patterns; pairs may repeat) as Qt wants it.
QString qtFiltresi(const QString& filtre) {
  const QStringList parcalar = filtre.split(QLatin1Char('|'));
  QStringList out;
  // Each description and pattern pair becomes one entry: "Excel|*.xls;*.csv" gives "Excel (*.xls
  // *.csv)". A trailing description without patterns is dropped because the loop needs i + 1
  // inside the list.
  for (qsizetype i = 0; i + 1 < parcalar.size(); i += 2)
    out << parcalar[i] + QStringLiteral(" (") + QString(parcalar[i + 1]).replace(';', ' ') + ')';
  return out.join(QStringLiteral(";;"));
}
}  // namespace

bool QtCevirileriniYukle() {
  // The program speaks Turkish whatever the system's language: the
  // toolkit's own texts (file dialogs, standard buttons) too.
  static QTranslator ceviri;
  // The translator is static, so a later call that finds it already loaded returns true and
  // installs nothing again.
  if (!ceviri.isEmpty()) return true;
  if (!ceviri.load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                   QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;  // not installed: the toolkit's texts stay English
  return QCoreApplication::installTranslator(&ceviri);
}

void UygulamaHazirla() {
  // Static so that the registered service outlives this call.
  static QtMessageService mesajlar;
  SayiYereliniAyarla();
  QtCevirileriniYukle();
  TTabColorControlStyleHook::kaydet();
  StilUygula(QStringLiteral("Allports Red"));
  setMessageService(&mesajlar);
  setSaveDialogHook([](const SaveDialogRequest& istek) {
    QFileDialog d(QApplication::activeWindow(), istek.baslik, QString(), qtFiltresi(istek.filtre));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(istek.varsayilanUzanti);
    // A cancelled dialog, or one with no selection, yields an empty string.
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                         : QString();
  });
}

}  // namespace vlm
