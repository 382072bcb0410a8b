#pragma once
// "Evrak Ayrıntısı": an invoice's lines with its totals and header, built,
// filled on the main connection and shown modally per opening.
#include <QDialog>
#include <QHash>

#include "dataset.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vlm {

class Grid;
class Oturum;

class Tayrinti_fatura : public QDialog {
  Q_OBJECT
 public:
  explicit Tayrinti_fatura(QWidget* sahip = nullptr);
  ~Tayrinti_fatura() override;

  // The invoice's lines and its totals, filled by the opener.
  DataSet fatura;
  DataSet alt;

  // After loading: the columns best fitted (then sharing the grid's width in
  // proportion), the totals from the current row of `alt`, "Evrak Bilgileri"
  // from the current row of `fatura` (the last one received) as the grid
  // shows it, the window's place (left 40, as wide as the screen less 80,
  // as high as the screen less 150), the amount format of the lines.
  void EnIyile();

 private:
  // The visible columns share the grid's width in proportion to their best
  // fit (a column shown later by the user with its own width).
  void paylastir();
  QHash<QString, int> enIyi_;

  struct Ui {
    Grid* cxGrid1 = nullptr;
    QLabel *toplam = nullptr, *indirimtoplam = nullptr, *aratoplam = nullptr, *vergi = nullptr,
           *geneltoplam = nullptr;
    QGroupBox* evrakbilgileri = nullptr;
    QLabel *tarih = nullptr, *evrakcinsi = nullptr, *temsilci = nullptr, *evrakno = nullptr,
           *vade = nullptr;
    QPushButton* Kapat = nullptr;
    QPushButton* Button2 = nullptr;  // "Excel Kaydet"
  } ui_;
};

// An invoice of the statement: lines and totals loaded on the main
// connection (each with BaglantiAc, report 1), the window shown only when
// both came; an error of the server goes to the general error display and
// no window opens.
void FaturaGoster(Oturum& oturum, QWidget* sahip, int idno);

}  // namespace vlm
