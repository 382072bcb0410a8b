#pragma once
// "Cari Seçimi": the sales representative finds a customer account, sees its
// card and balance, fetches reports on it and chooses the account the
// program then works for. Along the top, counters of customers with a cart
// and of orders in each state, each a button that lists the customers
// concerned. Modal, built and freed per opening; the server calls run on the
// user-interface thread on the connection the opener gives.
#include <QDialog>
#include <functional>
#include <memory>

#include "dataset.h"
#include "temsilcikurallari.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;

namespace vlm {

class BuyukHarfKutusu;
class Connection;
class Grid;
class TSonucBilgisi;

class Tseccari : public QDialog {
  Q_OBJECT
 public:
  // "Bakiyelerini Göster": shows the open order balances of the account in
  // the record (a copy of the login record whose FCARINO is the focused
  // row's), modally, on the connection `bag`. Without one the entry does
  // nothing.
  using BakiyeGosterici =
      std::function<void(Connection& bag, const TSonucBilgisi& bilgi, QWidget* sahip)>;

  explicit Tseccari(QWidget* sahip = nullptr, BakiyeGosterici bakiye = {});
  ~Tseccari() override;

  // Given by the opener before the window is shown: the connection (the
  // main connection) and the program's own login record, which a choice
  // changes in place.
  Connection* bag = nullptr;
  TSonucBilgisi* bilgim = nullptr;

  // The counters, set by the opener before it shows the window; an error is
  // raised (the window is not to be shown then).
  void SepetSayisiYaz();
  void TusSonuclari();

  // The handlers. Server errors go to the general error display and leave
  // the window as it was.
  void FormShow();
  void NEdit1KeyDown();  // Enter in the search box
  void sBitBtn2Click();  // "Tüm Carileri Listeler"
  void sepettusClick() { listele(1); }
  void alinditusClick() { listele(2); }
  void onaylanditusClick() { listele(3); }
  void goruldutusClick() { listele(4); }
  void parcalihazirlandiClick() { listele(5); }
  void hazirlanditusClick() { listele(6); }
  void sevktusClick() { listele(7); }
  void Button1Click();  // "Seç"
  void Button2Click();  // "Vazgeç": ends the program
  void cxGrid1DBTableView1DblClick() { Button1Click(); }
  void cxGrid1DBTableView1FocusedRecordChanged();
  void C1Click() { RaporPdfAc(CariRaporu::CariOzeti); }
  void B1Click();
  void CariAlSatTablosuSatcl1Click() { RaporPdfAc(CariRaporu::AlisSatisTablosu); }
  void CariTopluAlacakVadeleri1Click() { RaporPdfAc(CariRaporu::TopluAlacakVadeleri); }

  const DataSet& CARILER() const { return CARILER_; }

 protected:
  bool eventFilter(QObject* nesne, QEvent* olay) override;
  void showEvent(QShowEvent* e) override;

 private:
  void kur();
  void CarileriAra();
  void listele(int tur);
  // After a list came: best fit, the first row focused, the panel.
  void yuklendi();
  void aramaKutusunaDon();
  std::optional<OdakSatiri> odakSatiri() const;
  void RaporPdfAc(CariRaporu rapor);

  BakiyeGosterici bakiye_;
  DataSet CARILER_;

  struct Ui {
    BuyukHarfKutusu* NEdit1 = nullptr;
    std::array<QToolButton*, 8> sayaclar{};  // SayacDugmeleri() in order
    QSplitter* splitter = nullptr;
    Grid* cxGrid1 = nullptr;
    QGroupBox* bilgiPaneli = nullptr;  // "Cari Bilgileri"
    QList<QLabel*> bilgiEtiketleri;    // CariPaneli() in order
    QMenu* popcari = nullptr;
    QAction* C1 = nullptr;
    QAction* B1 = nullptr;
    QAction* CariAlSatTablosuSatcl1 = nullptr;
    QAction* CariTopluAlacakVadeleri1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Seç"
    QPushButton* Button2 = nullptr;  // "Vazgeç"
  } ui_;
};

// How an opening of the window ended.
enum class CariSecimi {
  Secildi,    // a customer was chosen: the login record holds it
  Kapatildi,  // closed otherwise: the login record is unchanged
  Acilmadi,   // the counters could not be loaded (the general error display
              // said why); the window was not shown
};

// Opens the window for the opener: the connection and the login record
// given, the two counters loaded, then shown modally and freed.
CariSecimi CariSecimiCalistir(QWidget* sahip, Connection& bag, TSonucBilgisi& bilgi,
                              Tseccari::BakiyeGosterici bakiye = {});

}  // namespace vlm
