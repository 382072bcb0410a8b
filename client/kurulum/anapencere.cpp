#include "anapencere.h"

#include "hareketstok.h"
#include "oturum.h"
#include "sayfa.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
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

Tseccari::BakiyeGosterici BakiyeGosterici() {
  return {};
}

Tgirisform::CariSecici GiristeCariSecici() {
  return [](Tgirisform& giris) {
    return CariSecimiCalistir(&giris, *giris.bagim, *giris.Bilgim, BakiyeGosterici()) ==
           CariSecimi::Secildi;
  };
}

bool ProgramGirisi(QWidget* sahip, Oturum& oturum) {
  return GirisPenceresiniCalistir(sahip, &oturum.bagc(), &oturum.sbilgi(), GiristeCariSecici());
}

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
      {QStringLiteral("sccariekstre"), QStringLiteral("Cari Ekstre"), 1,
       QStringLiteral("gifekstre")},
  };
  for (const SayfaTanimi& t : oncekiler) bosSayfalar_ << bosSayfa(f, t);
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
  // "Başka Cari Seç".
  QObject::connect(&f, &TForm1::cariDegistirIstendi, &f, [this] { CariDegistir(); });
}

void AnaPencere::CariDegistir() {
  Oturum& o = *oturum_;
  if (CariSecimiCalistir(form_.get(), o.bagc(), o.sbilgi(), BakiyeGosterici()) ==
      CariSecimi::Acilmadi)
    return;
  // Also after the close box, which kept the customer.
  o.bilgiDegistiBildir();
}

AnaPencere::~AnaPencere() {
  // Freeing a page moves the current tab: no page may start a load now.
  form_->sayfaBildirimleriniDurdur();
  kampanyali_.reset();
  yeniler_.reset();
  sepet_.reset();
  stokListesi_.reset();
  qDeleteAll(bosSayfalar_);
  bosSayfalar_.clear();
  form_.reset();
}

}  // namespace vlm
