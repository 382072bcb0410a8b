/*
 * Implements the balance logic without widgets: the column rules for each opening, reading the
 * current balance row into a BakiyeSatiri, the price dialog's arithmetic, and the server calls.
 * Every call goes through Cagir with a lambda that runs against the server client. degerYaDaAt
 * then returns the lambda's result or raises the failure. The three change calls each send a fresh
 * copy of the login record made by kopya, and they return true when the server's answer is not
 * zero.
 */
#include "bakiyeislem.h"

#include <QLocale>
#include <memory>

#include "cagri.h"
#include "dataset.h"
#include "records.h"
#include "sayibicim.h"
#include "sepetislem.h"
#include "tablereader.h"

namespace vlm {

// The price flags depend only on the type. CariSecimi turns eldeki and alinanVerilen on for every
// type and leaves durumGizli false. Modal differs from Gomulu only in leaving alinanVerilen false.
BakiyeGorunumu BakiyeGorunumuHesapla(MusteriTipi tip, BakiyeAcilisi acilis) {
  BakiyeGorunumu g;
  g.ilkFiyat = g.fiyatDegistir = BakiyeFiyatiDegistirir(tip);
  switch (acilis) {
    case BakiyeAcilisi::Gomulu:
      g.eldeki = g.alinanVerilen = BirdenCokCariyeCalisir(tip);
      g.durumGizli = StokDurumuGizli(tip);
      break;
    case BakiyeAcilisi::Modal:
      g.eldeki = BirdenCokCariyeCalisir(tip);
      g.durumGizli = StokDurumuGizli(tip);
      break;
    case BakiyeAcilisi::CariSecimi:
      g.eldeki = g.alinanVerilen = true;
      break;
  }
  return g;
}

// Reads only the current row. TESLIMEDILEN is turned into text here, while ELDEKI is taken as the
// text the row already holds.
BakiyeSatiri BakiyeSatiriOku(const DataSet& v) {
  BakiyeSatiri s;
  s.stokno = SatirTamsayi(v, u"STOK_STOKNO");
  s.sepetSirano = SatirTamsayi(v, u"SIRANO");
  s.siparisSirano = SatirTamsayi(v, u"STOKHAR_NO");
  s.miktar = SatirSayi(v, u"MIKTAR");
  s.kalan = SatirSayi(v, u"KALAN");
  s.birimFiyat = SatirSayi(v, u"BIRIMFIYAT");
  s.oran1 = SatirSayi(v, u"INDIRIMORANI1");
  s.barkod = SatirMetin(v, u"BARKOD");
  s.aciklama = SatirMetin(v, u"ACIKLAMA");
  s.finishkod = SatirMetin(v, u"FINISHKOD");
  s.marka = SatirMetin(v, u"MARKA");
  s.model = SatirMetin(v, u"MODEL");
  s.teslimEdilen = KisaSayiMetni(SatirSayi(v, u"TESLIMEDILEN"));
  s.eldeki = SatirMetin(v, u"ELDEKI");
  return s;
}

// OmitGroupSeparator leaves thousands unseparated, and FloatingPointShortest gives the fewest
// digits that read back as the same double. For example, 1234.0 gives "1234", and 2.5 gives "2,5"
// in a locale whose decimal separator is a comma.
QString KisaSayiMetni(double x) {
  QLocale yerel;
  yerel.setNumberOptions(yerel.numberOptions() | QLocale::OmitGroupSeparator);
  return yerel.toString(x, 'g', QLocale::FloatingPointShortest);
}

FiyatHesabi FiyatDegistirHesapla(double fiyat, double oran) {
  FiyatHesabi h;
  // A rate of 0 or below leaves the price as it is. For example, 100 at a rate of 25 gives 75, and
  // kdvDahil is 75 * 1.18 = 88.5.
  h.net = oran > 0 ? fiyat - fiyat * oran / 100 : fiyat;
  h.kdvDahil = h.net * 1.18;
  return h;
}

namespace {
// The copy is passed as a unique_ptr, so each call gets its own record and the caller keeps its
// original.
std::unique_ptr<TSonucBilgisi> kopya(const TSonucBilgisi& bilgi) {
  auto k = std::make_unique<TSonucBilgisi>();
  k->Kopyala(bilgi);
  return k;
}
}  // namespace

void BakiyeleriGetir(Connection& bagim, const TSonucBilgisi& bilgi, DataSet& bakiyesepet) {
  const int carino = bilgi.CARINO();
  Cagir(bagim, Acilis::Duz,
        [&](TServerMethods1Client& p) {
          // A null reader empties the set rather than leaving the old rows. first() puts the
          // cursor on the first row before SayiBicimle formats the columns.
          TableReader* okuyucu = p.BakiyelerVer2(carino);
          if (okuyucu)
            bakiyesepet.loadFromReader(*okuyucu);
          else
            bakiyesepet.clear();
          bakiyesepet.first();
          SayiBicimle(bakiyesepet);
        })
      .degerYaDaAt();
}

bool SiparisDipGetir(Connection& bagim, int idno, TSiparisDipAyrinti& asagi, Acilis acilis) {
  // When there is no footer, a default-constructed record is copied in, so asagi does not keep the
  // previous order's details.
  auto r = Cagir(bagim, acilis, [&](TServerMethods1Client& p) {
    if (const TSiparisDipAyrinti* dip = p.SiparisAytintisiDip(0, idno))
      asagi.Kopyala(*dip);
    else
      asagi.Kopyala(TSiparisDipAyrinti());
  });
  // With an opening other than Duz, a connection that could not be opened gives false without
  // raising. Every other failure is raised by degerYaDaAt.
  if (r.baglantiYok() && acilis != Acilis::Duz) return false;
  r.degerYaDaAt();
  return true;
}

bool BakiyeSil(Connection& bagim, const TSonucBilgisi& bilgi, const BakiyeSatiri& s) {
  return Cagir(bagim, Acilis::Duz,
               [&](TServerMethods1Client& p) {
                 return p.BakiyeDuzenle(kopya(bilgi), s.stokno, s.sepetSirano, s.siparisSirano,
                                        s.miktar, s.kalan, s.barkod);
               })
             .degerYaDaAt() != 0;
}

bool BakiyeDegistir(Connection& bagim, const TSonucBilgisi& bilgi, const BakiyeSatiri& s,
                    double yeniBakiye) {
  return Cagir(bagim, Acilis::Duz,
               [&](TServerMethods1Client& p) {
                 return p.BakiyeDegistir(kopya(bilgi), s.stokno, s.sepetSirano, s.siparisSirano,
                                         yeniBakiye, yeniBakiye, s.barkod);
               })
             .degerYaDaAt() != 0;
}

bool BakiyeFiyatDegistir(Connection& bagim, const TSonucBilgisi& bilgi, const BakiyeSatiri& s,
                         double fiyat, double oran) {
  return Cagir(bagim, Acilis::Duz,
               [&](TServerMethods1Client& p) {
                 return p.BakiyeFiyatDegistir(kopya(bilgi), 0, s.sepetSirano, s.siparisSirano,
                                              s.miktar, s.miktar, s.barkod, fiyat, oran);
               })
             .degerYaDaAt() != 0;
}

}  // namespace vlm
