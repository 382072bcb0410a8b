/*
 * Wraps the server's cart and order calls, one TServerMethods1Client call each, run through Cagir
 * on the given connection or KlonlaCagir on a fresh clone of it. Each wrapper turns an unopenable
 * connection into its own plain value (-1, false, nothing or empty), and lets degerYaDaAt raise a
 * failure of the call itself. UrunResmiOku, SecimGonder and CariBakiyeUyariBak handle call
 * failures themselves instead of raising them. A successful add or line update reloads the cart
 * through SepetGetir, so the caller's dataset follows the server.
 */
#include "sepetislem.h"

#include "cagri.h"
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "mesaj.h"
#include "proxim.h"
#include "records.h"
#include "sayibicim.h"
#include "streamcopy.h"
#include "tablereader.h"

#include <QLocale>
#include <cmath>

namespace vlm {

namespace {

// Bytes of the reported size that are not a JPEG picture.
class ResimHatasi : public Error {
 public:
  using Error::Error;
};

// Each server call gets its own freshly filled record, made with Kopyala, rather than the caller's
// object.
std::unique_ptr<TSonucBilgisi> kopya(const TSonucBilgisi& kaynak) {
  auto k = std::make_unique<TSonucBilgisi>();
  k->Kopyala(kaynak);
  return k;
}

}  // namespace

qint32 SatirTamsayi(const DataSet& veri, QStringView sutun) {
  const Field* f = veri.fieldByName(sutun);
  return f ? f->asInteger() : 0;
}

double SatirSayi(const DataSet& veri, QStringView sutun) {
  const Field* f = veri.fieldByName(sutun);
  return f ? f->asFloat() : 0;
}

QString SatirMetin(const DataSet& veri, QStringView sutun) {
  const Field* f = veri.fieldByName(sutun);
  return f ? f->asString() : QString();
}

// The packet replaces the dataset's contents only after the clone answered; SayiBicimle runs on
// the loaded columns.
bool SepetGetir(const Connection& bagc, const TSonucBilgisi& sbilgi, DataSet& sepet) {
  const int carino = sbilgi.CARINO();
  auto paket = KlonlaCagir(bagc, Acilis::BaglantiAc1,
                           [carino](TServerMethods1Client& p) { return p.SepetVer2(carino); });
  if (paket.baglantiYok()) return false;
  sepet.loadFromPacket(std::move(paket).degerYaDaAt());
  SayiBicimle(sepet);
  return true;
}

// Every cell is taken from whatever row of liste is current when the call runs.
int SepeteEkle(Connection& bagc, const TSonucBilgisi& sbilgi, const DataSet& liste, DataSet& sepet,
               double miktar, double fiyat, const Oranlar& isk) {
  const auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    return p.SepetEkle2(kopya(sbilgi), sbilgi.CARINO(), SatirTamsayi(liste, u"STOK_STOKNO"),
                        SatirMetin(liste, u"BARKOD"), SatirMetin(liste, u"ADI"), miktar,
                        SatirTamsayi(liste, u"KDV"), fiyat, isk[0], sbilgi.Sirano(),
                        SatirTamsayi(liste, u"K"), isk[1], isk[2], isk[3]);
  });
  if (r.baglantiYok()) return -1;
  const int sonuc = r.degerYaDaAt();
  // Only a result of 1 reloads the cart, and the reload's own outcome is ignored; any other result
  // leaves sepet as it was and is passed back to the caller.
  if (sonuc == 1) SepetGetir(bagc, sbilgi, sepet);
  return sonuc;
}

std::optional<QImage> UrunResmiOku(Connection& bagc, int stokno) {
  const auto r =
      Cagir(bagc, Acilis::BaglantiAc1, [stokno](TServerMethods1Client& p) -> std::optional<QByteArray> {
        qint64 boy = 0;
        QIODevice* akis = p.ResimVer5(stokno, boy);  // sets boy: read it only afterwards
        // A reported size of 0 skips the stream copy entirely and yields nothing without a
        // message.
        if (boy == 0) return std::nullopt;
        return copyStream(akis, boy);
      });
  if (r.baglantiYok()) return std::nullopt;
  // Unlike the other wrappers, a call failure here is shown in a message box, not raised.
  if (!r) {
    ShowMessage(r.hata().turAdi() + QStringLiteral(": ") + r.hata().metin());
    return std::nullopt;
  }
  if (!*r) return std::nullopt;
  QImage resim;
  // Bytes that fail to decode are wrapped in a ResimHatasi, so the message has the same
  // kind-and-text shape as a call failure.
  if (!resim.loadFromData(**r, "JPEG") || resim.isNull()) {
    const std::exception_ptr hata = std::make_exception_ptr(
        ResimHatasi(QStringLiteral("Ürün resmi JPEG olarak çözülemedi (%1 bayt).")
                        .arg(QLocale().toString(qlonglong((*r)->size())))));
    ShowMessage(HataTuru(hata) + QStringLiteral(": ") + errorText(hata));
    return std::nullopt;
  }
  return resim;
}

SecimSonucu SecimGonder(const Connection& bagc, int sirano, int secim) {
  const auto r = KlonlaCagir(bagc, Acilis::BaglantiAc1, [=](TServerMethods1Client& p) {
    p.SepetSecimGuncelle(sirano, secim);
  });
  if (r) return SecimSonucu::Gitti;
  return r.baglantiYok() ? SecimSonucu::BaglantiYok : SecimSonucu::CagriHatasi;
}

bool SecimKaydet(const Connection& bagc, int sirano, int secim) {
  return SecimGonder(bagc, sirano, secim) == SecimSonucu::Gitti;
}

// Example: with siranolar 5, 7, 9 and a failed call on 7, giden is 5 and 9 and ilerleme hears 1,
// 2, 3. If 7's connection cannot be opened instead, giden is 5 and ilerleme hears only 1. A failed
// call still counts as done.
QList<int> SecimleriKaydet(const Connection& bagc, const QList<int>& siranolar, int secim,
                           const std::function<void(int)>& ilerleme) {
  QList<int> giden;
  giden.reserve(siranolar.size());
  int yapilan = 0;
  for (const int sirano : siranolar) {
    const SecimSonucu s = SecimGonder(bagc, sirano, secim);
    if (s == SecimSonucu::BaglantiYok) break;
    if (s == SecimSonucu::Gitti) giden.append(sirano);
    if (ilerleme) ilerleme(++yapilan);
  }
  return giden;
}

int SepetSatirGuncelle(Connection& bagc, const TSonucBilgisi& sbilgi, const SepetSatiri& satir,
                       double miktar, double fiyat, DataSet& sepet) {
  const auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    // stokno goes as 0, and KDV is rounded by lround, half away from zero, so 17.5 is sent as 18.
    return p.SepetGuncelle2(kopya(sbilgi), sbilgi.CARINO(), 0, satir.barkod, satir.stokadi, miktar,
                            std::lround(satir.kdv), fiyat, satir.oranlar[0], sbilgi.Sirano(),
                            satir.sirano, satir.oranlar[1], satir.oranlar[2], satir.oranlar[3]);
  });
  if (r.baglantiYok()) return -1;
  const int sonuc = r.degerYaDaAt();
  if (sonuc == 1) SepetGetir(bagc, sbilgi, sepet);
  return sonuc;
}

bool SepetSatirSil(Connection& bagc, const TSonucBilgisi& sbilgi, const SepetSatiri& satir) {
  const auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    p.SepetSatirSil(kopya(sbilgi), satir.sirano, SatirSilAciklamasi(satir));
  });
  if (r.baglantiYok()) return false;
  // Called only to raise a failure of the call; the value itself is dropped.
  r.degerYaDaAt();
  return true;
}

bool SepetHepsiniSil(Connection& bagc, const TSonucBilgisi& sbilgi) {
  const auto r = Cagir(bagc, Acilis::BaglantiAc1,
                       [&](TServerMethods1Client& p) { p.SepetHepsiniSil(kopya(sbilgi)); });
  if (r.baglantiYok()) return false;
  r.degerYaDaAt();
  return true;
}

// veya turns both an unopenable clone and a failed call into an empty string, so callers cannot
// tell the two apart.
QString CariBakiyeUyariBak(const Connection& bagc, int carino) {
  return KlonlaCagir(bagc, Acilis::BaglantiAc0,
                     [carino](TServerMethods1Client& p) { return p.CariVadeGunGecmismiBul(carino); })
      .veya(QString());
}

namespace {
// The rows of a reader as (identity, name), read by position.
QList<Secenek> secenekler(TableReader* okuyucu) {
  // A null reader gives an empty list. Column 0 is read as the identity and column 1 as the name.
  QList<Secenek> l;
  if (!okuyucu) return l;
  while (okuyucu->next()) l.append({okuyucu->getInt32(0), okuyucu->getString(1)});
  return l;
}
}  // namespace

SiparisListeleri SiparisListeleriOku(const Connection& bagc) {
  // Both lists come from one clone, TeslimVer first. A failure of either call is raised by
  // degerYaDaAt, and no partial lists are returned.
  auto r = KlonlaCagir(bagc, Acilis::BaglantiAc1, [](TServerMethods1Client& p) {
    SiparisListeleri l;
    l.teslim = secenekler(p.TeslimVer());
    l.kargoTurleri = secenekler(p.KargoVer());
    return l;
  });
  if (r.baglantiYok()) return {};
  return std::move(r).degerYaDaAt();
}

bool KargolarOku(Connection& bagc, int kargoTuru, DataSet& kargo) {
  // Rows load into a local dataset, so kargo changes only after the call has succeeded. A null
  // reader leaves that local dataset as constructed, and that is what kargo takes.
  DataSet yeni;
  const auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    if (TableReader* okuyucu = p.KargolarVer(kargoTuru)) yeni.loadFromReader(*okuyucu);
  });
  if (r.baglantiYok()) return false;
  r.degerYaDaAt();
  kargo.takeFrom(yeni);
  return true;
}

bool SiparisGonder(Connection& bagc, const TSonucBilgisi& sbilgi, int KN, int kt,
                   const QString& aciklama, int td) {
  const auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    // The server's order differs from ours: td comes before kt, and KN goes last.
    return p.SiparisKaydet(kopya(sbilgi), sbilgi.CARINO(), td, kt, aciklama, sbilgi.Sirano(), KN);
  });
  if (r.baglantiYok()) return false;
  return r.degerYaDaAt();
}

}  // namespace vlm
