#pragma once
// The two small dialogs of the open balances: a new balance for a line
// ("Bakiye Değiştir") and a new price and discount ("Fiyat Değiştir").
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace vlm {

class NumberEdit;
struct BakiyeSatiri;

class Tbakiyedegistir : public QDialog {
  Q_OBJECT
 public:
  explicit Tbakiyedegistir(QWidget* sahip);

  // The line into the header labels; "Elimizde:" is hidden for customer
  // type 0.
  void Doldur(const BakiyeSatiri& satir, int musteriTipi);
  // The new balance the user typed (1 … 1000).
  int yeniBakiye() const;

 protected:
  bool eventFilter(QObject* nesne, QEvent* olay) override;

 private:
  struct Ui {
    QLabel* barkod = nullptr;
    QLabel* adi = nullptr;
    QLabel* finishkod = nullptr;
    QLabel* marka = nullptr;
    QLabel* model = nullptr;
    QLabel* alinansiparis = nullptr;
    QLabel* teslimedilen = nullptr;
    QLabel* elimizdeBaslik = nullptr;
    QLabel* elimizde = nullptr;
    QLabel* eskibakiye = nullptr;
    QSpinBox* adet = nullptr;
    QPushButton* degistir = nullptr;
    QPushButton* vazgec = nullptr;
  } ui_;
};

class Tfiyatdegistir : public QDialog {
  Q_OBJECT
 public:
  Tfiyatdegistir(QWidget* sahip, double fiyat, double oran);

  double fiyat() const;
  double oran() const;

 protected:
  bool eventFilter(QObject* nesne, QEvent* olay) override;

 private:
  // After every key release in either box: the net price and the price
  // with VAT.
  void hesapla();

  struct Ui {
    NumberEdit* _fiyat = nullptr;
    NumberEdit* _iskonto = nullptr;
    QLabel* LBLNET = nullptr;
    QLabel* LABELKDV = nullptr;
    QPushButton* degistir = nullptr;
    QPushButton* vazgec = nullptr;
  } ui_;
};

}  // namespace vlm
