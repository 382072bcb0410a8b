#pragma once
// "Stok Hareketleri": the movements of one product on the account, as the
// server's data packet gives them; read-only, centred on its owner. Built,
// filled and freed per use; the call runs on the user-interface thread.
#include <QByteArray>
#include <QDialog>

#include "dataset.h"

class QPushButton;

namespace vlm {

class Grid;
class Oturum;

class Thareket_stok : public QDialog {
  Q_OBJECT
 public:
  // The packet becomes the contents of `har`; a packet that cannot be read
  // raises vlm::Error.
  Thareket_stok(QWidget* sahip, const QByteArray& data);
  ~Thareket_stok() override;
  static Thareket_stok* Ac(QWidget* sahip, const QByteArray& data) {
    return new Thareket_stok(sahip, data);
  }

  const DataSet& har() const { return har_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  DataSet har_;
  bool ortalandi_ = false;
  struct Ui {
    Grid* cxGrid1 = nullptr;
    QPushButton* Kapat = nullptr;  // "Kapat"
  } ui_;
};

// "Stok Hareketleri": a fresh clone of the main connection opened with the
// quiet BaglantiAc (when it cannot be opened nothing more happens and
// nothing is said), StokHareketVer, the window shown modally and freed. An
// error raised by the call goes to the general error display.
void StokHareketleriAc(Oturum& oturum, QWidget* sahip, int stokno);

}  // namespace vlm
