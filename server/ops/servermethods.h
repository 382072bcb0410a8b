#pragma once
// TServerMethods1: the server's operations with their business rules. Each
// method has the parameters of its operation in order; table results come
// back as datasets (sent as data packet or table reader by the caller),
// records as records, streams as bytes. Errors are vlm::Error with a text
// for the user. The methods only call the storage interface.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "dataset.h"
#include "message.h"
#include "ops/girisdenetimi.h"
#include "records.h"
#include "store/store.h"

namespace vlm::server {

// One generic step from a storage result table to the wire's dataset:
// integers as Integer, amounts as Float, texts as String or Memo, dates as
// Date or DateTime, each column under its own name.
std::unique_ptr<DataSet> toDataSet(const Table& table);

// The caller behind a login record, as the database knows it.
struct Caller {
  Login login;
  int accountId = 0;  // the account the caller works for now
  Scope scope;        // the accounts the caller may work for
};

// What the hello of a connection proved: the user whose name and password it
// carried (none before a login, or with a wrong name or password), and from
// where it came.
struct BaglantiOturumu {
  std::optional<Login> login;
  Scope scope;
  QString kimlik;  // the workstation identity the hello named
  QString adres;   // the peer's network address
};

class TServerMethods1 {
 public:
  struct Options {
    // The day the overdue check counts from; the current date when empty.
    std::function<QDate()> today;
    // Most rows a product search returns.
    int searchLimit = 5000;
    // Called after an entry was stored in the outbox (wakes the mail delivery).
    std::function<void()> outboxChanged;
    // When failed logins slow down the next ones.
    GirisSayaci::Ayarlar giris;
  };
  explicit TServerMethods1(Store& store);
  TServerMethods1(Store& store, Options options);

  using Tablo = std::unique_ptr<DataSet>;

  // Login
  std::unique_ptr<TSonucBilgisi> BuyukGetir(const QString& idsi);
  // Catalogue
  Tablo StokAraGetir(const QString& kod, const TSonucBilgisi* bilgi);
  Tablo YenilerVer2(int carino);
  Tablo KampanyaliVer2(int cario, int satici);
  // Cart and ordering
  Tablo SepetVer2(int carino);
  int SepetEkle2(const TSonucBilgisi* bilgim, int carino, int stokno, const QString& barkod,
                 const QString& stokadi, double miktar, double kdv, double fiyat, double ind1,
                 int verenid, int k, double ind2, double ind3, double ind4);
  int SepetGuncelle2(const TSonucBilgisi* bilgim, int carino, int stokno, const QString& barkod,
                     const QString& stokadi, double miktar, double kdv, double fiyat, double ind1,
                     int verenid, int _sepetsirano, double ind2, double ind3, double ind4);
  int SepetSatirSil(const TSonucBilgisi* bilgi, int satirno, const QString& aciklamam);
  int SepetHepsiniSil(const TSonucBilgisi* bilgi);
  void SepetSecimGuncelle(int sirano, int secim);
  QString CariVadeGunGecmismiBul(int carino);
  Tablo TeslimVer();
  Tablo KargoVer();
  Tablo KargolarVer(int gn);
  bool SiparisKaydet(const TSonucBilgisi* BB, int _carino, int _teslim, int _kargo,
                     const QString& _aciklama, int _verenid, int _kargoyeni);
  Tablo BakiyelerVer2(int carino);
  int BakiyeDuzenle(const TSonucBilgisi* k, int stokno, int sepetsirano, int siparissirano,
                    double Adet, double Bakiye, const QString& barkod);
  int BakiyeDegistir(const TSonucBilgisi* k, int stokno, int sepetsirano, int siparissirano,
                     double Adet, double Bakiye, const QString& barkod);
  int BakiyeFiyatDegistir(const TSonucBilgisi* k, int stokno, int sepetsirano, int siparissirano,
                          double Adet, double Bakiye, const QString& barkod, double fiyat,
                          double ind);
  std::unique_ptr<TSiparisDipAyrinti> SiparisAytintisiDip(int carino, int siranosu);
  Tablo TumSiparislerVer(int carino, int stokno);
  Tablo StokHareketVer(int carino, int stokno);
  QByteArray ResimVer5(int stokno);
  // Account and documents
  Tablo OncekiSiparisler(int carino);
  Tablo SiparisAyrintisi2(int carino, int idnosu);
  Tablo CariEkstreVer(int carino);
  Tablo FaturaGetir(int carino, int idnosu);
  Tablo FaturaAltGetir(int idnosu);
  Tablo Tahsilat(int idnosu);
  int SanalposSiranoVer(int idnosu);
  QByteArray SAnalPosPdfVer(int sirano);
  Tablo RaporAlinanSiparisler(const TSonucBilgisi* bilgi, double tarih1, double tarih2);
  Tablo RaporEnCokSatilanStoklar(const TSonucBilgisi* bilgi, double tarih1, double tarih2);
  // Sales representative desk
  Tablo CariAra(const TSonucBilgisi* bil, const QString& aranan);
  Tablo CariSepetVer(const TSonucBilgisi* bil, int n);
  int SepetSayisi(const TSonucBilgisi* bil);
  std::unique_ptr<TTusSonuclari> TusSonuclariVer(const TSonucBilgisi* bil);
  QByteArray RaporGetir(int raporno, int bolum, int idno, int carino, const QString& saticiadi,
                        double tarih1, double tarih2);
  // Content and notifications
  Tablo BalonGetir(const TSonucBilgisi* bil);
  QString KayanYaziGetir();
  QByteArray BannerResimVer();
  QByteArray BannerResimVer2();
  QByteArray BannerResimVer3();
  int AcilisReklamAdet();
  std::unique_ptr<TAcilisEkran> AcilisREklamVer(int sira);
  std::unique_ptr<TAcilisEkranlariki> AcilisEkranlarVer2();
  // Requests and mail
  std::unique_ptr<TMobilCariBilgisi> MobilCariBilgisiGetir(int sirano, const QString& _idsi);
  int MailGonserCari(const QString& idsi, const QString& baslik, const QString& firmaadi,
                     const QString& adres1, const QString& adres2, const QString& ilce,
                     const QString& sehir, const QString& telefon, const QString& fax,
                     const QString& vd, const QString& vn, const QString& yetkili,
                     const QString& kullaniciadi, const QString& sifre, const QString& mail,
                     const QString& kargoambar);
  int MailGonserCariNormal(const QString& idsi, const QString& baslik, const QString& firmaadi,
                           const QString& adres1, const QString& adres2, const QString& ilce,
                           const QString& sehir, const QString& telefon, const QString& fax,
                           const QString& vd, const QString& vn, const QString& yetkili,
                           const QString& kullaniciadi, const QString& sifre, const QString& mail,
                           const QString& kargoambar, const QString& konu);

  // ---- Who calls ----
  // The server's authenticator (RpcServer::setAuthenticator): the user whose
  // name and password the hello carries, after the wait that earlier
  // failures from the same identity or address impose. Returns a
  // BaglantiOturumu, without a login when the credentials are wrong or absent.
  std::any merhaba(const Hello& hello, const QString& adres);

  // The connection the methods serve on this thread while it lives (set by
  // registerOperations around each call, with the operation's name for the
  // log). Without one, or with a session that proved no active user, every
  // operation but BuyukGetir is refused.
  class Baglam {
   public:
    Baglam(const BaglantiOturumu* oturum, const char* islem);
    ~Baglam();
    Baglam(const Baglam&) = delete;
    Baglam& operator=(const Baglam&) = delete;

   private:
    const BaglantiOturumu* oncekiOturum_;
    const char* oncekiIslem_;
  };

  // Logins made to wait, and the identities and addresses the failure count
  // holds now.
  int gecikenGirisler() const { return geciken_; }
  std::size_t girisKayitlari() const { return giris_.kayitSayisi(); }

  // The caller of a login record: the connection's user, active, with the
  // record's name and password; the record's CARINO must be an account the
  // user may work for (a dealer's own, or 0; for types 1 and 2 one in his
  // scope, or 0 before he has chosen one). Raises vlm::Error otherwise.
  Caller caller(const TSonucBilgisi* record);
  // The same for the representative's desk, which types 1 and 2 alone use:
  // a dealer is refused.
  Caller deskCaller(const TSonucBilgisi* record);

 private:
  QDate today() const;
  // The account `carino` when the caller may work for it, else 0.
  int accountFor(const Caller& c, int carino);
  // The connection's user, active; raises vlm::Error otherwise.
  Caller connectionCaller();
  // accountFor, with a log line when the caller named an account not his.
  int scoped(const Caller& c, int carino);
  // Whether the document belongs to an account the caller may work for; an
  // unknown number is not (and is not logged).
  bool documentInScope(const Caller& c, Document kind, int id);
  // The account of the login record's CARINO; refused with vlm::Error when
  // the caller may not work for it.
  int recordAccount(const Caller& c, int carino);
  Tablo products(Tablo list, int accountId, int customerType, bool campaignList);
  int changeBalance(const TSonucBilgisi* k, int siparissirano, double newBalance);
  // A request or mail into the outbox: the message `konu` (when not null)
  // above the firm's data as "label: value" lines; 1 when stored. Raises
  // vlm::Error, storing nothing, for a text beyond its limit or one holding
  // a NUL character.
  int request(const QString& kind, const QString& baslik, const QStringList& labels,
              const QStringList& values, const QString& konu);

  Store& store_;
  Options options_;
  GirisSayaci giris_;
  std::atomic<int> geciken_{0};
};

}  // namespace vlm::server
