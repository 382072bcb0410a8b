#include "anapencere.h"

#include "hareketstok.h"
#include "oturum.h"
#include "sayfa.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
#include "tumsiparisler.h"
#include "urunekle.h"

namespace vlm {

namespace {

// An empty page in the place of a tab whose content is not built yet.
Sayfa* bosSayfa(Cerceve& cerceve, const SayfaTanimi& tanim) {
  auto* sayfa = new Sayfa;
  cerceve.sayfaEkle(sayfa, tanim);
  return sayfa;
}

}  // namespace

AnaPencere::AnaPencere(TForm1::GirisPenceresi giris)
    : oturum_(std::make_unique<Oturum>()),
      form_(std::make_unique<TForm1>(*oturum_, std::move(giris))) {
  TForm1& f = *form_;
  Oturum& o = *oturum_;
  // The tabs in their order.
  stokListesi_ = std::make_unique<StokListesi>(f, o);
  sepet_ = std::make_unique<SepetSekmesi>(f, o);
  const SayfaTanimi bekleyenler[] = {
      {QStringLiteral("sonceki"), QStringLiteral("Önceki Siparişler"), 3,
       QStringLiteral("gifoncekiler")},
      {QStringLiteral("sccariekstre"), QStringLiteral("Cari Ekstre"), 1,
       QStringLiteral("gifekstre")},
      {QStringLiteral("syeniler"), QStringLiteral("Yeni Stoklar"), 10,
       QStringLiteral("gifyeniler")},
      {QStringLiteral("skampanyali"), QStringLiteral("Kampanyalı Stoklar"), 6,
       QStringLiteral("gifkampanyali")},
      {QStringLiteral("sTabSheetduyuru"), QStringLiteral("Duyurular"), 5,
       QStringLiteral("gifduyuru")},
      {QStringLiteral("sTabbakiyeler"), QStringLiteral("Bakiyeler"), 7, QString()},
  };
  for (const SayfaTanimi& t : bekleyenler) bosSayfalar_ << bosSayfa(f, t);
  // Customer type 4 has no campaign tab.
  Sayfa* kampanya = bosSayfalar_[3];
  QObject::connect(&o, &Oturum::girisYapildi, kampanya, [&f, &o, kampanya] {
    if (KampanyaGizli(o.musteriTipi())) f.sayfaGorunur(kampanya, false);
  });

  // A double click in the stock list puts the product into the cart, or
  // opens the change of its line when the cart holds it already.
  QObject::connect(stokListesi_.get(), &StokListesi::sepeteEkleIstendi, stokListesi_.get(),
                   [&f, &o](DataSet& stok) { StokListesindenEkle(o, &f, stok); });
  // The stock list's popup: the product's order lines and stock movements.
  QObject::connect(stokListesi_.get(), &StokListesi::siparislerIstendi, stokListesi_.get(),
                   [&f, &o](int stokno) { SiparisHareketleriAc(o, &f, stokno); });
  QObject::connect(stokListesi_.get(), &StokListesi::hareketlerIstendi, stokListesi_.get(),
                   [&f, &o](int stokno) { StokHareketleriAc(o, &f, stokno); });
}

AnaPencere::~AnaPencere() {
  sepet_.reset();
  stokListesi_.reset();
  qDeleteAll(bosSayfalar_);
  bosSayfalar_.clear();
  form_.reset();
}

}  // namespace vlm
