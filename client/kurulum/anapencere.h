#pragma once
// The composition root: the session, the main window's frame and every
// module's page, put together in the order of the tabs, with the flows
// between the modules. It is the only place that knows every module.
#include <QList>
#include <memory>

#include "tform1.h"

namespace vlm {

class BakiyeSekmesi;
class DuyuruSekmesi;
class OncekiSiparislerSekmesi;
class Oturum;
class Sayfa;
class SepetSekmesi;
class StokListesi;
class UrunListesi;

class AnaPencere {
 public:
  // Without a login window the frame goes on with the session's login
  // record as it stands (tests fill it beforehand).
  explicit AnaPencere(TForm1::GirisPenceresi giris = {});
  // The modules and their pages go first, then the frame, then the session.
  ~AnaPencere();
  AnaPencere(const AnaPencere&) = delete;
  AnaPencere& operator=(const AnaPencere&) = delete;

  Oturum& oturum() { return *oturum_; }
  TForm1& form() { return *form_; }
  StokListesi& stokListesi() { return *stokListesi_; }
  SepetSekmesi& sepet() { return *sepet_; }
  UrunListesi& yeniler() { return *yeniler_; }
  UrunListesi& kampanyali() { return *kampanyali_; }
  BakiyeSekmesi& bakiyeler() { return *bakiyeler_; }
  OncekiSiparislerSekmesi& oncekiler() { return *oncekiler_; }
  DuyuruSekmesi& duyurular() { return *duyurular_; }

 private:
  std::unique_ptr<Oturum> oturum_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<StokListesi> stokListesi_;
  std::unique_ptr<SepetSekmesi> sepet_;
  std::unique_ptr<UrunListesi> yeniler_;
  std::unique_ptr<UrunListesi> kampanyali_;
  std::unique_ptr<BakiyeSekmesi> bakiyeler_;
  std::unique_ptr<OncekiSiparislerSekmesi> oncekiler_;
  std::unique_ptr<DuyuruSekmesi> duyurular_;
  // The tabs whose modules are not built yet: empty pages in their places.
  QList<Sayfa*> bosSayfalar_;
};

}  // namespace vlm
