/*
 * Sends every message box through one global MessageService pointer. The helpers build a
 * MesajIstegi, log errors and warnings, and run the service on the user-interface thread,
 * returning its result code. Kinds and buttons are mapped to titles, captions, sounds and result
 * codes by fixed tables. ScriptedMessages takes over the pointer for its lifetime and restores the
 * previous one, so nested instances must end in reverse order.
 */
#include "mesaj.h"

#include "gunluk.h"
#include "seams.h"
#include "uithread.h"

namespace vlm {

namespace {
// Not owned. While it is null, nothing is shown and the result is mrNone.
MessageService* g_service = nullptr;
}

// Kinds outside 0..3, mtOzel included, give an empty title.
QString MesajBasligi(int tur) {
  switch (tur) {
    case mtUyari: return QStringLiteral("Uyarı");
    case mtHata: return QStringLiteral("Hata");
    case mtBilgi: return QStringLiteral("Bilgi");
    case mtSoru: return QStringLiteral("Soru");
    default: return QString();
  }
}

QString StandartMesajBasligi(int tur) {
  switch (tur) {
    case mtUyari: return QStringLiteral("Warning");
    case mtHata: return QStringLiteral("Error");
    case mtBilgi: return QStringLiteral("Information");
    case mtSoru: return QStringLiteral("Confirm");
    default: return QString();
  }
}

QString SesOlayi(int tur) {
  switch (tur) {
    case mtUyari: return QStringLiteral("dialog-warning");
    case mtHata: return QStringLiteral("dialog-error");
    case mtBilgi: return QStringLiteral("dialog-information");
    case mtSoru: return QStringLiteral("dialog-question");
    default: return QString();
  }
}

QString DugmeBasligi(MesajDugmesi dugme) {
  switch (dugme) {
    case mbYes: return QStringLiteral("Evet");
    case mbNo: return QStringLiteral("Hayır");
    case mbCancel: return QStringLiteral("Vazgeç");
    case mbOK: return QStringLiteral("Tamam");
    case mbAbort: return QStringLiteral("İptal");
    case mbRetry: return QStringLiteral("Tekrar");
    case mbIgnore: return QStringLiteral("Atla");
    case mbYesToAll: return QStringLiteral("Tümüne Evet");
    case mbNoToAll: return QStringLiteral("Tümüne Hayır");
    case mbHelp: return QStringLiteral("Yardım");
    // The '&' marks the access key in Qt captions.
    case mbAll: return QStringLiteral("&All");
  }
  return QString();
}

// Takes a single button. A combination such as mbYes|mbNo matches no case and gives mrNone.
int DugmeSonucu(MesajDugmesi dugme) {
  switch (dugme) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
  }
  return mrNone;
}

void setMessageService(MessageService* service) {
  g_service = service;
}
MessageService* messageService() {
  return g_service;
}

// Logging runs on the calling thread before the box appears. A plain box is logged as an error
// whatever its kind. The lambda captures by reference and writes sonuc, so the runOnUiThread call
// returns only after it has run. With no service, the result stays mrNone.
static int showOnUiThread(const MesajIstegi& istek, const QString& ses = QString()) {
  // What the user is told of errors and warnings goes to the log too; plain
  // boxes carry error texts as they come.
  if (istek.duz || istek.tur == mtHata)
    GunlugeYaz(GunlukTuru::Hata, istek.metin);
  else if (istek.tur == mtUyari)
    GunlugeYaz(GunlukTuru::Uyari, istek.metin);
  int sonuc = mrNone;
  runOnUiThread([&] {
    if (!ses.isEmpty()) SesCal(ses);
    if (g_service) sonuc = g_service->show(istek);
  });
  return sonuc;
}

int MesajGoster(const QString& metin, int tur, MesajDugmeleri dugmeler, MesajDugmesi varsayilan) {
  MesajIstegi istek;
  istek.metin = metin;
  istek.tur = tur;
  istek.dugmeler = dugmeler;
  istek.varsayilan = varsayilan;
  // Only this entry point passes a sound; ShowMessage and StandartMesaj are silent.
  return showOnUiThread(istek, SesOlayi(tur));
}

void ShowMessage(const QString& metin) {
  MesajIstegi istek;
  istek.metin = metin;
  // The kind stays mtOzel, so the box has no title or sound, and it is logged only because of duz.
  istek.duz = true;
  istek.dugmeler = mbOK;
  istek.varsayilan = mbOK;
  showOnUiThread(istek);
}

void StandartMesaj(const QString& metin, int tur) {
  MesajIstegi istek;
  istek.metin = metin;
  istek.tur = tur;
  istek.standart = true;
  istek.dugmeler = mbOK;
  istek.varsayilan = mbOK;
  showOnUiThread(istek);
}

ScriptedMessages::ScriptedMessages() : previous_(g_service) {
  g_service = this;
}
ScriptedMessages::~ScriptedMessages() {
  g_service = previous_;
}

// Records the box, calls the hook, then answers from the queue in first-in, first-out order. For
// example, after queue(mrNo), two boxes with default mbYes give mrNo (7) and then mrYes (6).
int ScriptedMessages::show(const MesajIstegi& istek) {
  shown_.append(istek);
  if (onShow) onShow(istek);
  if (!answers_.isEmpty()) return answers_.takeFirst();
  return DugmeSonucu(istek.varsayilan);
}

QStringList ScriptedMessages::texts() const {
  QStringList out;
  for (const auto& m : shown_) out << m.metin;
  return out;
}

}  // namespace vlm
