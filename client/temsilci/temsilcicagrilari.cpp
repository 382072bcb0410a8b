/*
 * Wraps the representative's server calls: customer search and basket lists, the basket count, the
 * key results and a report download. Each call opens the connection plainly with Acilis::Duz, and
 * degerYaDaAt raises the call's error.
 */
#include "temsilcicagrilari.h"

#include "belgeindir.h"
#include "cagri.h"
#include "connection.h"
#include "dataset.h"
#include "daycount.h"
#include "proxim.h"
#include "records.h"
#include "sayibicim.h"
#include "tablereader.h"

namespace vlm {

namespace {

// Each server method takes ownership of its own copy of the login record, so a fresh copy is made
// for every call.
std::unique_ptr<TSonucBilgisi> kopya(const TSonucBilgisi& bilgi) {
  auto k = std::make_unique<TSonucBilgisi>();
  k->Kopyala(bilgi);
  return k;
}

// The reader's rows into a dataset of their own; they replace the list's
// only when the whole answer has been read.
template <class F>
void listeGetir(Connection& bag, DataSet& cariler, F&& cagri) {
  DataSet yeni;
  // When the call raises, the old list stays as it was; a null reader gives an empty list.
  Cagir(bag, Acilis::Duz,
        [&](TServerMethods1Client& p) {
          TableReader* okuyucu = cagri(p);
          if (okuyucu) yeni.loadFromReader(*okuyucu);
        })
      .degerYaDaAt();
  // Numbers are formatted before the rows move into the list.
  SayiBicimle(yeni);
  cariler.takeFrom(yeni);
  // The cursor returns to the first row after each refill.
  cariler.first();
}

}  // namespace

void CarileriGetir(Connection& bag, const TSonucBilgisi& bilgi, const QString& aranan,
                   DataSet& cariler) {
  listeGetir(bag, cariler,
             [&](TServerMethods1Client& p) { return p.CariAra(kopya(bilgi), aranan); });
}

void CariListesiGetir(Connection& bag, const TSonucBilgisi& bilgi, int n, DataSet& cariler) {
  listeGetir(bag, cariler,
             [&](TServerMethods1Client& p) { return p.CariSepetVer(kopya(bilgi), n); });
}

int SepetSayisiAl(Connection& bag, const TSonucBilgisi& bilgi) {
  return Cagir(bag, Acilis::Duz,
               [&](TServerMethods1Client& p) { return p.SepetSayisi(kopya(bilgi)); })
      .degerYaDaAt();
}

void TusSonuclariAl(Connection& bag, const TSonucBilgisi& bilgi, TTusSonuclari& sonuc) {
  Cagir(bag, Acilis::Duz,
        [&](TServerMethods1Client& p) {
          const TTusSonuclari* t = p.TusSonuclariVer(kopya(bilgi));
          // No record: the counters are 0.
          if (t)
            sonuc.Kopyala(*t);
          else
            sonuc.Kopyala(TTusSonuclari());
        })
      .degerYaDaAt();
}

QString RaporIndir(Connection& bag, const TSonucBilgisi& bilgi, const RaporIstegi& istek,
                   const QDate& tarih1, const QDate& tarih2, const QString& klasor) {
  const QString yol = RaporDosyasi(klasor, istek.raporno, istek.carino);
  const int idno = bilgi.Sirano();
  // The dates are sent as day counts.
  const double gun1 = toDayCount(tarih1), gun2 = toDayCount(tarih2);
  const BelgeSonucu sonuc =
      BelgeIndir(bag, yol, [&](TServerMethods1Client& p, qint64& boy) {
        return p.RaporGetir(istek.raporno, istek.raporno, idno, istek.carino, istek.saticiadi,
                            gun1, gun2, boy);
      });
  // Returns the path only when the download ended with Acildi; any other result gives an empty
  // string.
  return sonuc == BelgeSonucu::Acildi ? yol : QString();
}

}  // namespace vlm
