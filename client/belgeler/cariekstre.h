#pragma once
// The tab "Cari Ekstre": the account's movements with the running balance
// the client works out, reloaded in the background on every showing; a
// movement opens its invoice or its collection.
#include <QObject>
#include <QPointer>
#include <memory>

#include "cerceve.h"
#include "sayfa.h"

class QAction;
class QMenu;

namespace vlm {

class SekmeYuklemesi;
class DataSet;
class Grid;
class Oturum;

class CariEkstre : public QObject {
  Q_OBJECT
 public:
  // Adds the page to the frame; the module must be freed before the frame
  // and the session.
  CariEkstre(Cerceve& cerceve, Oturum& oturum);
  ~CariEkstre() override;

  Sayfa* sayfa() const { return sayfa_; }
  DataSet& EKSTRE() { return *veri_; }

  // sccariekstreShow: a load in the background, then the balance pass. A
  // showing while a load runs is served after it, never a second load at
  // once.
  void sccariekstreShow();
  bool yuklemeSuruyor() const;

  // "Hareket İncele" and the double click: the focused row's document, by
  // its kind; nothing without a focused row or while a load runs.
  void H1Click();

 private:
  void sonuclandir(bool hata);

  Cerceve& cerceve_;
  Oturum& oturum_;
  QPointer<Sayfa> sayfa_;
  std::unique_ptr<SekmeYuklemesi> yukleme_;
  // Shared with a running load, which may outlive the module.
  std::shared_ptr<DataSet> veri_;

  struct Ui {
    Grid* cxekstre = nullptr;
    QMenu* popekstre = nullptr;
    QAction* H1 = nullptr;  // "Hareket İncele"
  } ui_;
};

}  // namespace vlm
