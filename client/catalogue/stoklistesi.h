#pragma once
// The stock list: the page "Stok Listesi" with its grid, the search box's
// behaviour and the background search.
#include <QObject>
#include <QPointer>
#include <memory>

#include "musteritipi.h"
#include "sayfa.h"

class QAction;
class QMenu;

namespace vlm {

class BusyIndicator;
class Cerceve;
class DataSet;
class Grid;
class Oturum;

class StokListesi : public QObject {
  Q_OBJECT
 public:
  // Adds the page to the frame and takes over the search box and the "Ara"
  // and "Temizle" buttons. The list must be freed before the frame.
  StokListesi(Cerceve& cerceve, Oturum& oturum);
  ~StokListesi() override;

  Sayfa* sayfa() const { return sayfa_; }
  DataSet& stok() { return *stok_; }

  // Enter in the search box (also "Ara").
  void Ara();
  void SpeedButton2Click();  // "Ara"
  void SpeedButton1Click();  // "Temizle"
  void StokSutunGenislikleri();
  bool aramaSuruyor() const { return suruyor_; }
  // The customer-type rules of the list's columns.
  void MusteriTipineUyarla(MusteriTipi tip);
  // Another customer account was chosen: the rows (priced for the previous
  // one) go, the caption becomes "0=Stok Listesi", the page is shown and
  // the search text selected and focused. A search still running is
  // emptied when it ends.
  void CariDegisti();

 Q_SIGNALS:
  // A double click on a row or "Sepete Ekle": stok() stands on the product.
  void sepeteEkleIstendi(vlm::DataSet& stok);
  // "Siparişleri Göster" and "Stok Hareketleri" for the focused product.
  void siparislerIstendi(int stokno);
  void hareketlerIstendi(int stokno);

 protected:
  bool eventFilter(QObject* nesne, QEvent* olay) override;

 private:
  void sonuclandir(bool hata);
  void cxGrid1DBTableView1DblClick();
  int odaktakiStokNo() const;
  void popupEtkin(bool etkin);

  Cerceve& cerceve_;
  Oturum& oturum_;
  QPointer<Sayfa> sayfa_;
  BusyIndicator* gifstokara_ = nullptr;
  // Shared with a running search, which may outlive the list.
  std::shared_ptr<DataSet> stok_;
  bool suruyor_ = false;
  bool bosaltilacak_ = false;  // the running search's rows are a previous customer's

  struct Ui {
    Grid* cxGrid1 = nullptr;
    QMenu* popstok = nullptr;
    QAction* sepeteEkle = nullptr;            // "Sepete Ekle"
    QAction* siparisleriGoster = nullptr;     // "Siparişleri Göster"
    QAction* stokHareketleri = nullptr;       // "Stok Hareketleri"
    QAction* siparisBakiyeleriniz = nullptr;  // "Sipariş Bakiyeleriniz"
  } ui_;
};

}  // namespace vlm
