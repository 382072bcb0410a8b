#include "urunlistesigetir.h"

#include "cagri.h"
#include "connection.h"
#include "dataset.h"
#include "proxim.h"
#include "records.h"
#include "sayibicim.h"

namespace vlm {

bool UrunListesiGetir(UrunListesiTuru tur, const Connection& bagc, const TSonucBilgisi& sbilgi,
                      DataSet& veri) {
  const qint32 carino = sbilgi.CARINO();
  const qint32 tip = sbilgi.MusteriTipi();
  const auto r = KlonlaCagir(bagc, Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
    // The packet is read whole before a row is replaced: a failed call
    // leaves the list as it was.
    const QByteArray paket =
        tur == UrunListesiTuru::Yeniler ? p.YenilerVer2(carino) : p.KampanyaliVer2(carino, tip);
    struct Bastir {
      DataSet& v;
      explicit Bastir(DataSet& d) : v(d) { v.disableControls(); }
      ~Bastir() { v.enableControls(); }
    } bastir(veri);
    veri.loadFromPacket(paket);
    SayiBicimle(veri);
  });
  if (r.baglantiYok()) return true;
  r.degerYaDaAt();  // the operation's own error goes on to the caller
  return false;
}

bool YenileriGetir(const Connection& bagc, const TSonucBilgisi& sbilgi, DataSet& YENILER) {
  return UrunListesiGetir(UrunListesiTuru::Yeniler, bagc, sbilgi, YENILER);
}

bool KampanyalilariGetir(const Connection& bagc, const TSonucBilgisi& sbilgi, DataSet& kampstok) {
  return UrunListesiGetir(UrunListesiTuru::Kampanyali, bagc, sbilgi, kampstok);
}

}  // namespace vlm
