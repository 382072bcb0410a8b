#pragma once
// "Sipariş Hareketleri": the account's order lines, of one product or of
// all, read-only, with their sums and the spreadsheet export. Built, filled
// and freed per use; the call runs on the user-interface thread.
#include <QDialog>
#include <memory>

#include "dataset.h"
#include "musteritipi.h"

class QPushButton;

namespace vlm {

class Connection;
class Grid;
class Oturum;
class TSonucBilgisi;

class Ttumsiparisler : public QDialog {
  Q_OBJECT
 public:
  // `bagim` is a clone of the main connection made by the caller.
  Ttumsiparisler(QWidget* sahip, std::unique_ptr<Connection> bagim, const TSonucBilgisi& bilgi,
                 int stokno);
  ~Ttumsiparisler() override;

  // The customer-type rules of the columns.
  void MusteriTipineUyarla(MusteriTipi tip);
  // Opens `bagim` once (no retries), asks for the lines and copies them into
  // the grid's dataset; `bagim` is closed again on every path. An error of
  // the opening or of the call is raised.
  void Getir();
  // Left and top at 50, as wide as the screen less 100, as high as the
  // screen less 150.
  void Goster();

  int stokno() const { return stokno_; }
  const DataSet& bakiyesepet() const { return bakiyesepet_; }

 private:
  std::unique_ptr<Connection> bagim_;
  std::unique_ptr<TSonucBilgisi> bilgi_;
  int stokno_ = 0;
  DataSet bakiyesepet_;

  struct Ui {
    Grid* cxGrid1 = nullptr;
    QPushButton* Kapat = nullptr;         // "Kapat"
    QPushButton* ExcelKaydet = nullptr;   // "Excel Kaydet"
  } ui_;
};

// "Siparişleri Göster" (one product) and "Tüm Siparişler" (stokno 0): the
// window owned by `sahip`, filled on a fresh clone of the main connection,
// shown modally and freed. When the server cannot be reached (or the call
// fails) no window opens and the error goes to the general error display.
void SiparisHareketleriAc(Oturum& oturum, QWidget* sahip, int stokno);
// "Tüm Siparişler" of the previous orders: every order line of the account.
inline void TumSiparislerAc(Oturum& oturum, QWidget* sahip) {
  SiparisHareketleriAc(oturum, sahip, 0);
}

}  // namespace vlm
