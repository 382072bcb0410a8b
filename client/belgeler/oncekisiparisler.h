#pragma once
// The tab "Önceki Siparişler": the account's orders, reloaded in the
// background every time the tab is shown. From a row the order's detail
// opens ("Siparişi İncele", double click); the popup also asks for the open
// balances and for every order line of the account, which other modules
// show (signals, wired by the composition root).
#include <QObject>
#include <QPointer>
#include <memory>

#include "sayfa.h"

class QAction;
class QMenu;

namespace vlm {

class SekmeYuklemesi;
class Cerceve;
class DataSet;
class Grid;
class Oturum;

class OncekiSiparislerSekmesi : public QObject {
  Q_OBJECT
 public:
  OncekiSiparislerSekmesi(Cerceve& cerceve, Oturum& oturum);
  ~OncekiSiparislerSekmesi() override;

  Sayfa* sayfa() const { return sayfa_; }
  const DataSet& ONCEKILER() const { return *ONCEKILER_; }

  // The tab was shown: the reload, the grid detached and disabled meanwhile.
  // A showing during a load is served after it.
  void soncekiShow();
  // "Siparişi İncele" and the double click: the focused order's detail,
  // loaded on the main connection and shown modally. Nothing without a
  // focused row, and no window when its lines could not be loaded.
  void S1Click();

 Q_SIGNALS:
  // "Sipariş Bakiyeleriniz".
  void bakiyelerIstendi();
  // "Tüm Siparişler": the order lines of every product.
  void tumSiparislerIstendi();

 private:
  void yuklendi(bool hata);

  Cerceve& cerceve_;
  Oturum& oturum_;
  QPointer<Sayfa> sayfa_;
  std::unique_ptr<SekmeYuklemesi> yukleme_;
  std::shared_ptr<DataSet> ONCEKILER_;

  struct Ui {
    Grid* cxGrid1 = nullptr;
    QMenu* poponceki = nullptr;
    QAction* S1 = nullptr;  // "Siparişi İncele"
    QAction* S2 = nullptr;  // "Sipariş Bakiyeleriniz"
    QAction* T1 = nullptr;  // "Tüm Siparişler"
  } ui_;
};

}  // namespace vlm
