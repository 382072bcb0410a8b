#pragma once
// The announcements: the tab "Duyurular" (a picture per row, reloaded in the
// background at every showing), the double click on an announcement, the
// start-up steps of the announcement count and of the tab counters, and the
// opening advertisement shown once after the start-up. What an action asks
// of other modules (a tab, a product search) goes out as signals, wired by
// the composition root.
#include <QObject>
#include <QPointer>
#include <QString>

#include "sayfa.h"

class QTableWidget;

namespace vlm {

class BusyIndicator;
class Cerceve;
class Oturum;
enum class EylemTuru;

class DuyuruSekmesi : public QObject {
  Q_OBJECT
 public:
  // Adds the tab and installs the start-up steps "AcilisReklamAdetAl" and
  // "BalonYaz".
  DuyuruSekmesi(Cerceve& cerceve, Oturum& oturum);
  ~DuyuruSekmesi() override;

  Sayfa* sayfa() const { return sayfa_; }
  bool yukleniyor() const { return suruyor_; }

  // The tab was shown: the reload. A showing during a load is served after it.
  void sTabSheetduyuruShow();
  // The double click: the focused row's action.
  void cxGridduyuruBandedDuyuruDblClick();
  // The opening advertisement, modal; after OK its action.
  void AcilisReklamGoster();
  // Acts on an action text as the announcements do.
  void eylemUygula(const QString& arama);

 Q_SIGNALS:
  // "#KAMPANYA#", "#YENİ#", and any other text: a search for it.
  void kampanyaIstendi();
  void yenilerIstendi();
  void aramaIstendi(const QString& metin);
  // The announcement count arrived (on the user-interface thread).
  void acilisAdediGeldi(int adet);

 private:
  static void AcilisReklamAdetAl(const QPointer<DuyuruSekmesi>& modul);
  static void BalonYaz(const QPointer<DuyuruSekmesi>& modul);

  Cerceve& cerceve_;
  Oturum& oturum_;
  QPointer<Sayfa> sayfa_;
  BusyIndicator* gif_ = nullptr;
  bool suruyor_ = false;
  bool bekleyenGosterim_ = false;

  struct Ui {
    QTableWidget* cxGridduyuru = nullptr;
  } ui_;
};

}  // namespace vlm
