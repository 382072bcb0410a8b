#pragma once
// "Bakiye Siparişler": the account's open order balances with the footer of
// the order each belongs to, their totals and the export; a balance can be
// deleted or changed, and (customer type 2) its price and discount. One
// window for three openings (BakiyeAcilisi): filling the tab "Bakiyeler",
// modal from the previous orders, maximised from the customer selection.
// Every call runs on the user-interface thread on the connection given,
// opened once and closed after; its failure reaches the general error
// display.
#include <QDialog>
#include <memory>

#include "bakiyeislem.h"
#include "dataset.h"

class QMenu;
class QAction;
class QPushButton;

namespace vlm {

class Connection;
class Grid;
class SiparisDipPaneli;
class TSiparisDipAyrinti;
class TSonucBilgisi;

class Tbakiyesiparisler : public QDialog {
  Q_OBJECT
 public:
  // `bagim` is the connection to use (the main one), `bilgi` the login
  // record whose account is shown (copied; its customer type decides the
  // columns). Embedded, the window has no border and no "Kapat".
  Tbakiyesiparisler(Connection& bagim, const TSonucBilgisi& bilgi, BakiyeAcilisi acilis,
                    QWidget* sahip);
  ~Tbakiyesiparisler() override;

  // Loads the balances and the totals.
  void BakiyeAlalim();
  // Modal: left and top at 50, the screen's width less 100, its height less
  // 150. From the customer selection: maximised.
  void Goster();

  // The popup: "Bakiyeyi Sil", "Bakiye Değiştir", "Fiyat Değiştir"; and
  // "Excel Kaydet". Without a focused row the three entries do nothing.
  void B1Click();
  void B2Click();
  void F1Click();
  void Button2Click();

  const DataSet& bakiyesepet() const { return bakiyesepet_; }

 private:
  // Another line got the focus: its order's footer.
  void cxGridDBTableView1FocusedRecordChanged(int satir);
  // A change the server refused: said so (the list is reloaded regardless).
  static void islemYapilamadi();

  Connection& bagim_;
  std::unique_ptr<TSonucBilgisi> bilgi_;
  std::unique_ptr<TSiparisDipAyrinti> asagi_;
  BakiyeAcilisi acilis_;
  DataSet bakiyesepet_;

  struct Ui {
    Grid* cxGrid1 = nullptr;
    SiparisDipPaneli* dip = nullptr;
    QPushButton* Button1 = nullptr;  // "Kapat"
    QPushButton* Button2 = nullptr;  // "Excel Kaydet"
    QMenu* popup = nullptr;
    QAction* B1 = nullptr;  // "Bakiyeyi Sil"
    QAction* B2 = nullptr;  // "Bakiye Değiştir"
    QAction* F1 = nullptr;  // "Fiyat Değiştir"
  } ui_;
};

// The modal openings: the window owned by `sahip`, loaded, shown and freed.
// "Sipariş Bakiyeleriniz" of the previous orders uses BakiyeAcilisi::Modal;
// the customer selection BakiyeAcilisi::CariSecimi with a copy of the login
// record for the chosen account. A failure of the load goes to the general
// error display and opens no window.
void BakiyeleriGoster(Connection& bagim, const TSonucBilgisi& bilgi, BakiyeAcilisi acilis,
                      QWidget* sahip);

}  // namespace vlm
