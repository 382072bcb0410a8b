#include "anapencere.h"

#include <QAbstractButton>

#include "bakiyesekmesi.h"
#include "bakiyesiparisler.h"
#include "buyukharfkutusu.h"
#include "cariekstre.h"
#include "duyurusekmesi.h"
#include "gunluk.h"
#include "hareketstok.h"
#include "istasyon.h"
#include "oncekisiparisler.h"
#include "oturum.h"
#include "sayfa.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
#include "traporform.h"
#include "tkullanicikayit.h"
#include "tmailform.h"
#include "tumsiparisler.h"
#include "urunekle.h"
#include "urunlistesi.h"

namespace vlm {

// "Bakiyelerini Göster" of the customer selection: the open balances of the
// chosen row's account, maximised.
Tseccari::BakiyeGosterici BakiyeGosterici() {
  return [](Connection& bag, const TSonucBilgisi& bilgi, QWidget* sahip) {
    BakiyeleriGoster(bag, bilgi, BakiyeAcilisi::CariSecimi, sahip);
  };
}

Tgirisform::CariSecici GiristeCariSecici() {
  return [](Tgirisform& giris) {
    return CariSecimiCalistir(&giris, *giris.bagim, *giris.Bilgim, BakiyeGosterici()) ==
           CariSecimi::Secildi;
  };
}

bool ProgramGirisi(QWidget* sahip, Oturum& oturum) {
  const bool girdi =
      GirisPenceresiniCalistir(sahip, &oturum.bagc(), &oturum.sbilgi(), GiristeCariSecici());
  // The login record carries the password: the log never writes it.
  GunlukGizle(oturum.sbilgi().SIFRE());
  return girdi;
}

AnaPencere::AnaPencere(TForm1::GirisPenceresi giris)
    : oturum_(std::make_unique<Oturum>()),
      form_(std::make_unique<TForm1>(*oturum_, std::move(giris))) {
  TForm1& f = *form_;
  Oturum& o = *oturum_;
  // The tabs in their order.
  stokListesi_ = std::make_unique<StokListesi>(f, o);
  sepet_ = std::make_unique<SepetSekmesi>(f, o);
  oncekiler_ = std::make_unique<OncekiSiparislerSekmesi>(f, o);
  cariEkstre_ = std::make_unique<CariEkstre>(f, o);
  yeniler_ = UrunListesi::YeniStoklar(f, o);
  kampanyali_ = UrunListesi::KampanyaliStoklar(f, o);
  duyurular_ = std::make_unique<DuyuruSekmesi>(f, o);
  bakiyeler_ = std::make_unique<BakiyeSekmesi>(f, o);
  f.IcerikAdimlariniEkle();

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
  // The previous orders' popup: the open balances, every order line.
  QObject::connect(oncekiler_.get(), &OncekiSiparislerSekmesi::bakiyelerIstendi, oncekiler_.get(),
                   [&f, &o] {
                     BakiyeleriGoster(o.bagc(), o.sbilgi(), BakiyeAcilisi::Modal, &f);
                   });
  QObject::connect(oncekiler_.get(), &OncekiSiparislerSekmesi::tumSiparislerIstendi,
                   oncekiler_.get(), [&f, &o] { TumSiparislerAc(o, &f); });
  // The announcements' actions and the opening advertisement: the campaign
  // or new products' tab, or a search as by "Ara".
  DuyuruSekmesi* d = duyurular_.get();
  QObject::connect(d, &DuyuruSekmesi::kampanyaIstendi, d,
                   [this, &f] { f.sayfayiAc(kampanyali_->sayfa()); });
  QObject::connect(d, &DuyuruSekmesi::yenilerIstendi, d,
                   [this, &f] { f.sayfayiAc(yeniler_->sayfa()); });
  QObject::connect(d, &DuyuruSekmesi::aramaIstendi, d, [&f](const QString& metin) {
    f.aramaKutusu()->setText(metin);
    f.araDugmesi()->click();
  });
  QObject::connect(d, &DuyuruSekmesi::acilisAdediGeldi, &f, [&f](int adet) { f._acilisadet = adet; });
  QObject::connect(&f, &TForm1::acilisReklamiIstendi, d, &DuyuruSekmesi::AcilisReklamGoster);
  // The general menu's mail and password request, for this workstation.
  QObject::connect(&f, &TForm1::mailIstendi, &f,
                   [&f, &o] { MailFormuAc(&f, o.bagc(), o.sbilgi(), BilgisayarIdVer()); });
  QObject::connect(&f, &TForm1::sifreIstegiIstendi, &f,
                   [&f, &o] { SifreIstegiAc(&f, o.bagc(), o.sbilgi(), BilgisayarIdVer()); });
  // The general menu's "Raporlar".
  QObject::connect(&f, &TForm1::raporlarIstendi, &f, [&f, &o] { RaporlarAc(o, &f); });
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
  bakiyeler_.reset();
  duyurular_.reset();
  kampanyali_.reset();
  oncekiler_.reset();
  yeniler_.reset();
  cariEkstre_.reset();
  sepet_.reset();
  stokListesi_.reset();
  form_.reset();
}

}  // namespace vlm
