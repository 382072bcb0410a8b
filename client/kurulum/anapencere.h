#pragma once
// The composition root: the session, the main window's frame and every
// module's page, put together in the order of the tabs, with the flows
// between the modules. It is the only place that knows every module.
#include <memory>

#include "tform1.h"
#include "tgirisform.h"
#include "tseccari.h"

namespace vlm {

class CariEkstre;
class BakiyeSekmesi;
class DuyuruSekmesi;
class OncekiSiparislerSekmesi;
class Oturum;
class Sayfa;
class SepetSekmesi;
class StokListesi;
class UrunListesi;

// "Bakiyelerini Göster" of the customer selection. Empty for now: the entry
// does nothing until the open-balances window is put in here.
Tseccari::BakiyeGosterici BakiyeGosterici();

// The login's customer selection for customer types 1 and 2: the window on
// the login's connection and record; true only when a customer was chosen.
Tgirisform::CariSecici GiristeCariSecici();

// The program's login: the login window on the session's connection and
// login record, with the customer selection.
bool ProgramGirisi(QWidget* sahip, Oturum& oturum);

class AnaPencere {
 public:
  // Without a login window the frame goes on with the session's login
  // record as it stands (tests fill it beforehand).
  explicit AnaPencere(TForm1::GirisPenceresi giris = {});
  // The modules and their pages go first, then the frame, then the session.
  ~AnaPencere();
  AnaPencere(const AnaPencere&) = delete;
  AnaPencere& operator=(const AnaPencere&) = delete;

  // "Başka Cari Seç": the customer selection on the main connection and the
  // session's login record; then, whatever the window's result, the session
  // announces the changed login record and every module refreshes itself
  // (header, cart, stock list). When the window could not be opened nothing
  // changes.
  void CariDegistir();

  Oturum& oturum() { return *oturum_; }
  TForm1& form() { return *form_; }
  StokListesi& stokListesi() { return *stokListesi_; }
  SepetSekmesi& sepet() { return *sepet_; }
  UrunListesi& yeniler() { return *yeniler_; }
  UrunListesi& kampanyali() { return *kampanyali_; }
  CariEkstre& cariEkstre() { return *cariEkstre_; }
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
  std::unique_ptr<CariEkstre> cariEkstre_;
  std::unique_ptr<BakiyeSekmesi> bakiyeler_;
  std::unique_ptr<OncekiSiparislerSekmesi> oncekiler_;
  std::unique_ptr<DuyuruSekmesi> duyurular_;
};

}  // namespace vlm
