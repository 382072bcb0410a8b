#pragma once
// The ready-made product lists "Yeni Stoklar" and "Kampanyalı Stoklar": one
// class, configured per list. Each owns its page and its dataset, reloads
// on every showing of the page in the background and hands a double-clicked
// row over to the cart.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "cerceve.h"
#include "gridcolumn.h"
#include "musteritipi.h"
#include "urunlistesigetir.h"

namespace vlm {

class SekmeYuklemesi;
class DataSet;
class Grid;
class Oturum;
class Sayfa;

// What differs between the two lists.
struct UrunListesiAyari {
  UrunListesiTuru tur = UrunListesiTuru::Yeniler;
  QString nesneAdi;       // the module's object name
  SayfaTanimi sayfa;      // the tab: name, title, picture, busy animation
  QString sayacBasligi;   // what follows the counter: "n=Yeni Stoklar"
  QString gridAdi;        // "cxGrid6"
  QList<GridColumn> (*sutunlar)() = nullptr;
  QStringList yaziAilesi;  // the grid's face, the first one found
  int yaziPiksel = 13;
  bool ciftSatirBeyaz = true;  // the even rows white, the odd light grey
  // The width rule only while the grid is enabled (not during a load).
  bool kuralEtkinken = false;
  // Customer type 4: the tab is hidden (the campaign list), or the campaign
  // columns are hidden and not offered (the new-products list).
  bool tip4SekmeGizli = false;
  bool tip4KampanyaSutunlariGizli = false;

  static UrunListesiAyari yeniler();
  static UrunListesiAyari kampanyali();
};

class UrunListesi : public QObject {
  Q_OBJECT
 public:
  // Adds the page to the frame. The list must be freed before the frame and
  // the session.
  UrunListesi(Cerceve& cerceve, Oturum& oturum, UrunListesiAyari ayar);
  ~UrunListesi() override;

  // The two lists.
  static std::unique_ptr<UrunListesi> YeniStoklar(Cerceve& cerceve, Oturum& oturum);
  static std::unique_ptr<UrunListesi> KampanyaliStoklar(Cerceve& cerceve, Oturum& oturum);

  Sayfa* sayfa() const { return sayfa_; }
  DataSet& veri() { return *veri_; }
  const UrunListesiAyari& ayar() const { return ayar_; }

  // The page became the shown tab: a load in the background. A showing
  // while a load runs starts none of its own; one more load follows the
  // running one when the page is still shown then (the rows the user looks
  // at are never older than the latest showing).
  void sayfaGosterildi();
  bool yuklemeSuruyor() const;

  // The width rule by the screen's width, or by the width given.
  void SutunGenislikleri();
  void SutunGenislikleri(int ekranGenisligi);
  // The customer-type rules of the columns and the tab.
  void MusteriTipineUyarla(MusteriTipi tip);

 Q_SIGNALS:
  // A double click on a row: veri() stands on the product.
  void sepeteEkleIstendi(vlm::DataSet& veri);

 private:
  void sonuclandir(bool hata, bool yuklendi);
  void eksikSutunlariGizle();
  void ciftTiklandi();

  Cerceve& cerceve_;
  Oturum& oturum_;
  UrunListesiAyari ayar_;
  QPointer<Sayfa> sayfa_;
  std::unique_ptr<SekmeYuklemesi> yukleme_;
  // Shared with a running load, which may outlive the list.
  std::shared_ptr<DataSet> veri_;
  // Columns the last result lacked, hidden by the list with their state
  // before; each logged once.
  QSet<QString> bildirilenEksikler_;
  struct Gizlenen {
    bool gorunur;
    bool secicide;
  };
  QHash<QString, Gizlenen> eksikOnce_;

  struct Ui {
    Grid* grid = nullptr;
  } ui_;
};

}  // namespace vlm
