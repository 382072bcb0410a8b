#pragma once
// "Raporlar": the orders taken, grouped by sales representative, and the
// products sold, for a date range. Created per opening, maximised and modal;
// a report loads on the window's own connection when "Göster" is pressed.
#include <QDialog>
#include <memory>

#include "dataset.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTabWidget;

namespace vlm {

class Connection;
class Grid;
class Oturum;
class TSonucBilgisi;

class Traporform : public QDialog {
  Q_OBJECT
 public:
  explicit Traporform(QWidget* sahip = nullptr);
  ~Traporform() override;

  // A clone of the main connection, opened only for a load; the main
  // window's login record (a copy of it goes with every call).
  std::unique_ptr<Connection> bag;
  const TSonucBilgisi* sbilgi = nullptr;

  // The two tables with their fixed layouts.
  DataSet siparis;
  DataSet stok;

  // "Göster": the report of the tab shown; the other keeps its rows.
  void Button1Click();
  void AlinanSiparislerGetir();
  void SatilanStoklarGetir();

 private:
  struct Ui {
    QLabel* Label1 = nullptr;  // "Tarihler"
    QDateTimeEdit* tarih1 = nullptr;
    QDateTimeEdit* tarih2 = nullptr;
    QPushButton* Button1 = nullptr;  // "Göster"
    QTabWidget* cxPageControl1 = nullptr;
    QWidget* alinan = nullptr;  // "Alınan Siparişler"
    QWidget* satilan = nullptr;  // "Satılan Stoklar"
    Grid* cxGrid1 = nullptr;     // siparis
    Grid* cxGrid2 = nullptr;     // stok
  } ui_;
};

// R1Click: the window with a clone of the main connection and the login
// record, maximised and modal, freed when closed.
void RaporlarAc(Oturum& oturum, QWidget* sahip);

}  // namespace vlm
