#include "anapencere.h"

#include "cariekstre.h"
#include "hareketstok.h"
#include "oturum.h"
#include "sayfa.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
#include "traporform.h"
#include "tumsiparisler.h"
#include "urunekle.h"
#include "urunlistesi.h"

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
  const SayfaTanimi oncekiler[] = {
      {QStringLiteral("sonceki"), QStringLiteral("Önceki Siparişler"), 3,
       QStringLiteral("gifoncekiler")},
  };
  for (const SayfaTanimi& t : oncekiler) bosSayfalar_ << bosSayfa(f, t);
  cariEkstre_ = std::make_unique<CariEkstre>(f, o);
  yeniler_ = UrunListesi::YeniStoklar(f, o);
  kampanyali_ = UrunListesi::KampanyaliStoklar(f, o);
  const SayfaTanimi sonrakiler[] = {
      {QStringLiteral("sTabSheetduyuru"), QStringLiteral("Duyurular"), 5,
       QStringLiteral("gifduyuru")},
      {QStringLiteral("sTabbakiyeler"), QStringLiteral("Bakiyeler"), 7, QString()},
  };
  for (const SayfaTanimi& t : sonrakiler) bosSayfalar_ << bosSayfa(f, t);

  // A double click in the stock list puts the product into the cart, or
  // opens the change of its line when the cart holds it already.
  QObject::connect(stokListesi_.get(), &StokListesi::sepeteEkleIstendi, stokListesi_.get(),
                   [&f, &o](DataSet& stok) { StokListesindenEkle(o, &f, stok); });
  QObject::connect(yeniler_.get(), &UrunListesi::sepeteEkleIstendi, yeniler_.get(),
                   [&f, &o](DataSet& YENILER) { YeniListesindenEkle(o, &f, YENILER); });
  QObject::connect(kampanyali_.get(), &UrunListesi::sepeteEkleIstendi, kampanyali_.get(),
                   [&f, &o](DataSet& kampstok) { KampanyaListesindenEkle(o, &f, kampstok); });
  // The stock list's popup: the product's order lines and stock movements.
  QObject::connect(stokListesi_.get(), &StokListesi::siparislerIstendi, stokListesi_.get(),
                   [&f, &o](int stokno) { SiparisHareketleriAc(o, &f, stokno); });
  QObject::connect(stokListesi_.get(), &StokListesi::hareketlerIstendi, stokListesi_.get(),
                   [&f, &o](int stokno) { StokHareketleriAc(o, &f, stokno); });
  // The general menu's "Raporlar".
  QObject::connect(&f, &TForm1::raporlarIstendi, &f, [&f, &o] { RaporlarAc(o, &f); });
}

AnaPencere::~AnaPencere() {
  // Freeing a page moves the current tab: no page may start a load now.
  form_->sayfaBildirimleriniDurdur();
  kampanyali_.reset();
  yeniler_.reset();
  cariEkstre_.reset();
  sepet_.reset();
  stokListesi_.reset();
  qDeleteAll(bosSayfalar_);
  bosSayfalar_.clear();
  form_.reset();
}

}  // namespace vlm
