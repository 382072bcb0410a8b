#pragma once
// "Evrak Ayrıntı": a collection or payment of the statement, built, filled
// on the main connection and shown modally per opening; a card payment
// offers its receipt as a PDF file.
#include <QDialog>

#include "dataset.h"

class QPushButton;

namespace vlm {

class Connection;
class Grid;
class Oturum;

class Tayrinti_tahsilat : public QDialog {
  Q_OBJECT
 public:
  explicit Tayrinti_tahsilat(QWidget* sahip = nullptr);
  ~Tayrinti_tahsilat() override;

  // The collection, filled by the opener.
  DataSet TAH;
  // The main connection (the receipt's download) and the virtual-POS number
  // of the payment; the receipt is offered only for a number above 0.
  Connection* con = nullptr;
  int sirano = 0;

  // The amount format of the collection; "PDF Al" shown only for a card
  // payment (sirano above 0).
  void EnIyile();
  // "PDF Al": the receipt saved in the Documents folder and opened; a
  // failure to reach the server goes to the general error display.
  void belgeyazClick();

 private:
  struct Ui {
    Grid* cxGrid1 = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* Button2 = nullptr;  // "Excel Kaydet"
    QPushButton* belgeyaz = nullptr;  // "PDF Al"
  } ui_;
};

// A collection of the statement: Tahsilat and SanalposSiranoVer on the main
// connection (BaglantiAc, report 1); the window opens even when the
// connection did not (empty, without "PDF Al"); an error of the server goes
// to the general error display and no window opens.
void TahsilatGoster(Oturum& oturum, QWidget* sahip, int idno);

}  // namespace vlm
