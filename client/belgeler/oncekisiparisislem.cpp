#include "oncekisiparisislem.h"

#include "dataset.h"
#include "sayibicim.h"
#include "tablereader.h"

namespace vlm {

namespace {

// A result table into the dataset, replacing its rows; no table leaves it
// empty.
void yukle(TableReader* okuyucu, DataSet& veri) {
  if (okuyucu)
    veri.loadFromReader(*okuyucu);
  else
    veri.clear();
  veri.first();
  SayiBicimle(veri);
}

}  // namespace

bool OncekileriGetir(Connection& klon, int carino, DataSet& ONCEKILER) {
  // The rows go into a dataset of the load's own first, so that a copy that
  // breaks off leaves the list's rows as they were.
  DataSet yeni;
  const auto r = Cagir(klon, Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
    yukle(p.OncekiSiparisler(carino), yeni);
  });
  if (!r) return true;
  ONCEKILER = std::move(yeni);
  return false;
}

bool SiparisSatirlariGetir(Connection& bagc, int carino, int idno, DataSet& sepet) {
  auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    yukle(p.SiparisAyrintisi2(carino, idno), sepet);
  });
  if (r.baglantiYok()) return false;
  r.degerYaDaAt();
  return true;
}

}  // namespace vlm
