#pragma once
// "Sipariş Ayrıntısı": the lines of one previous order, their totals with a
// flat 18 % VAT, and the order's footer; read-only, with the export.
// Built, filled and freed per opening.
#include <QDialog>
#include <memory>

#include "dataset.h"

class QPushButton;

namespace vlm {

class Grid;
class SiparisDipPaneli;
class TSiparisDipAyrinti;

class Tayrinti_siparis : public QDialog {
  Q_OBJECT
 public:
  explicit Tayrinti_siparis(QWidget* sahip);
  ~Tayrinti_siparis() override;

  // The lines table and the footer record, filled by the opener.
  DataSet& sepet() { return sepet_; }
  TSiparisDipAyrinti& asagi() { return *asagi_; }

  // The totals of the lines in table order, then DipYaz.
  void SepetHesapla();
  // The footer into the labels and memos (the seller's note after ours), and
  // the window's size: left and top at 50, the screen's width less 100, its
  // height less 150.
  void DipYaz();
  void Button2Click();  // "Excel Kaydet"

 private:
  DataSet sepet_;
  std::unique_ptr<TSiparisDipAyrinti> asagi_;

  struct Ui {
    Grid* cxGrid2 = nullptr;
    SiparisDipPaneli* dip = nullptr;
    QPushButton* Button1 = nullptr;  // "Kapat"
    QPushButton* Button2 = nullptr;  // "Excel Kaydet"
  } ui_;
};

}  // namespace vlm
