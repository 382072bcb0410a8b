// Who may call what: every operation called by the account's dealer, by
// another dealer, by a representative who serves the account and by one who
// does not, without credentials and with a wrong password. Nothing of the
// account reaches or changes for those who may not act for it.
#include <gtest/gtest.h>

#include <QThread>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "harness.h"
#include "streamcopy.h"

using namespace vlm;
using namespace vlm::server;
using namespace vlm::server::test;

namespace {

enum Rol { Sahip, BaskaBayi, TemsilciIc, TemsilciDis, Kimliksiz, YanlisSifre };
constexpr Rol kRoller[] = {Sahip, BaskaBayi, TemsilciIc, TemsilciDis, Kimliksiz, YanlisSifre};
const char* adi(Rol r) {
  static const char* adlar[] = {"owner",         "another dealer", "representative in scope",
                                "out of scope",  "no credentials", "wrong password"};
  return adlar[r];
}

constexpr const char* kDogrulanmadi = "Kullanıcı adı ve şifre doğrulanmadı, işlem yapılamadı.";

// The account under attack and everything of it the operations name.
struct Hedef {
  int hesap = 0, fatura = 0, tahsilat = 0, kartliTahsilat = 0, posOdeme = 0, siparis = 0;
  int urun = 0, resimliUrun = 0, hareketliUrun = 0;
};

class Access : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    h = new ServerHarness();
    Store& st = *h->store;
    // The first dealer's account, with what the fixture gives it: invoices,
    // collections (one by card), orders with open lines, an overdue debt.
    const DemoUser& sahip = h->user(3);
    hedef.hesap = sahip.accountId;
    Olarak yonetici(*h->methods, h->user(2));
    const auto ekstre = h->methods->CariEkstreVer(hedef.hesap);
    for (int r = 0; r < ekstre->rowCount(); ++r) {
      const QString tur = ekstre->stringValue(r, ekstre->fieldIndex(u"TURADI"));
      const int id = ekstre->intValue(r, ekstre->fieldIndex(u"IDNO"));
      if (tur == u"Satış Faturası" && !hedef.fatura) hedef.fatura = id;
      if (tur == u"Tahsilat") {
        const int pos = h->methods->SanalposSiranoVer(id);
        if (pos && !hedef.posOdeme) hedef.kartliTahsilat = id, hedef.posOdeme = pos;
        if (!pos && !hedef.tahsilat) hedef.tahsilat = id;
      }
    }
    const auto siparisler = h->methods->OncekiSiparisler(hedef.hesap);
    if (siparisler->rowCount() > 0)
      hedef.siparis = siparisler->intValue(0, siparisler->fieldIndex(u"IDNO"));
    const auto bulunan = h->methods->YenilerVer2(hedef.hesap);
    hedef.urun = bulunan->intValue(0, bulunan->fieldIndex(u"STOK_STOKNO"));
    const auto aranan = h->methods->StokAraGetir(QStringLiteral("A"), [&] {
      static TSonucBilgisi k;
      k.Kopyala(*h->methods->BuyukGetir(h->user(2).identity));
      return &k;
    }());
    for (int r = 0; r < aranan->rowCount() && !hedef.resimliUrun; ++r) {
      const int id = aranan->intValue(r, aranan->fieldIndex(u"STOK_STOKNO"));
      if (st.productPicture(id)) hedef.resimliUrun = id;
    }
    const auto alinan = h->methods->TumSiparislerVer(hedef.hesap, 0);
    for (int r = 0; r < alinan->rowCount() && !hedef.hareketliUrun; ++r) {
      const int id = alinan->intValue(r, alinan->fieldIndex(u"STOK_STOKNO"));
      if (h->methods->StokHareketVer(hedef.hesap, id)->rowCount() > 0) hedef.hareketliUrun = id;
    }

    // Another dealer; a representative of the account's seller and one of a
    // seller without accounts, each at a workstation of his own.
    for (const DemoUser& u : h->users)
      if (u.customerType == 3 && u.accountId != hedef.hesap) baska = u;
    const int satici = st.accountCard(hedef.hesap)->account.sellerId;
    temsilciIc = yeniKullanici(st, QStringLiteral("TEMSIC"), 1, satici);
    temsilciDis = yeniKullanici(st, QStringLiteral("TEMSDIS"),
                                1, st.addSeller(Seller{QStringLiteral("Boş Satıcı"), {}, {}}));
  }
  static void TearDownTestSuite() {
    delete h;
    h = nullptr;
  }
  static DemoUser yeniKullanici(Store& st, const QString& ad, int tip, int satici) {
    User u;
    u.login = ad;
    u.password = ad + QStringLiteral("-1");
    u.customerType = tip;
    u.sellerId = satici;
    DemoUser d;
    d.userId = st.addUser(u);
    d.login = u.login;
    d.password = u.password;
    d.identity = QStringLiteral("KIMLIK-") + ad;
    d.customerType = tip;
    st.bindWorkstation(d.identity, d.userId);
    return d;
  }

  // The role's connection and the login record it sends, naming the target
  // account (a dealer's own record names his; a forged one the target).
  struct Arayan {
    std::unique_ptr<Connection> baglanti;
    std::unique_ptr<TServerMethods1Client> proxy;
    std::unique_ptr<TSonucBilgisi> kayit;
  };
  Arayan arayan(Rol r) {
    const DemoUser& sahip = h->user(3);
    Arayan a;
    DemoUser kim = sahip;
    switch (r) {
      case Sahip: break;
      case BaskaBayi: kim = baska; break;
      case TemsilciIc: kim = temsilciIc; break;
      case TemsilciDis: kim = temsilciDis; break;
      case Kimliksiz: kim.login.clear(), kim.password.clear(); break;
      case YanlisSifre: kim.password += QStringLiteral("x"); break;
    }
    a.baglanti = h->connectAs(kim.identity, kim.login, kim.password);
    a.proxy = std::make_unique<TServerMethods1Client>(a.baglanti.get());
    // The record: the role's own as the server gives it, or (without a
    // proven user) the owner's, whole, as if it had been taken from him.
    auto own = std::make_unique<TSonucBilgisi>();
    if (r == Kimliksiz || r == YanlisSifre) {
      Olarak o(*h->methods, sahip);
      own->Kopyala(*h->methods->BuyukGetir(sahip.identity));
      own->SetSIFRE(sahip.password);
    } else {
      own->Kopyala(*a.proxy->BuyukGetir(kim.identity));
    }
    own->SetCARINO(hedef.hesap);
    a.kayit = std::move(own);
    return a;
  }

  // The owner's cart: a marked and an unmarked line, for the cart operations.
  static QList<int> sepetiHazirla() {
    const DemoUser& sahip = h->user(3);
    Olarak o(*h->methods, sahip);
    auto kayit = std::make_unique<TSonucBilgisi>();
    kayit->Kopyala(*h->methods->BuyukGetir(sahip.identity));
    h->methods->SepetHepsiniSil(kayit.get());
    for (int i = 0; i < 2; ++i)
      h->methods->SepetEkle2(kayit.get(), hedef.hesap, hedef.urun, "", "", 1 + i, 0, 0, 0, 0, 0, 0,
                             0, 0);
    const auto sepet = h->methods->SepetVer2(hedef.hesap);
    QList<int> satirlar;
    for (int r = 0; r < sepet->rowCount(); ++r)
      satirlar << sepet->intValue(r, sepet->fieldIndex(u"SIRANO"));
    h->store->markCartLine(satirlar[0], true);
    h->store->markCartLine(satirlar[1], false);
    return satirlar;
  }
  // An open order line of the account, with its open quantity.
  static std::pair<int, double> acikSatir() {
    Olarak o(*h->methods, h->user(2));
    const auto b = h->methods->BakiyelerVer2(hedef.hesap);
    for (int r = 0; r < b->rowCount(); ++r) {
      const int id = b->intValue(r, b->fieldIndex(u"STOKHAR_NO"));
      const auto l = h->store->orderLine(id);
      if (l && l->open() > 0) return {id, l->open()};
    }
    return {0, 0};
  }
  // What the account has: cart lines (with their marks and quantities) and
  // open balances, to see that a refused call changed nothing.
  static QString durum() {
    QString s;
    Olarak o(*h->methods, h->user(2));
    const auto sepet = h->methods->SepetVer2(hedef.hesap);
    for (int r = 0; r < sepet->rowCount(); ++r) {
      const int id = sepet->intValue(r, sepet->fieldIndex(u"SIRANO"));
      const auto l = h->store->cartLine(id);
      s += QStringLiteral("%1:%2:%3:%4 ").arg(id).arg(l->quantity).arg(l->selected).arg(l->price);
    }
    const auto b = h->methods->BakiyelerVer2(hedef.hesap);
    for (int r = 0; r < b->rowCount(); ++r) {
      const auto l = h->store->orderLine(b->intValue(r, b->fieldIndex(u"STOKHAR_NO")));
      s += QStringLiteral("b%1:%2:%3 ").arg(l->id).arg(l->open()).arg(l->price);
    }
    s += QString::number(int(h->store->outbox(false).size()));
    return s;
  }

  static inline ServerHarness* h = nullptr;
  static inline Hedef hedef;
  static inline DemoUser baska, temsilciIc, temsilciDis;
};

int satir(TableReader* r) {
  return fromReader(r)->rowCount();
}
int paket(const QByteArray& p) {
  return fromPacket(p)->rowCount();
}

// One operation: what it returns of the target account (0 when nothing),
// and the roles that may see or change it.
struct Islem {
  const char* ad;
  std::set<Rol> izinli;
  std::function<int(TServerMethods1Client&, const TSonucBilgisi&)> cagir;
  bool degistirir = false;  // a refused call must leave the account as it was
};

}  // namespace

TEST_F(Access, EveryOperationAnswersOnlyThoseWhoMayActForTheAccount) {
  ASSERT_TRUE(hedef.fatura && hedef.tahsilat && hedef.kartliTahsilat && hedef.siparis &&
              hedef.resimliUrun && hedef.hareketliUrun)
      << "the fixture's first dealer lacks documents";
  ASSERT_NE(baska.accountId, 0);
  const std::set<Rol> hesabin = {Sahip, TemsilciIc};
  const std::set<Rol> herkes = {Sahip, BaskaBayi, TemsilciIc, TemsilciDis};
  const std::set<Rol> masa = {TemsilciIc, TemsilciDis};
  const int A = hedef.hesap;
  const auto kopya = [](const TSonucBilgisi& k) { return copy(k); };
  // Does a customer list of the desk hold the account?
  const auto listede = [A](TableReader* r) {
    auto ds = fromReader(r);
    for (int i = 0; i < ds->rowCount(); ++i)
      if (ds->intValue(i, ds->fieldIndex(u"CARINO")) == A) return 1;
    return 0;
  };
  const auto akis = [](QIODevice* d, qint64 n) {
    const auto b = copyStream(d, n);
    return b && !b->isEmpty() ? 1 : 0;
  };
  QList<int> sepet;
  std::pair<int, double> acik;

  const Islem islemler[] = {
      {"BuyukGetir", {Sahip},
       [&](auto& p, auto&) { return p.BuyukGetir(h->user(3).identity)->SIFRE().isEmpty() ? 0 : 1; }},
      {"StokAraGetir", hesabin,
       [&](auto& p, auto& k) { return paket(p.StokAraGetir(QStringLiteral("FRE"), kopya(k))); }},
      {"YenilerVer2", hesabin, [&](auto& p, auto&) { return paket(p.YenilerVer2(A)); }},
      {"KampanyaliVer2", hesabin, [&](auto& p, auto&) { return paket(p.KampanyaliVer2(A, 3)); }},
      {"SepetVer2", hesabin, [&](auto& p, auto&) { return paket(p.SepetVer2(A)); }},
      {"SepetEkle2", hesabin,
       [&](auto& p, auto& k) {
         return p.SepetEkle2(kopya(k), A, hedef.urun, "", "", 3, 0, 1, 0, 0, 0, 0, 0, 0);
       },
       true},
      {"SepetGuncelle2", hesabin,
       [&](auto& p, auto& k) {
         return p.SepetGuncelle2(kopya(k), A, 0, "", "", 7, 0, 1, 0, 0, sepet[0], 0, 0, 0);
       },
       true},
      {"SepetSatirSil", hesabin,
       [&](auto& p, auto& k) { return p.SepetSatirSil(kopya(k), sepet[1], ""); }, true},
      {"SepetHepsiniSil", hesabin, [&](auto& p, auto& k) { return p.SepetHepsiniSil(kopya(k)); },
       true},
      {"SepetSecimGuncelle", hesabin,
       [&](auto& p, auto&) {
         p.SepetSecimGuncelle(sepet[1], 1);
         return h->store->cartLine(sepet[1])->selected ? 1 : 0;
       },
       true},
      {"CariVadeGunGecmismiBul", hesabin,
       [&](auto& p, auto&) { return p.CariVadeGunGecmismiBul(A).isEmpty() ? 0 : 1; }},
      {"TeslimVer", herkes, [&](auto& p, auto&) { return satir(p.TeslimVer()); }},
      {"KargoVer", herkes, [&](auto& p, auto&) { return satir(p.KargoVer()); }},
      {"KargolarVer", herkes, [&](auto& p, auto&) { return satir(p.KargolarVer(1)); }},
      {"SiparisKaydet", hesabin,
       [&](auto& p, auto& k) { return p.SiparisKaydet(kopya(k), A, 1, 1, "", 0, 1) ? 1 : 0; },
       true},
      {"BakiyelerVer2", hesabin, [&](auto& p, auto&) { return satir(p.BakiyelerVer2(A)); }},
      {"BakiyeDuzenle", hesabin,
       [&](auto& p, auto& k) { return p.BakiyeDuzenle(kopya(k), 0, 0, acik.first, 0, 0, ""); },
       true},
      {"BakiyeDegistir", hesabin,
       [&](auto& p, auto& k) {
         return p.BakiyeDegistir(kopya(k), 0, 0, acik.first, 0, acik.second, "");
       },
       true},
      // Only managers change prices; none of the roles here is one.
      {"BakiyeFiyatDegistir", {},
       [&](auto& p, auto& k) {
         return p.BakiyeFiyatDegistir(kopya(k), 0, 0, acik.first, 0, 0, "", 1, 0);
       },
       true},
      {"SiparisAytintisiDip", hesabin,
       [&](auto& p, auto&) {
         return p.SiparisAytintisiDip(A, hedef.siparis)->Durumu().isEmpty() ? 0 : 1;
       }},
      {"TumSiparislerVer", hesabin, [&](auto& p, auto&) { return satir(p.TumSiparislerVer(A, 0)); }},
      {"StokHareketVer", hesabin,
       [&](auto& p, auto&) { return paket(p.StokHareketVer(A, hedef.hareketliUrun)); }},
      {"ResimVer5", herkes,
       [&](auto& p, auto&) {
         qint64 n = 0;
         QIODevice* d = p.ResimVer5(hedef.resimliUrun, n);
         return akis(d, n);
       }},
      {"OncekiSiparisler", hesabin, [&](auto& p, auto&) { return satir(p.OncekiSiparisler(A)); }},
      {"SiparisAyrintisi2", hesabin,
       [&](auto& p, auto&) { return satir(p.SiparisAyrintisi2(A, hedef.siparis)); }},
      {"CariEkstreVer", hesabin, [&](auto& p, auto&) { return satir(p.CariEkstreVer(A)); }},
      {"FaturaGetir", hesabin, [&](auto& p, auto&) { return satir(p.FaturaGetir(A, hedef.fatura)); }},
      {"FaturaAltGetir", hesabin, [&](auto& p, auto&) { return satir(p.FaturaAltGetir(hedef.fatura)); }},
      {"Tahsilat", hesabin, [&](auto& p, auto&) { return satir(p.Tahsilat(hedef.tahsilat)); }},
      {"SanalposSiranoVer", hesabin,
       [&](auto& p, auto&) { return p.SanalposSiranoVer(hedef.kartliTahsilat); }},
      {"SAnalPosPdfVer", hesabin,
       [&](auto& p, auto&) {
         qint64 n = 0;
         QIODevice* d = p.SAnalPosPdfVer(hedef.posOdeme, n);
         return akis(d, n);
       }},
      // The reports and the desk cover the caller's own scope: the account
      // is in it for those who serve it.
      {"RaporAlinanSiparisler", herkes,
       [&](auto& p, auto& k) {
         auto kendi = kopya(k);
         kendi->SetCARINO(0);
         return satir(p.RaporAlinanSiparisler(std::move(kendi), 0, 99999)) >= 0 ? 1 : 0;
       }},
      {"RaporEnCokSatilanStoklar", herkes,
       [&](auto& p, auto& k) {
         auto kendi = kopya(k);
         kendi->SetCARINO(0);
         return satir(p.RaporEnCokSatilanStoklar(std::move(kendi), 0, 99999)) >= 0 ? 1 : 0;
       }},
      {"CariAra", {TemsilciIc},
       [&](auto& p, auto& k) {
         auto kendi = kopya(k);
         kendi->SetCARINO(0);
         return listede(p.CariAra(std::move(kendi), QString()));
       }},
      {"CariSepetVer", {TemsilciIc},
       [&](auto& p, auto& k) {
         auto kendi = kopya(k);
         kendi->SetCARINO(0);
         return listede(p.CariSepetVer(std::move(kendi), 2));
       }},
      {"SepetSayisi", masa,
       [&](auto& p, auto& k) {
         auto kendi = kopya(k);
         kendi->SetCARINO(0);
         return p.SepetSayisi(std::move(kendi)) >= 0 ? 1 : 0;
       }},
      {"TusSonuclariVer", masa,
       [&](auto& p, auto& k) {
         auto kendi = kopya(k);
         kendi->SetCARINO(0);
         return p.TusSonuclariVer(std::move(kendi)) ? 1 : 0;
       }},
      {"RaporGetir", {TemsilciIc},
       [&](auto& p, auto& k) {
         qint64 n = 0;
         QIODevice* d = p.RaporGetir(6, 6, k.Sirano(), A, "X", 46000, 46000, n);
         return akis(d, n);
       }},
      {"BalonGetir", hesabin, [&](auto& p, auto& k) { return satir(p.BalonGetir(kopya(k))); }},
      {"KayanYaziGetir", herkes,
       [&](auto& p, auto&) { return p.KayanYaziGetir().isEmpty() ? 0 : 1; }},
      {"BannerResimVer", herkes,
       [&](auto& p, auto&) {
         qint64 n = 0;
         QIODevice* d = p.BannerResimVer(n);
         return akis(d, n);
       }},
      {"BannerResimVer2", herkes,
       [&](auto& p, auto&) {
         qint64 n = 0;
         QIODevice* d = p.BannerResimVer2(n);
         return akis(d, n);
       }},
      {"BannerResimVer3", herkes,
       [&](auto& p, auto&) {
         qint64 n = 0;
         QIODevice* d = p.BannerResimVer3(n);
         return akis(d, n);
       }},
      {"AcilisReklamAdet", herkes, [&](auto& p, auto&) { return p.AcilisReklamAdet(); }},
      {"AcilisREklamVer", herkes,
       [&](auto& p, auto&) { return p.AcilisREklamVer(0)->Baslik().isEmpty() ? 0 : 1; }},
      {"AcilisEkranlarVer2", herkes,
       [&](auto& p, auto&) { return int(p.AcilisEkranlarVer2()->Ekranlar().size()); }},
      {"MobilCariBilgisiGetir", hesabin,
       [&](auto& p, auto&) {
         return p.MobilCariBilgisiGetir(0, h->user(3).identity)->CARIADI().isEmpty() ? 0 : 1;
       }},
      {"MailGonserCari", herkes,
       [&](auto& p, auto&) {
         return p.MailGonserCari("ID", "Konu", "Firma", "", "", "", "", "", "", "", "", "", "", "",
                                 "", "");
       },
       true},
      {"MailGonserCariNormal", herkes,
       [&](auto& p, auto&) {
         return p.MailGonserCariNormal("ID", "Konu", "Firma", "", "", "", "", "", "", "", "", "",
                                       "", "", "", "", "Metin");
       },
       true},
  };
  ASSERT_EQ(std::size(islemler), operations().size()) << "every operation has its row";
  std::set<QString> adlar;
  for (const Islem& i : islemler) adlar.insert(QString::fromLatin1(i.ad));
  for (const auto& op : operations()) EXPECT_TRUE(adlar.count(QLatin1String(op.name))) << op.name;

  for (const Islem& islem : islemler) {
    for (const Rol rol : kRoller) {
      sepet = sepetiHazirla();
      acik = acikSatir();
      ASSERT_GT(acik.first, 0);
      Arayan a = arayan(rol);
      const QString once = durum();
      const bool izinli = islem.izinli.count(rol) > 0;
      const std::string ne = std::string(islem.ad) + " as " + adi(rol);
      int sonuc = 0;
      QString hata;
      try {
        sonuc = islem.cagir(*a.proxy, *a.kayit);
      } catch (const Error& e) {
        hata = e.message();
      }
      if (izinli) {
        EXPECT_TRUE(hata.isEmpty()) << ne << ": " << hata.toStdString();
        EXPECT_GT(sonuc, 0) << ne;
        continue;
      }
      EXPECT_EQ(sonuc, 0) << ne;
      if (islem.degistirir) {
        EXPECT_EQ(durum(), once) << ne;
      }
      // Without a proven user only the login's own operation answers.
      if ((rol == Kimliksiz || rol == YanlisSifre) && QLatin1String(islem.ad) != "BuyukGetir") {
        EXPECT_EQ(hata.toStdString(), kDogrulanmadi) << ne;
      }
    }
  }
}

// The record's password goes back only to the connection that proved it; a
// wrong password never learns the right one, whatever it asks.
TEST_F(Access, TheLoginRecordKeepsThePasswordFromOthers) {
  const DemoUser& u = h->user(3);
  const struct {
    const char* ne;
    QString ad, sifre;
    bool sifreGelir;
  } durumlar[] = {
      {"right", u.login, u.password, true},
      {"wrong password", u.login, u.password + "X", false},
      {"case changed", u.login.toLower(), u.password, false},
      {"blank", {}, {}, false},
      {"another user's", baska.login, baska.password, false},
  };
  for (const auto& d : durumlar) {
    const auto c = h->connectAs(u.identity, d.ad, d.sifre);
    TServerMethods1Client p(c.get());
    const TSonucBilgisi* k = p.BuyukGetir(u.identity);
    ASSERT_TRUE(k) << d.ne;
    EXPECT_TRUE(k->Varmi()) << d.ne;
    EXPECT_EQ(k->ADI(), u.login) << d.ne;  // every other field as before
    EXPECT_EQ(k->CARINO(), u.accountId) << d.ne;
    EXPECT_EQ(k->SIFRE(), d.sifreGelir ? u.password : QString()) << d.ne;
    // The firm's card: its password to its own user only; the others are
    // refused (no user proven) or get nothing of the account.
    try {
      const TMobilCariBilgisi* m = p.MobilCariBilgisiGetir(0, u.identity);
      EXPECT_EQ(m->SIFRE(), d.sifreGelir ? u.password : QString()) << d.ne;
      EXPECT_EQ(m->CARIADI().isEmpty(), !d.sifreGelir) << d.ne;
    } catch (const Error& e) {
      EXPECT_FALSE(d.sifreGelir) << d.ne << ": " << e.message().toStdString();
    }
  }
}

// A thousand wrong logins in a row from one address: the server answers them
// more slowly after the first few, stays at hand for the right user, keeps
// its count of sources bounded and never locks the account.
TEST(AccessThrottle, ManyWrongLoginsSlowDownButLockNothing) {
  TServerMethods1::Options o;
  o.giris.serbest = 5;
  o.giris.gecikme = std::chrono::milliseconds(10);
  o.giris.enCok = std::chrono::milliseconds(10);
  o.giris.kayitSiniri = 100;
  QTemporaryDir dir;
  auto store = openSqliteStore(dir.filePath(QStringLiteral("s.db")));
  const auto users = generateDemo(*store, DemoOptions::fixture());
  const DemoUser& u = users.first();
  TServerMethods1 m(*store, o);
  RpcServer rpc;
  registerOperations(rpc, m);
  rpc.listen(QStringLiteral("127.0.0.1"), 0);
  // A connection of the user's name with this identity and password, and
  // how long its opening (the hello's answer) took.
  const auto baglan = [&](const QString& kimlik, const QString& sifre,
                          std::chrono::steady_clock::duration* sure = nullptr) {
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(rpc.port());
    c->setCredentials(kimlik, u.login, sifre);
    const auto bas = std::chrono::steady_clock::now();
    c->open();
    if (sure) *sure = std::chrono::steady_clock::now() - bas;
    return c;
  };
  const auto dene = [&](const QString& kimlik, const QString& sifre) {
    std::chrono::steady_clock::duration sure{};
    const auto c = baglan(kimlik, sifre, &sure);
    TServerMethods1Client p(c.get());
    return std::pair{p.BuyukGetir(u.identity)->SIFRE(), sure};
  };
  // The first five are answered at once, the sixth waits at least the first wait.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(dene(u.identity, QStringLiteral("yanlis")).first.isEmpty());
  EXPECT_EQ(m.gecikenGirisler(), 0);
  const auto [bos, sure] = dene(u.identity, QStringLiteral("yanlis"));
  EXPECT_TRUE(bos.isEmpty());
  EXPECT_GE(sure, std::chrono::milliseconds(10));
  EXPECT_EQ(m.gecikenGirisler(), 1);

  // A thousand more, each from an identity of its own (the address is the same).
  std::atomic<int> bitti{0};
  std::vector<std::thread> saldirganlar;
  for (int t = 0; t < 4; ++t)
    saldirganlar.emplace_back([&, t] {
      for (int i = 0; i < 250; ++i) {
        const auto c = baglan(QStringLiteral("SAHTE-%1-%2").arg(t).arg(i), QStringLiteral("x"));
        TServerMethods1Client p(c.get());
        if (p.BuyukGetir(u.identity)->SIFRE().isEmpty()) ++bitti;
      }
    });
  // Meanwhile the right user, from the same address, logs in and works.
  for (int i = 0; i < 5; ++i) {
    const auto [sifre, gecen] = dene(u.identity, u.password);
    EXPECT_EQ(sifre, u.password);
    const auto c = baglan(u.identity, u.password);
    EXPECT_GT(fromPacket(TServerMethods1Client(c.get()).SepetVer2(u.accountId))->fieldCount(), 0);
  }
  for (auto& t : saldirganlar) t.join();
  EXPECT_EQ(bitti, 1000);
  EXPECT_LE(m.girisKayitlari(), 100u);  // bounded, whatever the number of identities
  EXPECT_GT(m.gecikenGirisler(), 900);
  // Never locked: the right password still opens the record.
  EXPECT_EQ(dene(u.identity, u.password).first, u.password);
}
