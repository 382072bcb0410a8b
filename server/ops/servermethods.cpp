/*
 * Carries out the remote operations over the Store. Each call first works out who is calling:
 * connectionCaller reads the thread-local session that Baglam installs, caller also checks the
 * record the client sent against that session's login and resolves its account, and deskCaller
 * admits only representatives and managers. Account numbers from the client go through accountFor
 * and scoped, which turn an account the caller may not see into 0, so most lists answer empty
 * instead of failing. Documents named by number alone are checked with documentInScope. Results
 * leave as datasets, records, texts or bytes, and mail requests are stored in the outbox, with the
 * outboxChanged callback run after each one.
 */
#include "servermethods.h"

#include <QtGlobal>
#include <cmath>
#include <thread>

#include "content/documents.h"
#include "daycount.h"
#include "error.h"
#include "ops/pricing.h"

namespace vlm::server {

namespace {

bool finiteIn(double v, double lo, double hi) {
  // NaN and both infinities fail, whatever the bounds.
  return std::isfinite(v) && v >= lo && v <= hi;
}

// A discount rate as the server keeps it: 0 to 100, anything else 0.
double rate(double v) {
  // A rate sent as 150, -5 or NaN is kept as 0.
  return finiteIn(v, 0, 100) ? v : 0;
}

constexpr double kMaxQuantity = 100000;
constexpr double kMaxPrice = 1e9;
// An order note is cut to this length (SiparisKaydet), not refused.
constexpr int kMaxNote = 2000;
// The longest search text (products and customers); a longer one is refused.
constexpr int kMaxSearch = 250;

// The length is counted in UTF-16 units, and the check runs before the caller is checked.
void aramaSiniri(const QString& metin) {
  if (metin.size() > kMaxSearch)
    throw Error(QStringLiteral("Arama metni çok uzun (en çok %1 karakter).").arg(kMaxSearch));
}

Scope scopeOf(const Login& l) {
  // Type 1 sees its seller's accounts and type 2 sees all of them. Every other type, 3 and 4
  // included, sees only its own account.
  switch (l.customerType) {
    case 1: return {Scope::Seller, l.sellerId};
    case 2: return {Scope::All, 0};
    default: return {Scope::Account, l.accountId};
  }
}

QDate dayOf(double dayNumber) {
  // A day number that gives no valid date time becomes a null QDate, which the reports then treat
  // as missing or swap.
  const QDateTime dt = fromDayCount(dayNumber);
  return dt.isValid() ? dt.date() : QDate();
}

QString hexText(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex().toUpper());
}

// The connection a call of this thread serves (TServerMethods1::Baglam).
thread_local const BaglantiOturumu* tOturum = nullptr;
// The operation name, for warnings only; outside a call islemAdi gives "?".
thread_local const char* tIslem = nullptr;

const char* islemAdi() {
  return tIslem ? tIslem : "?";
}

std::unique_ptr<TAcilisEkran> screen(const Announcement& a) {
  auto e = std::make_unique<TAcilisEkran>();
  e->SetSiraNo(a.position);
  e->SetResim(hexText(a.jpeg));
  e->SetBaslik(a.title);
  e->SetArama(a.action);
  return e;
}

}  // namespace

TServerMethods1::TServerMethods1(Store& store) : TServerMethods1(store, Options{}) {}
// giris_ is built from options_.giris after options_ has been moved in, so options_ must be
// declared before giris_.
TServerMethods1::TServerMethods1(Store& store, Options options)
    : store_(store), options_(std::move(options)), giris_(options_.giris) {}

QDate TServerMethods1::today() const {
  // A test can fix the day through options_.today; otherwise it is the system's current date.
  return options_.today ? options_.today() : QDate::currentDate();
}

// ---- Who calls ----

TServerMethods1::Baglam::Baglam(const BaglantiOturumu* oturum, const char* islem)
    : oncekiOturum_(tOturum), oncekiIslem_(tIslem) {
  // The earlier values are kept, so nested Baglam objects put back the outer call's session and
  // name when they end.
  tOturum = oturum;
  tIslem = islem;
}

TServerMethods1::Baglam::~Baglam() {
  tOturum = oncekiOturum_;
  tIslem = oncekiIslem_;
}

std::any TServerMethods1::merhaba(const Hello& hello, const QString& adres) {
  BaglantiOturumu o;
  o.kimlik = hello.workstation;
  o.adres = adres;
  // Before a login the hello names no user: nothing to check, nothing counted.
  if (hello.user.isEmpty()) return o;
  const GirisSayaci::Sure bekle = giris_.bekleme(hello.workstation, adres);
  if (bekle.count() > 0) {
    ++geciken_;
    // The wait runs on the connection's thread before the password is checked, so correct
    // credentials are slowed down too while the count is high. geciken_ counts the delayed logins.
    std::this_thread::sleep_for(bekle);
  }
  const auto login = store_.userLogin(hello.user, hello.password);
  if (!login) {
    // Each failure counts for both the workstation and the address. The log cuts the user and
    // workstation texts to 64 characters.
    giris_.basarisiz(hello.workstation, adres);
    qWarning("giriş başarısız: kullanıcı \"%s\", bilgisayar \"%s\", adres %s",
             qUtf8Printable(hello.user.left(64)), qUtf8Printable(hello.workstation.left(64)),
             qUtf8Printable(adres));
    // A failed login is not an error here: the session simply has no login.
    return o;
  }
  // Success clears the workstation's count only; the address keeps its failures.
  giris_.basarili(hello.workstation);
  o.login = *login;
  o.scope = scopeOf(*login);
  return o;
}

Caller TServerMethods1::connectionCaller() {
  // No session installed, or a session without a login, means no credentials were accepted on this
  // connection.
  if (!tOturum || !tOturum->login)
    throw Error(QStringLiteral("Kullanıcı adı ve şifre doğrulanmadı, işlem yapılamadı."));
  // The login is the one stored at hello time, so an account that was inactive then is refused on
  // every call.
  if (!tOturum->login->active) throw Error(QStringLiteral("Oturum bilgisi geçersiz"));
  Caller c;
  c.login = *tOturum->login;
  c.scope = tOturum->scope;
  return c;
}

Caller TServerMethods1::caller(const TSonucBilgisi* record) {
  Caller c = connectionCaller();
  if (!record) throw Error(QStringLiteral("Oturum bilgisi gönderilmedi"));
  // The record must be the connection's own user's.
  if (record->ADI() != c.login.login || record->SIFRE() != c.login.password)
    throw Error(QStringLiteral("Oturum bilgisi geçersiz"));
  // The record's account number is checked against the caller's rights. Unlike scoped, a foreign
  // number throws here instead of giving 0.
  c.accountId = recordAccount(c, record->CARINO());
  return c;
}

int TServerMethods1::scoped(const Caller& c, int carino) {
  // scoped turns a foreign account into 0 and logs it, so the query runs with 0 and answers empty.
  // An account number of 0 sent by the client is not logged.
  const int hesap = accountFor(c, carino);
  if (hesap == 0 && carino != 0)
    qWarning("%s: kullanıcı \"%s\" %d numaralı cari hesap için yetkili değil, boş cevap verildi",
             islemAdi(), qUtf8Printable(c.login.login), carino);
  return hesap;
}

bool TServerMethods1::documentInScope(const Caller& c, Document kind, int id) {
  const auto hesap = store_.documentAccount(kind, id);
  // A document without an account, or one whose account is out of scope, is out of scope; account
  // 0 never passes, because scoped gives 0 for it.
  return hesap && scoped(c, *hesap) != 0;
}

int TServerMethods1::recordAccount(const Caller& c, int carino) {
  // Before a representative has chosen a customer his record carries 0; a
  // dealer's record always his own account (0 is taken as that too).
  if (carino == 0) return c.login.customerType >= 3 ? c.login.accountId : 0;
  // accountFor gives back either carino itself or 0, so equality means the caller may work for
  // that account.
  if (accountFor(c, carino) == carino) return carino;
  throw Error(QStringLiteral("Bu cari hesap için yetkiniz yok"));
}

Caller TServerMethods1::deskCaller(const TSonucBilgisi* record) {
  Caller c = caller(record);
  // Types 3 and up are dealers, who work only on their own account.
  if (c.login.customerType >= 3)
    throw Error(QStringLiteral("Cari seçimi yalnız satış temsilcilerine açıktır"));
  return c;
}

int TServerMethods1::accountFor(const Caller& c, int carino) {
  // A dealer may reach his own account only. Others need a positive number inside their scope:
  // carino 0 or below always gives 0.
  if (c.login.customerType >= 3) return carino == c.login.accountId ? carino : 0;
  return carino > 0 && store_.accountInScope(carino, c.scope) ? carino : 0;
}

// ---- Login ----

std::unique_ptr<TSonucBilgisi> TServerMethods1::BuyukGetir(const QString& idsi) {
  // Answers without connectionCaller, so it also works on a connection whose hello named no user;
  // only the password depends on the session.
  auto r = std::make_unique<TSonucBilgisi>();
  r->SetBILGISAYARID(idsi);
  // With no "version" setting, "2" is used.
  r->SetVersion(store_.setting(QStringLiteral("version"), QStringLiteral("2")).toInt());
  const auto l = store_.workstationLogin(idsi);
  if (!l) return r;  // Varmi stays false
  r->SetVarmi(true);
  r->SetSirano(l->userId);
  r->SetADI(l->login);
  // The password goes back only to the connection that proved it.
  if (tOturum && tOturum->login && tOturum->login->userId == l->userId) r->SetSIFRE(l->password);
  r->SetAKTIF(l->active ? 1 : 0);
  r->SetKullanicimail(l->userMail);
  r->SetMusteriTipi(l->customerType);
  r->SetCARINO(l->accountId);
  r->Setcarikod(l->accountCode);
  r->SetCariAdi(l->accountName);
  r->SetSaticiNo(l->sellerId);
  r->SetSaticiAdi(l->sellerName);
  r->SetSaticiTelefon(l->sellerPhone);
  r->SetSaticiMail(l->sellerMail);
  r->SetBilgiSayarAdi(l->computerName);
  r->SetBilgisayarKullanici(l->osUser);
  r->SetIcip(l->localIp);
  r->SetDisip(l->publicIp);
  return r;
}

// ---- Catalogue ----

TServerMethods1::Tablo TServerMethods1::products(Tablo list, int accountId, int customerType,
                                                 bool campaignList) {
  // An account without discount rates is priced with four zero rates.
  priceProducts(*list, store_.accountDiscounts(accountId).value_or(Rates{0, 0, 0, 0}),
                customerType, campaignList);
  return list;
}

TServerMethods1::Tablo TServerMethods1::StokAraGetir(const QString& kod,
                                                     const TSonucBilgisi* bilgi) {
  aramaSiniri(kod);
  const Caller c = caller(bilgi);
  // The folded, trimmed text and the compact form are both passed to the search, which returns at
  // most options_.searchLimit rows.
  const QString folded = foldText(kod).trimmed();
  return products(store_.searchProductSet(folded, compactText(kod), options_.searchLimit),
                  c.accountId, store_.accountCustomerType(c.accountId), false);
}

// Every list prices by the account's own type, whoever asks: what a list
// shows is what the cart stores for that account.
TServerMethods1::Tablo TServerMethods1::YenilerVer2(int carino) {
  const Caller c = connectionCaller();
  Tablo t = store_.newProductSet();
  // Account 0 (a representative before he has chosen) gets the plain prices.
  if (carino != 0 && scoped(c, carino) == 0) t->clearRows();
  // Pricing uses carino's own type and discounts, not the caller's.
  return products(std::move(t), carino, store_.accountCustomerType(carino), false);
}

TServerMethods1::Tablo TServerMethods1::KampanyaliVer2(int cario, int) {
  // The type sent is not trusted: the account's own decides.
  const Caller c = connectionCaller();
  // Campaign pricing follows the account's stored type; the second argument sent by the client is
  // ignored.
  const int tip = store_.accountCustomerType(cario);
  Tablo t = store_.campaignProductSet();
  if (tip == 4) t->clearRows();  // retail dealers have no campaign list
  if (cario != 0 && scoped(c, cario) == 0) t->clearRows();
  return products(std::move(t), cario, tip, true);
}

// ---- Cart ----

TServerMethods1::Tablo TServerMethods1::SepetVer2(int carino) {
  // A foreign account becomes 0 through scoped, so the answer is an empty cart.
  return store_.cartLineSet(scoped(connectionCaller(), carino));
}

int TServerMethods1::SepetEkle2(const TSonucBilgisi* bilgim, int carino, int stokno, const QString&,
                                const QString&, double miktar, double, double fiyat, double ind1,
                                int, int, double ind2, double ind3, double ind4) {
  const Caller c = caller(bilgim);
  const int account = accountFor(c, carino);
  const auto product = store_.product(stokno);
  // Rejected with 0 when the account is out of reach, the product is unknown or the quantity is
  // outside (0, 100000]: 1e-9 is the smallest quantity taken.
  if (account == 0 || !product || !finiteIn(miktar, 1e-9, kMaxQuantity)) return 0;
  // The account's own type decides, as in the lists.
  const bool campaign = product->campaignPrice > 0 && store_.accountCustomerType(account) != 4;
  CartLine line;
  line.accountId = account;
  line.productId = stokno;
  line.quantity = miktar;
  line.vat = product->vat;
  if (c.login.customerType <= 2) {
    // Representatives may set price and discounts.
    line.price = finiteIn(fiyat, 0, kMaxPrice) ? fiyat : product->listPrice;
    line.rates = {rate(ind1), rate(ind2), rate(ind3), rate(ind4)};
  } else {
    // Dealers buy at the catalogue's price with their own discounts.
    line.price = campaign ? product->campaignPrice : product->listPrice;
    line.rates =
        campaign ? Rates{0, 0, 0, 0} : store_.accountDiscounts(account).value_or(Rates{0, 0, 0, 0});
  }
  // The line is stored with the caller's user number and a campaign flag of 1 or 0.
  store_.addCartLine(line, c.login.userId, campaign ? 1 : 0);
  return 1;
}

int TServerMethods1::SepetGuncelle2(const TSonucBilgisi* bilgim, int carino, int, const QString&,
                                    const QString&, double miktar, double, double fiyat,
                                    double ind1, int, int _sepetsirano, double ind2, double ind3,
                                    double ind4) {
  const Caller c = caller(bilgim);
  const int account = accountFor(c, carino);
  auto line = store_.cartLine(_sepetsirano);
  // The line must exist and belong to the same account the caller resolved; a line of another
  // account answers 0.
  if (account == 0 || !line || line->accountId != account || !finiteIn(miktar, 1e-9, kMaxQuantity))
    return 0;
  line->quantity = miktar;
  // For dealers only the quantity changes; price and rates stay as stored.
  if (c.login.customerType <= 2) {
    if (finiteIn(fiyat, 0, kMaxPrice)) line->price = fiyat;
    line->rates = {rate(ind1), rate(ind2), rate(ind3), rate(ind4)};
  }
  return store_.updateCartLine(*line, c.login.userId) ? 1 : 0;
}

int TServerMethods1::SepetSatirSil(const TSonucBilgisi* bilgi, int satirno, const QString&) {
  const Caller c = caller(bilgi);
  // Account 0 (a representative who has not chosen a customer) deletes nothing.
  return c.accountId > 0 && store_.deleteCartLine(c.accountId, satirno) ? 1 : 0;
}

int TServerMethods1::SepetHepsiniSil(const TSonucBilgisi* bilgi) {
  const Caller c = caller(bilgi);
  // Sends back clearCart's result, or 0 without an account.
  return c.accountId > 0 ? store_.clearCart(c.accountId) : 0;
}

void TServerMethods1::SepetSecimGuncelle(int sirano, int secim) {
  // A cart line out of scope is skipped without an error, and any nonzero secim marks the line.
  if (documentInScope(connectionCaller(), Document::CartLine, sirano))
    store_.markCartLine(sirano, secim != 0);
}

QString TServerMethods1::CariVadeGunGecmismiBul(int carino) {
  // A foreign account or a missing card gives an empty text, the same as having nothing overdue.
  if (scoped(connectionCaller(), carino) == 0) return {};
  const auto card = store_.accountCard(carino);
  if (!card) return {};
  // Collections pay the oldest debits first; what is left of debits older
  // than the payment term is overdue.
  const Table t = store_.statement(carino);
  double credit = 0;
  // All credits are summed first, then paid against the debits in the order the statement gives
  // its rows.
  for (int r = 0; r < t.rowCount(); ++r) credit += t.value(r, QStringLiteral("ALACAK")).toDouble();
  const QDate limit = today().addDays(-card->account.paymentDays);
  double overdue = 0;
  QDate oldest;
  for (int r = 0; r < t.rowCount(); ++r) {
    const double debit = t.value(r, QStringLiteral("BORC")).toDouble();
    // Worked example: a 100 debit and then a 50 debit against 120 of credit. The first is paid in
    // full and 20 is left, so the second keeps 30 unpaid, which is overdue only when its date is
    // before the limit.
    const double paid = std::min(debit, credit);
    credit -= paid;
    const QDate d = t.value(r, QStringLiteral("TARIH")).toDate();
    // Amounts below half a cent are taken as paid, so rounding leftovers do not count as debt.
    if (debit - paid > 0.005 && d < limit) {
      overdue += debit - paid;
      // The first overdue row in statement order gives the age shown.
      if (!oldest.isValid()) oldest = d;
    }
  }
  if (overdue < 0.01) return {};
  return QStringLiteral(
             "Vadesi geçmiş bakiyeniz %1 TL (en eski %2 günlük). "
             "Lütfen ödemenizi yapınız.")
      .arg(turkishMoney(overdue))
      .arg(oldest.daysTo(today()));
}

TServerMethods1::Tablo TServerMethods1::TeslimVer() {
  // These fixed lists only need a logged-in connection; the caller's account plays no part.
  connectionCaller();
  return toDataSet(store_.deliveryModes());
}
TServerMethods1::Tablo TServerMethods1::KargoVer() {
  connectionCaller();
  return toDataSet(store_.cargoTypes());
}
TServerMethods1::Tablo TServerMethods1::KargolarVer(int gn) {
  connectionCaller();
  return toDataSet(store_.cargoCompanies(gn));
}

bool TServerMethods1::SiparisKaydet(const TSonucBilgisi* BB, int _carino, int _teslim, int _kargo,
                                    const QString& _aciklama, int, int _kargoyeni) {
  const Caller c = caller(BB);
  const int account = accountFor(c, _carino);
  if (account == 0) return false;
  auto holds = [](const Table& t, const QString& column, int id) {
    for (int r = 0; r < t.rowCount(); ++r)
      if (t.value(r, column).toInt() == id) return true;
    return false;
  };
  // The delivery mode and the cargo type must exist, and the cargo company must be one listed for
  // that cargo type; otherwise no order is placed.
  if (!holds(store_.deliveryModes(), QStringLiteral("ID"), _teslim) ||
      !holds(store_.cargoTypes(), QStringLiteral("ID"), _kargo) ||
      !holds(store_.cargoCompanies(_kargo), QStringLiteral("SIRANO"), _kargoyeni))
    return false;
  // The note is cut to kMaxNote characters, not refused.
  OrderPlacement p{account, c.login.userId, _teslim, _kargo, _kargoyeni, _aciklama.left(kMaxNote)};
  // True only when the store gave back an order.
  return store_.placeOrder(p).has_value();
}

// ---- Orders and balances ----

TServerMethods1::Tablo TServerMethods1::BakiyelerVer2(int carino) {
  return toDataSet(store_.orderLines(scoped(connectionCaller(), carino), 0, 0, true));
}

int TServerMethods1::changeBalance(const TSonucBilgisi* k, int siparissirano, double newBalance) {
  const Caller c = caller(k);
  const auto line = store_.orderLine(siparissirano);
  // A line without an open balance (delivered, or its balance deleted
  // meanwhile by another session) is not changed, and never reopened.
  if (!line || accountFor(c, line->accountId) == 0 || line->open() <= 0) return 0;
  // left is the quantity that can still be delivered. The new balance must lie within 0 to left,
  // and the difference is stored as the cancelled quantity: ordered 10, delivered 4, new balance 2
  // gives left 6 and cancelled 4.
  const double left = line->quantity - line->delivered;  // what could still be delivered
  if (!finiteIn(newBalance, 0, left)) return 0;
  return store_.setOrderLineCancelled(siparissirano, left - newBalance) ? 1 : 0;
}

int TServerMethods1::BakiyeDuzenle(const TSonucBilgisi* k, int, int, int siparissirano, double,
                                   double, const QString&) {
  // Sets the balance to 0, so everything not yet delivered is cancelled.
  return changeBalance(k, siparissirano, 0);
}

int TServerMethods1::BakiyeDegistir(const TSonucBilgisi* k, int, int, int siparissirano, double,
                                    double Bakiye, const QString&) {
  // Zero, negative values and NaN are refused; clearing the balance is BakiyeDuzenle's job.
  if (!(Bakiye > 0)) return 0;
  return changeBalance(k, siparissirano, Bakiye);
}

int TServerMethods1::BakiyeFiyatDegistir(const TSonucBilgisi* k, int, int, int siparissirano,
                                         double, double, const QString&, double fiyat, double ind) {
  const Caller c = caller(k);
  // Type 2 only; the representatives of type 1 cannot change an order line's price.
  if (c.login.customerType != 2) return 0;  // only managers change prices
  const auto line = store_.orderLine(siparissirano);
  if (!line || accountFor(c, line->accountId) == 0 || line->open() <= 0 ||
      !finiteIn(fiyat, 0.000001, kMaxPrice) || !finiteIn(ind, 0, 100))
    return 0;
  // The single rate goes into the first slot, and the other three are set to 0.
  return store_.setOrderLinePrice(siparissirano, fiyat, {ind, 0, 0, 0}) ? 1 : 0;
}

std::unique_ptr<TSiparisDipAyrinti> TServerMethods1::SiparisAytintisiDip(int, int siranosu) {
  auto r = std::make_unique<TSiparisDipAyrinti>();
  // An order out of scope gives an empty record instead of an error.
  if (!documentInScope(connectionCaller(), Document::Order, siranosu)) return r;
  if (const auto f = store_.orderFooter(siranosu)) {
    r->SetDurumu(f->status);
    r->SetTeslimCinsi(f->deliveryKind);
    r->SetKargoCinsi(f->cargoKind);
    r->SetKargo(f->cargoCompany);
    r->SetVeren(f->placedBy);
    r->SetSizinMesaj(f->customerNote);
    r->SetBizimMesaj(f->ourNote);
    r->SetSaticiNotu(f->sellerNote);
  }
  return r;
}

TServerMethods1::Tablo TServerMethods1::TumSiparislerVer(int carino, int stokno) {
  return toDataSet(store_.orderLines(scoped(connectionCaller(), carino), 0, stokno, false));
}

TServerMethods1::Tablo TServerMethods1::StokHareketVer(int carino, int stokno) {
  return toDataSet(store_.stockMovements(scoped(connectionCaller(), carino), stokno));
}

QByteArray TServerMethods1::ResimVer5(int stokno) {
  connectionCaller();
  const auto p = store_.productPicture(stokno);
  return p ? p->data : QByteArray();
}

// ---- Account and documents ----

TServerMethods1::Tablo TServerMethods1::OncekiSiparisler(int carino) {
  return toDataSet(store_.previousOrders(scoped(connectionCaller(), carino)));
}

// A foreign account becomes 0 through scoped, and a non-positive order number becomes -1.
TServerMethods1::Tablo TServerMethods1::SiparisAyrintisi2(int carino, int idnosu) {
  // Order number 0 names no order (orderLines would take it as "all").
  return toDataSet(store_.orderLines(scoped(connectionCaller(), carino), idnosu > 0 ? idnosu : -1,
                                     0, false));
}

TServerMethods1::Tablo TServerMethods1::CariEkstreVer(int carino) {
  return toDataSet(store_.statement(scoped(connectionCaller(), carino)));
}

TServerMethods1::Tablo TServerMethods1::FaturaGetir(int carino, int idnosu) {
  return toDataSet(store_.invoiceLines(scoped(connectionCaller(), carino), idnosu));
}

// The documents named by number alone: number 0 (none) when the caller may
// not see them, which gives the columns without rows.
TServerMethods1::Tablo TServerMethods1::FaturaAltGetir(int idnosu) {
  const bool izin = documentInScope(connectionCaller(), Document::Invoice, idnosu);
  return toDataSet(store_.invoiceTotals(izin ? idnosu : 0));
}

TServerMethods1::Tablo TServerMethods1::Tahsilat(int idnosu) {
  const bool izin = documentInScope(connectionCaller(), Document::Collection, idnosu);
  return toDataSet(store_.collection(izin ? idnosu : 0));
}

int TServerMethods1::SanalposSiranoVer(int idnosu) {
  if (!documentInScope(connectionCaller(), Document::Collection, idnosu)) return 0;
  // 0 stands for no payment when the collection is out of scope.
  return store_.posPaymentOf(idnosu);
}

QByteArray TServerMethods1::SAnalPosPdfVer(int sirano) {
  if (!documentInScope(connectionCaller(), Document::PosPayment, sirano)) return {};
  // An empty byte array when the payment is out of scope or has no receipt.
  return store_.posReceipt(sirano).value_or(QByteArray());
}

TServerMethods1::Tablo TServerMethods1::RaporAlinanSiparisler(const TSonucBilgisi* bilgi,
                                                              double tarih1, double tarih2) {
  const Caller c = caller(bilgi);
  QDate from = dayOf(tarih1), to = dayOf(tarih2);
  // The dates may arrive in either order; swapping makes the range run from the earlier to the
  // later.
  if (from > to) std::swap(from, to);
  return toDataSet(store_.ordersTaken(c.scope, from, to));
}

TServerMethods1::Tablo TServerMethods1::RaporEnCokSatilanStoklar(const TSonucBilgisi* bilgi,
                                                                 double tarih1, double tarih2) {
  const Caller c = caller(bilgi);
  QDate from = dayOf(tarih1), to = dayOf(tarih2);
  if (from > to) std::swap(from, to);
  return toDataSet(store_.bestSellers(c.scope, from, to));
}

// ---- Sales representative desk ----

TServerMethods1::Tablo TServerMethods1::CariAra(const TSonucBilgisi* bil, const QString& aranan) {
  aramaSiniri(aranan);
  const Caller c = deskCaller(bil);
  const QString katlanmis = foldText(aranan).trimmed();
  // A text of control characters only finds nothing (an empty one lists all).
  if (katlanmis.isEmpty() && !aranan.trimmed().isEmpty())
    return toDataSet(store_.customers(c.scope, -1, {}));
  // With 0 and the folded text the store searches; an empty text lists every customer in scope.
  return toDataSet(store_.customers(c.scope, 0, katlanmis));
}

TServerMethods1::Tablo TServerMethods1::CariSepetVer(const TSonucBilgisi* bil, int n) {
  const Caller c = deskCaller(bil);
  // Only the numbers 1 to 7 select a list; any other becomes -1.
  return toDataSet(store_.customers(c.scope, n >= 1 && n <= 7 ? n : -1, {}));
}

int TServerMethods1::SepetSayisi(const TSonucBilgisi* bil) {
  return store_.customersWithCart(deskCaller(bil).scope);
}

std::unique_ptr<TTusSonuclari> TServerMethods1::TusSonuclariVer(const TSonucBilgisi* bil) {
  const StatusCounts s = store_.statusCounts(deskCaller(bil).scope);
  auto r = std::make_unique<TTusSonuclari>();
  r->SetAlindi(s.received);
  r->SetOnaylandi(s.approved);
  r->SetGoruldu(s.seen);
  r->SetParcaliHazirlandi(s.partlyPrepared);
  r->SetHazirlandi(s.prepared);
  r->SetSevkEdildi(s.dispatched);
  return r;
}

QByteArray TServerMethods1::RaporGetir(int raporno, int, int idno, int carino,
                                       const QString& saticiadi, double tarih1, double tarih2) {
  // The user whose scope applies is the connection's own.
  const Caller c = connectionCaller();
  // A user may ask only for his own reports; any other user number gives an empty result and a
  // warning.
  if (idno != c.login.userId) {
    qWarning("%s: kullanıcı \"%s\" başka bir kullanıcının (%d) raporunu istedi, boş cevap verildi",
             islemAdi(), qUtf8Printable(c.login.login), idno);
    return {};
  }
  const auto user = store_.user(idno);
  // The desk's reports: representatives and managers only.
  if (!user || !user->active || user->customerType >= 3) return {};
  Login l;
  l.customerType = user->customerType;
  l.accountId = user->accountId;
  l.sellerId = user->sellerId;
  // The scope is rebuilt from the stored user, which is the caller since idno matched.
  const Scope scope = scopeOf(l);
  QDate from = dayOf(tarih1), to = dayOf(tarih2);
  if (!from.isValid()) from = today();
  // A missing start date means today, and a missing end date means the start date.
  if (!to.isValid()) to = from;
  if (carino > 0 && scoped(c, carino) == 0) return {};
  // Report 6 with an account is that account's summary; without one it covers receivables across
  // the whole scope. Report 7 needs an account, and any other number gives an empty result.
  if (raporno == 6)
    return carino > 0 ? accountSummaryPdf(store_, carino, saticiadi, from)
                      : receivablesPdf(store_, scope, saticiadi, from);
  if (raporno == 7 && carino > 0) {
    // Only report 7 uses the end date, so only it swaps the two dates.
    if (from > to) std::swap(from, to);
    return salesTablePdf(store_, carino, saticiadi, from, to);
  }
  return {};
}

// ---- Content and notifications ----

TServerMethods1::Tablo TServerMethods1::BalonGetir(const TSonucBilgisi* bil) {
  const Caller c = caller(bil);
  const Counters n = store_.counters(c.accountId);
  Table t;
  t.columns = {{"SEPET", ColumnType::Integer},
               {"YENI", ColumnType::Integer},
               {"KAMPANYA", ColumnType::Integer},
               {"DUYURU", ColumnType::Integer},
               {"BAKIYE", ColumnType::Float}};
  // A type 4 account shows no campaign count, matching its empty campaign list.
  t.rows.append({n.cartLines, n.newProducts, c.login.customerType == 4 ? 0 : n.campaignProducts,
                 n.announcements, n.openBalances});
  return toDataSet(t);
}

QString TServerMethods1::KayanYaziGetir() {
  connectionCaller();
  return store_.setting(QStringLiteral("kayanyazi"));
}

QByteArray TServerMethods1::BannerResimVer() {
  connectionCaller();
  const auto p = store_.banner(1);
  return p ? p->data : QByteArray();
}
QByteArray TServerMethods1::BannerResimVer2() {
  connectionCaller();
  const auto p = store_.banner(2);
  return p ? p->data : QByteArray();
}
QByteArray TServerMethods1::BannerResimVer3() {
  connectionCaller();
  const auto p = store_.banner(3);
  return p ? p->data : QByteArray();
}

int TServerMethods1::AcilisReklamAdet() {
  connectionCaller();
  return int(store_.announcements().size());
}

std::unique_ptr<TAcilisEkran> TServerMethods1::AcilisREklamVer(int sira) {
  connectionCaller();
  const QList<Announcement> all = store_.announcements();
  // An index outside the list gives an empty record instead of an error.
  if (sira < 0 || sira >= all.size()) return std::make_unique<TAcilisEkran>();
  return screen(all[sira]);
}

std::unique_ptr<TAcilisEkranlariki> TServerMethods1::AcilisEkranlarVer2() {
  connectionCaller();
  auto r = std::make_unique<TAcilisEkranlariki>();
  for (const Announcement& a : store_.announcements()) r->Ekranlar().push_back(screen(a));
  return r;
}

// ---- Requests and mail ----

std::unique_ptr<TMobilCariBilgisi> TServerMethods1::MobilCariBilgisiGetir(int,
                                                                          const QString& _idsi) {
  const Caller c = connectionCaller();
  auto r = std::make_unique<TMobilCariBilgisi>();
  r->SetBILGISAYARID(_idsi);
  const auto l = store_.workstationLogin(_idsi);
  if (!l) return r;
  // The firm's card of a workstation whose account the caller may work for;
  // its user's password only to that user himself.
  const bool kendi = l->userId == c.login.userId;
  // Another user's workstation is answered only when its account is in the caller's scope;
  // otherwise the record carries just the id.
  if (!kendi && scoped(c, l->accountId) == 0) return r;
  r->SetKULLANICIADI(l->login);
  // The password is sent only to its own user.
  if (kendi) r->SetSIFRE(l->password);
  r->SetMAIL(l->userMail);
  r->SetSATICIADI(l->sellerName);
  r->SetSATICITELEFON(l->sellerPhone);
  r->SetSATICIMAIL(l->sellerMail);
  const auto card = store_.accountCard(l->accountId);
  if (!card) return r;
  const Account& a = card->account;
  r->SetCARINO(card->id);
  r->SetCARIKOD(a.code);
  r->SetCARIADI(a.name);
  r->SetOzelKod(a.specialCode);
  r->SetAnaGrup(a.mainGroup);
  r->SetAltGrup(a.subGroup);
  r->SetADRES1(a.address1);
  r->SetADRES2(a.address2);
  r->SetILCE(a.district);
  r->SetSEHIR(a.city);
  r->SetULKE(a.country);
  r->SetTEL1(a.phone1);
  r->SetTEL2(a.phone2);
  r->SetFAX1(a.fax1);
  r->SetFAX2(a.fax2);
  r->SetGSM(a.gsm);
  r->SetEMAIL(a.email);
  r->SetYETKILI(a.contact);
  r->SetVERGIDAIRESI(a.taxOffice);
  r->SetVERGINO(a.taxNumber);
  r->SetTLBORC(yuvarla(card->debit));
  r->SetTLALACAK(yuvarla(card->credit));
  // The balance is debit minus credit, each rounded, so a positive value means the account owes.
  r->SetTLBAKIYE(yuvarla(card->debit - card->credit));
  return r;
}

namespace {

// What a mail may hold. Far beyond what the windows produce, so nothing a
// user types is refused; a text beyond them is refused whole, never cut.
constexpr qsizetype kMaxSubject = 20000;
constexpr qsizetype kMaxField = 2000;
constexpr qsizetype kMaxMessage = 1000000;

void checkMailText(const QString& label, const QString& text, qsizetype limit) {
  // Length is counted in UTF-16 units; a text over the limit is refused whole.
  if (text.size() > limit)
    throw Error(QStringLiteral("%1 çok uzun: %2 karakter (en fazla %3).")
                    .arg(label)
                    .arg(text.size())
                    .arg(limit));
  // A text holding NUL is refused, whatever its length.
  if (text.contains(QChar(u'\0')))
    throw Error(QStringLiteral("%1 geçersiz bir karakter (NUL) içeriyor.").arg(label));
}

const QStringList kFirmLabels = {
    "Bilgisayar ID", "Firma Adı", "Adres",   "Adres2",        "İlçe",  "Şehir", "Telefon",    "Fax",
    "Vergi Dairesi", "Vergi No",  "Yetkili", "Kullanıcı Adı", "Şifre", "Mail",  "Kargo Ambar"};

}  // namespace

int TServerMethods1::request(const QString& kind, const QString& baslik,
                             const QStringList& labels, const QStringList& values,
                             const QString& konu) {
  // A request needs a logged-in connection, but any account type may send one.
  connectionCaller();
  checkMailText(QStringLiteral("Konu"), baslik, kMaxSubject);
  // A null konu means no message text, and then nothing is checked or written before the field
  // lines.
  if (!konu.isNull()) checkMailText(QStringLiteral("Mail metni"), konu, kMaxMessage);
  QStringList lines;
  for (int i = 0; i < labels.size(); ++i) {
    // A missing value reads as an empty text, so there is one line for every label even with fewer
    // values.
    checkMailText(labels[i], values.value(i), kMaxField);
    lines << labels[i] + QStringLiteral(": ") + values.value(i);
  }
  OutboxEntry e;
  e.created = QDateTime::currentDateTime();
  e.kind = kind;
  // The first value, the workstation id, becomes the entry's identity.
  e.identity = values.value(0);
  // The recipient is the mail.to setting at the time of storing, not at the time of sending.
  e.recipient = store_.setting(QStringLiteral("mail.to"));
  e.subject = baslik;
  e.body = (konu.isNull() ? QString() : konu + QStringLiteral("\r\n\r\n")) +
           lines.join(QStringLiteral("\r\n"));
  const int id = store_.addOutbox(e);
  // The callback runs only when the store gave back a positive entry number.
  if (id > 0 && options_.outboxChanged) options_.outboxChanged();
  return id > 0 ? 1 : 0;
}

int TServerMethods1::MailGonserCari(const QString& idsi, const QString& baslik,
                                    const QString& firmaadi, const QString& adres1,
                                    const QString& adres2, const QString& ilce,
                                    const QString& sehir, const QString& telefon,
                                    const QString& fax, const QString& vd, const QString& vn,
                                    const QString& yetkili, const QString& kullaniciadi,
                                    const QString& sifre, const QString& mail,
                                    const QString& kargoambar) {
  // The password request sends all fifteen labels, the password included, and a null konu, so its
  // body holds only the field lines.
  return request(QStringLiteral("sifre"), baslik, kFirmLabels,
                 {idsi, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili,
                  kullaniciadi, sifre, mail, kargoambar},
                 QString());
}

int TServerMethods1::MailGonserCariNormal(const QString& idsi, const QString& baslik,
                                          const QString& firmaadi, const QString& adres1,
                                          const QString& adres2, const QString& ilce,
                                          const QString& sehir, const QString& telefon,
                                          const QString& fax, const QString& vd, const QString& vn,
                                          const QString& yetkili, const QString& kullaniciadi,
                                          const QString&, const QString& mail,
                                          const QString& kargoambar, const QString& konu) {
  // The password is not repeated in an ordinary mail.
  QStringList labels = kFirmLabels;
  // Index 12 is the password's label, and the values below leave out the password argument, so
  // fourteen labels meet fourteen values.
  labels.removeAt(12);
  return request(QStringLiteral("mail"), baslik, labels,
                 {idsi, firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili,
                  kullaniciadi, mail, kargoambar},
                 konu.isNull() ? QStringLiteral("") : konu);
}

}  // namespace vlm::server
