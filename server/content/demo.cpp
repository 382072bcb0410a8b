/*
 * Fills an empty Store with a demo dataset that is the same from run to run: pictures and
 * products, sellers, accounts and their users, delivery and cargo choices, then for each account
 * an opening balance, orders, invoices, collections, card payments, returns, refunds and cart
 * lines, and finally banners, announcements and settings. generateDemo runs these steps in this
 * order inside one store transaction, because each step uses ids returned by the earlier ones. One
 * Dice seeded from the options feeds every step, so any added or removed draw changes all the data
 * after it; the regular products and the returns use dice of their own for that reason.
 * registerWorkstation binds a workstation identity to a free demo user, or makes a new user when
 * none is left.
 */
#include "demo.h"

#include <QRandomGenerator>

#include "content/documents.h"
#include "content/pictures.h"

namespace vlm::server {

namespace {

// A small deterministic generator (the same numbers on every platform).
class Dice {
 public:
  // This is a xorshift generator. A zero seed becomes 1, because a zero state would stay zero and
  // give only zeros.
  explicit Dice(quint32 seed) : s_(seed ? seed : 1) {}
  quint32 next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Reduces the value modulo n, so below(10) gives 0-9; n of 0 or less gives 0 without consuming a
  // draw.
  int below(int n) { return n <= 0 ? 0 : int(next() % quint32(n)); }
  // Both ends are included: between(2006, 2021) gives one of 16 years.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // chance(20) is true when the draw is 0-19, in 20 of every 100 values.
  bool chance(int percent) { return below(100) < percent; }
  // Gives lo up to but never reaching hi, in steps of a millionth of the range.
  double real(double lo, double hi) { return lo + (hi - lo) * (next() % 1000000) / 1000000.0; }
  template <typename T, size_t N>
  const T& pick(const T (&list)[N]) {
    return list[below(int(N))];
  }
  QString digits(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + below(10));
    return s;
  }
  QString letters(int n) {
    static const char kLetters[] = "ABCDEFGHJKLMNPRSTUVYZ";
    QString s;
    // sizeof minus one leaves out the terminating NUL, so the draw covers the 21 letters only.
    for (int i = 0; i < n; ++i) s += QLatin1Char(kLetters[below(int(sizeof kLetters) - 1)]);
    return s;
  }

 private:
  quint32 s_;
};

// picture is an offset, 0-5, that makeCatalogue turns into a picture index; the price range feeds
// price().
struct PartKind {
  const char* name;
  const char* group;
  int picture;
  double minPrice, maxPrice;
  const char* unit;
};

// Product i takes kind i modulo the 50 entries, so kinds repeat in this order through the
// catalogue.
const PartKind kKinds[] = {
    {"Fren Balatası", "FREN SİSTEMİ", 4, 180, 1400, "TAKIM"},
    {"Fren Diski", "FREN SİSTEMİ", 0, 450, 3200, "ADET"},
    {"Fren Kaliperi", "FREN SİSTEMİ", 0, 900, 5200, "ADET"},
    {"Fren Hortumu", "FREN SİSTEMİ", 3, 90, 420, "ADET"},
    {"El Fren Teli", "FREN SİSTEMİ", 3, 120, 600, "ADET"},
    {"Yağ Filtresi", "FİLTRE", 1, 45, 380, "ADET"},
    {"Hava Filtresi", "FİLTRE", 1, 70, 520, "ADET"},
    {"Polen Filtresi", "FİLTRE", 1, 60, 450, "ADET"},
    {"Yakıt Filtresi", "FİLTRE", 1, 80, 700, "ADET"},
    {"Amortisör", "SÜSPANSİYON", 2, 650, 4200, "ADET"},
    {"Helezon Yayı", "SÜSPANSİYON", 2, 400, 1900, "ADET"},
    {"Rotil", "SÜSPANSİYON", 2, 150, 900, "ADET"},
    {"Salıncak", "SÜSPANSİYON", 2, 600, 3400, "ADET"},
    {"Viraj Askı Rotu", "SÜSPANSİYON", 2, 110, 650, "ADET"},
    {"Amortisör Takozu", "SÜSPANSİYON", 2, 120, 700, "ADET"},
    {"Triger Seti", "MOTOR", 3, 900, 5600, "SET"},
    {"V Kayışı", "MOTOR", 3, 90, 600, "ADET"},
    {"Su Pompası", "MOTOR", 0, 450, 2600, "ADET"},
    {"Conta Takımı", "MOTOR", 4, 250, 2200, "TAKIM"},
    {"Motor Takozu", "MOTOR", 2, 300, 1800, "ADET"},
    {"Enjektör", "MOTOR", 5, 1200, 7800, "ADET"},
    {"Buji", "MOTOR", 5, 60, 420, "ADET"},
    {"Debriyaj Seti", "ŞANZIMAN", 0, 1800, 9600, "SET"},
    {"Debriyaj Rulmanı", "ŞANZIMAN", 0, 250, 1400, "ADET"},
    {"Aks Körüğü", "ŞANZIMAN", 3, 90, 480, "ADET"},
    {"Aks Mili", "ŞANZIMAN", 2, 1400, 7200, "ADET"},
    {"Radyatör", "SOĞUTMA", 4, 1200, 6400, "ADET"},
    {"Termostat", "SOĞUTMA", 5, 150, 900, "ADET"},
    {"Fan Motoru", "SOĞUTMA", 0, 700, 3900, "ADET"},
    {"Radyatör Hortumu", "SOĞUTMA", 3, 80, 520, "ADET"},
    {"Alternatör", "ELEKTRİK", 0, 2400, 11800, "ADET"},
    {"Marş Motoru", "ELEKTRİK", 0, 2100, 9800, "ADET"},
    {"Ateşleme Bobini", "ELEKTRİK", 5, 350, 2100, "ADET"},
    {"Oksijen Sensörü", "ELEKTRİK", 5, 600, 3600, "ADET"},
    {"Far Ampulü", "AYDINLATMA", 5, 40, 380, "ADET"},
    {"Stop Lambası", "AYDINLATMA", 4, 300, 2600, "ADET"},
    {"Sis Farı", "AYDINLATMA", 5, 350, 2400, "ADET"},
    {"Sinyal Lambası", "AYDINLATMA", 4, 120, 900, "ADET"},
    {"Tampon", "KAPORTA", 4, 900, 5200, "ADET"},
    {"Çamurluk", "KAPORTA", 4, 700, 3800, "ADET"},
    {"Kapı Kolu", "KAPORTA", 2, 90, 650, "ADET"},
    {"Ayna Camı", "KAPORTA", 1, 120, 800, "ADET"},
    {"Egzoz Susturucusu", "EGZOZ", 1, 800, 4600, "ADET"},
    {"Egzoz Contası", "EGZOZ", 3, 30, 220, "ADET"},
    {"Rot Başı", "DİREKSİYON", 2, 140, 850, "ADET"},
    {"Direksiyon Kutusu", "DİREKSİYON", 4, 3200, 16800, "ADET"},
    {"Hidrolik Pompası", "DİREKSİYON", 0, 1600, 7900, "ADET"},
    {"Klima Kompresörü", "KLİMA", 0, 3800, 17500, "ADET"},
    {"Klima Kurutucusu", "KLİMA", 1, 220, 1200, "ADET"},
    {"Kalorifer Radyatörü", "KLİMA", 4, 500, 2900, "ADET"},
};

// The three empty entries make about 3 of 13 product names start without a position word.
const char* const kPositions[] = {"",       "",       "",         "Ön",       "Arka", "Sağ", "Sol",
                                  "Ön Sağ", "Ön Sol", "Arka Sağ", "Arka Sol", "Üst",  "Alt"};
// Invented vehicle makes and model names.
const char* const kMakes[] = {"Arvena", "Belkor",  "Calvira", "Devrana", "Elmora", "Fenrik",
                              "Gorvan", "Halvena", "Ilmatra", "Korvel",  "Lumera", "Morvesa"};
const char* const kModels[] = {"Meltem", "Poyraz", "Lodos",  "Yakamoz", "Dalga", "Nehir",
                               "Serin",  "Toprak", "Orkide", "Lale",    "Martı", "Gökkuşağı"};
const char* const kEngines[] = {"1.2", "1.4", "1.6", "1.6 D", "1.9 D", "2.0", "2.0 D", "1.3 D"};
const char* const kMakers[] = {"TKP", "DMR", "ALP", "SRN", "KRT", "YLD", "BGT", "NVA"};
const char* const kSpecial[] = {"YERLİ", "İTHAL", "OEM", "MUADİL", "A SINIFI"};
const char* const kFirmWords[] = {
    "Kuzeyyıldız", "Yeşilvadi",  "Mavikaya",  "Gümüşsu",   "Dört Mevsim", "Karatepe",
    "Akçaağaç",    "Beyazkule",  "Dereboyu",  "Gökçedağ",  "Kızılırmak",  "Lacivert",
    "Mercankaya",  "Narlıbahçe", "Ormanaltı", "Pınarbaşı", "Sarıkum",     "Tuzgölü",
    "Uluçınar",    "Yıldıztepe", "Zümrütova", "Altınoluk", "Bozkırlı",    "Çamlıkaya"};
const char* const kFirmTails[] = {"Oto Yedek Parça Ltd. Şti.", "Otomotiv San. ve Tic. Ltd. Şti.",
                                  "Oto Parça", "Motorlu Araçlar Tic.", "Yedek Parça A.Ş."};
const char* const kFirstNames[] = {"Selin", "Murat", "Elif",  "Burak", "Zeynep", "Kerem",
                                   "Derya", "Onur",  "Gizem", "Emre",  "Pelin",  "Tolga",
                                   "Aslı",  "Caner", "Nazlı", "Sinan"};
const char* const kLastNames[] = {"Ufukdere", "Taşyaka", "Kumsallı", "Dereboy",
                                  "Ilgazlı",  "Tunaboy", "Çamlısu",  "Karapınarlı",
                                  "Akyamaç",  "Göksuyu", "Yelkovan", "Tepebaşlı"};
struct Place {
  const char* city;
  const char* district;
  const char* area;
};
const Place kPlaces[] = {{"İstanbul", "İkitelli", "0212"},    {"Ankara", "Ostim", "0312"},
                         {"İzmir", "Bornova", "0232"},        {"Bursa", "Nilüfer", "0224"},
                         {"Konya", "Selçuklu", "0332"},       {"Adana", "Seyhan", "0322"},
                         {"Antalya", "Kepez", "0242"},        {"Kayseri", "Melikgazi", "0352"},
                         {"Eskişehir", "Tepebaşı", "0222"},   {"Samsun", "İlkadım", "0362"},
                         {"Gaziantep", "Şehitkamil", "0342"}, {"Trabzon", "Ortahisar", "0462"}};
const char* const kStreets[] = {"Sanayi Sitesi", "Oto Sanayi", "Yedek Parçacılar Çarşısı",
                                "Organize Sanayi Bölgesi", "Küçük Sanayi Sitesi"};
// Repeated empty entries make most orders carry no note; the \r\n entries give notes that run over
// two lines.
const char* const kCustomerNotes[] = {"",
                                      "",
                                      "Acil lazım, bugün çıkarsa sevinirim.",
                                      "Kargo ile gönderilsin.\r\nAlıcı: depo sorumlusu.",
                                      "Faturayı şirkete kesiniz.",
                                      ""};
const char* const kOurNotes[] = {"", "Stoktan çıktı.", "Eksik parça tedarik ediliyor.",
                                 "Depodan hazırlanıyor.\r\nEksik kalemler ayrıca gönderilecek.",
                                 ""};

// Each call consumes two draws, first name then last name.
QString personName(Dice& d) {
  return QString::fromUtf8(d.pick(kFirstNames)) + QLatin1Char(' ') +
         QString::fromUtf8(d.pick(kLastNames));
}

// The area code loses its leading zero inside the brackets: "0212" gives "0(212) " followed by
// seven random digits in three groups.
QString phone(Dice& d, const char* area) {
  return QStringLiteral("0(%1) %2 %3 %4")
      .arg(QString::fromLatin1(area).mid(1), d.digits(3), d.digits(2), d.digits(2));
}

QString slug(const QString& s) {
  return foldText(s).toLower().remove(QLatin1Char(' '));
}

// Example: lo 180, hi 1400 and a draw of 0.5 give 180 × (1400/180)^0.5, about 502.
double price(Dice& d, double lo, double hi) {
  // Log-uniform between lo and hi, to kuruş; most parts are cheap.
  const double x = lo * std::pow(hi / lo, d.real(0, 1));
  return yuvarla(x);
}

// ids and info are parallel: index i in either list is the i-th product made.
struct Catalogue {
  QList<int> ids;
  QList<ProductInfo> info;
};

Catalogue makeCatalogue(Store& store, const DemoOptions& o, Dice& d) {
  QList<int> pictures;
  // Picture i is drawn with hue (i × 47) mod 360, so neighbouring pictures get well-separated
  // colours.
  for (int i = 0; i < o.distinctPictures; ++i)
    pictures << store.addPicture(
        {"image/jpeg", encodeImage(productImage(i, (i * 47) % 360), "JPG", 82)});

  // The products go to the store a thousand at a time; the catalogue keeps
  // only what the orders and carts take from a product (not its texts), so a
  // catalogue of millions stays small in memory.
  Catalogue c;
  c.ids.reserve(o.products);
  c.info.reserve(o.products);
  QList<Product> batch;
  // This relies on addProducts returning one id per product in batch order, because ids[k] is
  // paired with batch[k].
  const auto flush = [&] {
    const QList<int> ids = store.addProducts(batch);
    for (qsizetype k = 0; k < batch.size(); ++k) {
      const Product& p = batch[k];
      c.ids << ids[k];
      c.info << ProductInfo{ids[k], {}, {}, p.vat, p.listPrice, p.campaignPrice};
    }
    batch.clear();
  };
  for (int i = 0; i < o.products; ++i) {
    const PartKind& k = kKinds[i % int(std::size(kKinds))];
    const QString make = QString::fromUtf8(d.pick(kMakes));
    const QString modelWord = QString::fromUtf8(d.pick(kModels));
    const int year = d.between(2006, 2021);
    Product p;
    const QString pos = QString::fromUtf8(d.pick(kPositions));
    p.name = (pos.isEmpty() ? QString() : pos + QLatin1Char(' ')) + QString::fromUtf8(k.name) +
             QLatin1Char(' ') + make + QLatin1Char(' ') + modelWord;
    p.group = QString::fromUtf8(k.group);
    p.department = p.group;
    // The code is the first three characters of the folded group followed by i + 1 padded to six
    // digits, so product 41 ends in 000042.
    p.code = foldText(p.group).left(3) + QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    p.otherName = foldText(QString::fromUtf8(k.name)) + QLatin1Char(' ') + foldText(make);
    p.barcodeNo = QStringLiteral("20") + d.digits(11);
    p.producerCode = QString::fromLatin1(d.pick(kMakers)) + QLatin1Char('-') + d.digits(5);
    p.finishCode = QStringLiteral("F") + d.digits(6);
    p.oemNo = d.letters(2) + d.digits(5) + QLatin1Char('-') + d.letters(1) + d.digits(2);
    p.oem1 = p.oemNo;
    if (d.chance(60))
      p.oem2 = d.digits(3) + QLatin1Char(' ') + d.digits(3) + QLatin1Char(' ') + d.digits(3);
    if (d.chance(30)) p.oem3 = d.letters(1) + d.digits(7);
    if (d.chance(10)) p.oem4 = d.digits(10);
    p.unit = QString::fromLatin1(k.unit);
    p.make = make;
    // The model ends with a year range whose last year is 3-8 years after the first, capped at
    // 2024.
    p.model = QStringLiteral("%1 %2 (%3-%4)")
                  .arg(modelWord, QString::fromLatin1(d.pick(kEngines)))
                  .arg(year)
                  .arg(std::min(year + d.between(3, 8), 2024));
    p.specialCode = QString::fromUtf8(d.pick(kSpecial));
    p.dpCode = QStringLiteral("D") + d.digits(3);
    p.pCode = QStringLiteral("P") + d.digits(2);
    p.vat = 20;
    p.listPrice = price(d, k.minPrice, k.maxPrice);
    // About 3 in 100 products get a campaign price of 70-90% of the list price.
    if (d.chance(3)) p.campaignPrice = yuvarla(p.listPrice * d.real(0.7, 0.9));
    p.isNew = d.chance(2);
    const int roll = d.below(100);
    // Of 100 rolls, 0-61 give state 1, 62-71 state 0, 72-80 state 2, 81-87 state 3, 88-93 state 4
    // and 94-99 state 5.
    p.state = roll < 62 ? 1 : roll < 72 ? 0 : roll < 81 ? 2 : roll < 88 ? 3 : roll < 94 ? 4 : 5;
    p.stock = p.state == 1 ? d.between(1, 240) : p.state == 2 ? d.between(1, 3) : 0;
    p.onOrder = p.state == 3 || p.state == 5 ? d.between(5, 120) : 0;
    if (i % 4 == 0)
      p.pictureId = pictures.value(k.picture + 6 * (i / 4 % (o.distinctPictures / 6)));
    batch << std::move(p);
    // Products go to the store in batches of 1000; the last, partial batch is written by the flush
    // after the loop.
    if (batch.size() == 1000) flush();
  }
  flush();
  return c;
}

// users holds the account users first, in account order, then the sellers' users, then one of type
// 2; makeHistory relies on users[a] belonging to account a.
struct People {
  QList<int> sellers;
  QList<QString> sellerNames;
  QList<int> accounts;
  QList<DemoUser> users;
};

QString login(const QString& stem, int n) {
  return stem + QStringLiteral("%1").arg(n);
}

// The password is derived only from the seed, so the same options give the same passwords. The
// user is bound at once to the workstation identity "DEMO-" plus the login.
DemoUser addUser(Store& store, const QString& loginName, int type, int accountId, int sellerId,
                 quint32 seed) {
  User u;
  u.login = loginName;
  u.password = makePassword(seed);
  u.mail = loginName.toLower() + QStringLiteral("@velmora.example");
  u.customerType = type;
  u.accountId = accountId;
  u.sellerId = sellerId;
  DemoUser du;
  du.userId = store.addUser(u);
  du.login = u.login;
  du.password = u.password;
  du.customerType = type;
  du.accountId = accountId;
  du.identity = QStringLiteral("DEMO-") + u.login;
  store.bindWorkstation(du.identity, du.userId);
  return du;
}

People makePeople(Store& store, const DemoOptions& o, Dice& d) {
  People p;
  for (int s = 0; s < o.sellers; ++s) {
    const QString name = personName(d);
    p.sellerNames << name;
    p.sellers << store.addSeller(
        {name,
         QStringLiteral("0(5%1) %2 %3 %4").arg(d.digits(2), d.digits(3), d.digits(2), d.digits(2)),
         slug(name).replace(QLatin1Char('.'), QString()) + QStringLiteral("@velmora.example")});
  }
  for (int a = 0; a < o.accounts; ++a) {
    // Places and firm words cycle by account index: firm names repeat after 24 accounts and cities
    // after 12.
    const Place& place = kPlaces[a % int(std::size(kPlaces))];
    Account acc;
    const QString word = QString::fromUtf8(kFirmWords[a % int(std::size(kFirmWords))]);
    // Account 0 gets code 120.01.0001.
    acc.code = QStringLiteral("120.01.%1").arg(a + 1, 4, 10, QLatin1Char('0'));
    acc.name = word + QLatin1Char(' ') + QString::fromUtf8(d.pick(kFirmTails));
    acc.specialCode = a % 3 == 0 ? QStringLiteral("BAYİ") : QStringLiteral("SERVİS");
    acc.mainGroup = QStringLiteral("YURTİÇİ");
    acc.subGroup = QString::fromUtf8(place.city).toUpper();
    acc.address1 = QString::fromUtf8(d.pick(kStreets)) +
                   QStringLiteral(" %1. Blok No: %2").arg(d.between(1, 12)).arg(d.between(1, 80));
    acc.address2 = QStringLiteral("%1. Cadde").arg(d.between(1, 40));
    acc.district = QString::fromUtf8(place.district);
    acc.city = QString::fromUtf8(place.city);
    acc.phone1 = phone(d, place.area);
    acc.phone2 = d.chance(50) ? phone(d, place.area) : QString();
    acc.fax1 = phone(d, place.area);
    acc.gsm =
        QStringLiteral("0(5%1) %2 %3 %4").arg(d.digits(2), d.digits(3), d.digits(2), d.digits(2));
    acc.email = QStringLiteral("siparis@") + slug(word) + QStringLiteral(".example");
    acc.contact = personName(d);
    acc.taxOffice = QString::fromUtf8(place.district);
    acc.taxNumber = d.digits(10);
    acc.kod1 = QStringLiteral("B%1").arg(d.between(1, 5));
    // Sellers are assigned in turn. std::max avoids a modulo by zero, and value gives 0 when there
    // are no sellers.
    acc.sellerId = p.sellers.value(a % std::max(1, o.sellers));
    const double base[] = {0, 5, 10, 15, 20};
    // Four discount rates: a base of 0-20 in steps of 5, then 5 half of the time, 2.5 one time in
    // five, and 0.
    acc.discounts = {base[d.below(5)], d.chance(50) ? 5.0 : 0.0, d.chance(20) ? 2.5 : 0.0, 0};
    // Payment terms are 30, 45, 60, 75 or 90 days.
    acc.paymentDays = 30 + 15 * d.below(5);
    acc.overdueCheckDays = 7;
    p.accounts << store.addAccount(acc);
  }
  int n3 = 0, n4 = 0;
  for (int a = 0; a < p.accounts.size(); ++a) {
    // Every fifth account (a mod 5 = 4) gets a type 4 user and the rest type 3. Accounts 0-5 get
    // UYE101, UYE102, UYE103, UYE104, PERAKENDE1 and UYE105.
    const bool retail = a % 5 == 4;
    p.users << addUser(store,
                       retail ? login(QStringLiteral("PERAKENDE"), ++n4)
                              : login(QStringLiteral("UYE"), 100 + (++n3)),
                       retail ? 4 : 3, p.accounts[a], 0, o.seed + 7919u * quint32(a + 1));
  }
  for (int s = 0; s < p.sellers.size(); ++s)
    p.users << addUser(store, login(QStringLiteral("PLASYER"), s + 1), 1, 0, p.sellers[s],
                       o.seed + 104729u * quint32(s + 1));
  // The single type 2 user is tied to the first seller, or to 0 when there are none.
  p.users << addUser(store, QStringLiteral("MUDUR1"), 2, 0, p.sellers.value(0), o.seed + 31u);
  return p;
}

struct Reference {
  QList<int> delivery, cargoTypes;
  QList<QList<int>> companies;
};

Reference makeReference(Store& store) {
  Reference r;
  for (const char* name : {"Gel Al", "Kargo ile", "Servis Aracı ile", "Ambar ile"})
    r.delivery << store.addDeliveryMode(QString::fromUtf8(name));
  struct Company {
    const char* name;
    const char* warning;
  };
  // companies[t] lists the companies of cargoTypes[t], so an order can always pick a company that
  // belongs to its cargo type.
  const std::pair<const char*, QList<Company>> types[] = {
      {"Alıcı Ödemeli",
       {{"Yıldızyolu Kargo", "Alıcı ödemeli gönderilerde kargo ücreti teslimatta tahsil edilir."},
        {"Dörtyol Lojistik", ""}}},
      {"Gönderici Ödemeli", {{"Hızırlı Kargo", "16:00'dan sonraki siparişler ertesi gün çıkar."}}},
      {"Anlaşmalı Ambar",
       {{"Anadolu Ambarı", "Ambar teslimleri hafta içi yapılır."},
        {"Karayolu Nakliyat", ""},
        {"Ege Hattı Ambar", "Sadece Ege bölgesine gönderim yapılır."}}},
  };
  for (const auto& [type, companies] : types) {
    const int t = store.addCargoType(QString::fromUtf8(type));
    r.cargoTypes << t;
    QList<int> ids;
    for (const Company& c : companies)
      ids << store.addCargoCompany(t, QString::fromUtf8(c.name), QString::fromUtf8(c.warning));
    r.companies << ids;
  }
  return r;
}

// Returns of invoiced goods and, for an account that starts in credit, a
// refund ("Tediye"). Dice of their own: the rest of the data stays as the
// main dice make it.
void makeReturnsAndRefunds(Store& store, const DemoOptions& o, int a, int accountId,
                           double opening, const QDateTime& start,
                           const QList<std::pair<int, Invoice>>& invoices) {
  // Seeded from the options seed and the account index, so the returns never draw from the main
  // dice.
  Dice r(o.seed * 40503u + quint32(a + 1) * 2654435761u);
  // About one invoice in five comes partly back, at least one per account
  // that has invoices; a return is dated some days after its invoice.
  const int sure = invoices.isEmpty() ? -1 : r.below(int(invoices.size()));
  for (int i = 0; i < invoices.size(); ++i) {
    // Short-circuit evaluation means the chance draw happens only for the other invoices.
    if (i != sure && !r.chance(20)) continue;
    const Invoice& inv = invoices[i].second;
    const InvoiceLine& line = inv.lines[r.below(int(inv.lines.size()))];
    Invoice ret;
    ret.accountId = accountId;
    ret.kind = QStringLiteral("Satış İade Faturası");
    // The return is dated 3-15 days after its invoice, but never after today at 11:00.
    ret.date = std::min(inv.date.addDays(r.between(3, 15)), QDateTime(o.today, QTime(11, 0)));
    // SFA000012 becomes SIA000012 here and IIR000012 as the waybill.
    ret.docNo = QStringLiteral("SIA") + inv.docNo.mid(3);
    ret.sellerName = inv.sellerName;
    ret.paymentDays = 0;
    ret.waybillNo = QStringLiteral("IIR") + inv.docNo.mid(3);
    ret.waybillDate = ret.date.date();
    // Half the delivered quantity comes back, rounded down, and at least 1: 5 gives 2 and 1 gives
    // 1.
    ret.lines << InvoiceLine{line.productId, std::max(1.0, std::floor(line.quantity / 2)),
                             line.price, line.vat, 0, line.rates,
                             QStringLiteral("Hasarlı teslim")};
    const int id = store.addInvoice(ret);
    const InvoiceLine& l = ret.lines.first();
    Movement m;
    m.accountId = accountId;
    m.date = ret.date;
    m.kindName = ret.kind;
    m.docNo = ret.docNo;
    m.credit = yuvarla(lineAmounts(l.quantity, l.price, l.rates, l.vat).total);
    m.description = QStringLiteral("İade: ") + inv.docNo;
    m.docId = id;
    store.addMovement(m);
  }
  // Only an account that opens in credit gets a refund: an opening of -1200 gives a payment of
  // 600, booked as a debit 10 days after the start.
  if (opening < 0) {
    Collection c;
    c.accountId = accountId;
    c.date = start.addDays(10);
    c.kind = QStringLiteral("Tediye");
    c.type = QStringLiteral("Havale");
    c.amount = yuvarla(-opening / 2);
    c.docNo = QStringLiteral("TDY%1").arg(a + 1, 6, 10, QLatin1Char('0'));
    c.due = c.date.date();
    c.description = QStringLiteral("Alacak bakiyesinin iadesi");
    c.ref = r.digits(8);
    const int id = store.addCollection(c);
    Movement m;
    m.accountId = accountId;
    m.date = c.date;
    m.kindName = c.kind;
    m.docNo = c.docNo;
    m.debit = c.amount;
    m.description = c.description;
    m.docId = id;
    store.addMovement(m);
  }
}

// Orders, invoices, collections and the statement of one account.
void makeHistory(Store& store, const DemoOptions& o, Dice& d, const Catalogue& cat,
                 const Reference& ref, const People& people, int a, int& docNo) {
  const int accountId = people.accounts[a];
  const DemoUser& owner = people.users[a];
  const auto card = store.accountCard(accountId);
  const Rates rates = card->account.discounts;
  const QString seller = people.sellerNames.value(a % std::max(1, o.sellers));
  // The history starts 200 days before o.today at 09:00.
  const QDateTime start(o.today.addDays(-200), QTime(9, 0));

  // A positive opening is booked as a debit and a negative one as a credit, each as its absolute
  // value.
  const double opening = yuvarla(d.real(-2000, 15000));
  Movement dev;
  dev.accountId = accountId;
  dev.date = start;
  dev.kindName = QStringLiteral("Devir");
  dev.docNo = QStringLiteral("DVR%1").arg(a + 1, 6, 10, QLatin1Char('0'));
  dev.description = QStringLiteral("Önceki dönemden devir");
  (opening >= 0 ? dev.debit : dev.credit) = std::abs(opening);
  store.addMovement(dev);

  // Every account buys a few products again and again, so that their order
  // lines and stock movements show a history rather than a single entry.
  // Dice of their own: the rest of the data stays as the main dice make it.
  Dice again(o.seed * 2654435761u + quint32(a + 1) * 40503u);
  QList<int> regulars;
  // Three catalogue indices drawn from the account's own dice; the same index may be drawn more
  // than once.
  for (int i = 0; i < 3; ++i) regulars << again.below(int(cat.info.size()));

  // What the account owes: the opening debit and the invoices, by date.
  QList<std::pair<QDateTime, double>> debits{{start, std::max(0.0, opening)}};
  QList<std::pair<int, Invoice>> invoices;
  for (int n = 0; n < o.ordersPerAccount; ++n) {
    // Older orders are spread over the period; the last one is today's.
    const int age = n == o.ordersPerAccount - 1 ? 0 : d.between(1, 190);
    Order ord;
    ord.accountId = accountId;
    ord.userId = owner.userId;
    ord.created = QDateTime(o.today.addDays(-age), QTime(d.between(8, 17), d.between(0, 59)));
    // Orders older than 20 days get status 7 (85 of 100) or 5; newer ones get status 2-7.
    ord.status = age > 20 ? (d.chance(85) ? 7 : 5) : 2 + d.below(6);
    const int t = d.below(int(ref.cargoTypes.size()));
    ord.deliveryId = ref.delivery.value(d.below(int(ref.delivery.size())));
    ord.cargoTypeId = ref.cargoTypes.value(t);
    ord.cargoCompanyId = ref.companies.value(t).value(d.below(int(ref.companies.value(t).size())));
    ord.customerNote = QString::fromUtf8(d.pick(kCustomerNotes));
    ord.ourNote = QString::fromUtf8(d.pick(kOurNotes));
    // Some sellers' notes begin with blanks or run over two lines: the
    // order windows show them as written.
    if (d.chance(20))
      ord.sellerNote = n % 2 ? QStringLiteral("  Müşteri ile görüşüldü, ödeme haftaya.")
                             : QStringLiteral("Müşteri ile görüşüldü.\r\nÖdeme haftaya yapılacak.");
    const int lines = d.between(1, 6);
    Invoice inv;
    QList<int> inOrder;
    for (int l = 0; l < lines; ++l) {
      // drawn is taken from the main dice even when a regular product is used instead, so the main
      // sequence does not depend on the side dice.
      const int drawn = d.below(int(cat.info.size()));
      const int regular = regulars[again.below(int(regulars.size()))];
      const bool repeat = again.chance(45) && !inOrder.contains(regular);
      const ProductInfo& p = cat.info[repeat ? regular : drawn];
      inOrder << (repeat ? regular : drawn);
      OrderLineInput line;
      line.productId = p.id;
      line.quantity = d.between(1, 12);
      const bool campaign = p.campaignPrice > 0;
      line.price = campaign ? p.campaignPrice : p.listPrice;
      line.firstPrice = line.price;
      line.vat = p.vat;
      line.rates = campaign ? Rates{0, 0, 0, 0} : rates;
      line.campaign = campaign ? 1 : 0;
      // Status 7 delivers everything 80% of the time and half otherwise, status 5 delivers half,
      // and other statuses set no delivery. Half is rounded down, so a quantity of 1 delivers 0.
      if (ord.status == 7)
        line.delivered = d.chance(80) ? line.quantity : std::floor(line.quantity / 2);
      else if (ord.status == 5)
        line.delivered = std::floor(line.quantity / 2);
      ord.lines << line;
      if (line.delivered > 0)
        inv.lines << InvoiceLine{p.id, line.delivered, line.price, line.vat, 0, line.rates, {}};
    }
    store.addOrder(ord);
    // An order with nothing delivered gets no invoice and adds nothing to the debits.
    if (inv.lines.isEmpty()) continue;

    inv.accountId = accountId;
    // The invoice is dated up to two days after the order: age 0 gives the same day and age 1
    // gives the next day.
    inv.date = ord.created.addDays(std::min(2, age));
    // One counter, shared across accounts and collections, numbers invoices and collections; the
    // waybill and order numbers reuse the invoice's number.
    inv.docNo = QStringLiteral("SFA%1").arg(++docNo, 6, 10, QLatin1Char('0'));
    inv.sellerName = seller;
    inv.paymentDays = card->account.paymentDays;
    inv.waybillNo = QStringLiteral("IRS%1").arg(docNo, 6, 10, QLatin1Char('0'));
    inv.waybillDate = inv.date.date();
    inv.orderDocNo = QStringLiteral("SIP%1").arg(docNo, 6, 10, QLatin1Char('0'));
    inv.orderDate = ord.created.date();
    const int invoiceId = store.addInvoice(inv);
    invoices << std::pair{invoiceId, inv};
    double total = 0;
    for (const InvoiceLine& l : inv.lines)
      total += lineAmounts(l.quantity, l.price, l.rates, l.vat).total;
    total = yuvarla(total);
    Movement m;
    m.accountId = accountId;
    m.date = inv.date;
    m.kindName = inv.kind;
    m.docNo = inv.docNo;
    m.debit = total;
    m.description = QStringLiteral("Sipariş teslimatı");
    m.docId = invoiceId;
    store.addMovement(m);
    debits << std::pair{inv.date, total};
  }

  // Collections every month or so (closer together when there are more),
  // part of what is owed on the day.
  const char* const types[] = {"Nakit", "Havale", "Kredi Kartı", "Kredi Kartı", "Çek"};
  // With 30 orders this gives 15 collections every 12 days; with 4 orders, 2 collections every 40
  // days.
  const int collections = std::max(2, o.ordersPerAccount / 2);
  const int every = std::min(40, 180 / collections);
  double collected = 0;
  for (int k = 0; k < collections; ++k) {
    Collection c;
    c.accountId = accountId;
    // Dates start 180 days back, step by `every` and add 0-19 days; any date after today is moved
    // to today at 09:30.
    c.date = QDateTime(o.today.addDays(-180 + every * k + d.below(20)), QTime(d.between(9, 17), 15));
    if (c.date.date() > o.today) c.date = QDateTime(o.today, QTime(9, 30));
    // Owed is the debits dated up to the collection minus what was already collected; when under
    // 1, no collection is made for this step.
    double owed = -collected;
    for (const auto& [when, debit] : debits)
      if (when <= c.date) owed += debit;
    if (owed < 1) continue;
    c.type = QString::fromUtf8(d.pick(types));
    // Each collection takes 30-70% of what is owed on its date.
    c.amount = yuvarla(owed * d.real(0.3, 0.7));
    c.docNo = QStringLiteral("THS%1").arg(++docNo, 6, 10, QLatin1Char('0'));
    // A cheque falls due 60 days after its date; every other type falls due on the day.
    c.due = c.type == QStringLiteral("Çek") ? c.date.date().addDays(60) : c.date.date();
    c.description = c.type + QStringLiteral(" ile tahsilat");
    c.ref = d.digits(8);
    const int collectionId = store.addCollection(c);
    Movement m;
    m.accountId = accountId;
    m.date = c.date;
    m.kindName = c.kind;
    m.docNo = c.docNo;
    m.credit = c.amount;
    m.description = c.description;
    m.docId = collectionId;
    store.addMovement(m);
    collected += c.amount;
    // Card collections also get a POS record with a masked card number and one or three
    // instalments.
    if (c.type == QStringLiteral("Kredi Kartı")) {
      PosPayment pos;
      pos.collectionId = collectionId;
      pos.date = c.date;
      pos.cardMasked = QStringLiteral("5%1 **** **** %2").arg(d.digits(3), d.digits(4));
      pos.authCode = d.digits(6);
      pos.amount = c.amount;
      pos.installments = d.chance(30) ? 3 : 1;
      // The receipt is made when the payment is recorded.
      pos.receiptPdf = receiptPdf({card->account.code, card->account.name, c.docNo, pos.cardMasked,
                                   pos.authCode, pos.date, pos.amount, pos.installments});
      store.addPosPayment(pos);
    }
  }

  // Runs after the collections, on the invoices gathered above, and draws only from its own dice.
  makeReturnsAndRefunds(store, o, a, accountId, opening, start, invoices);

  // Something waiting in the cart of every third account.
  if (a % 3 == 0) {
    for (int l = 0; l < 2; ++l) {
      const ProductInfo& p = cat.info[d.below(int(cat.info.size()))];
      CartLine line;
      line.accountId = accountId;
      line.productId = p.id;
      line.quantity = d.between(1, 5);
      line.price = p.listPrice;
      line.vat = p.vat;
      line.rates = rates;
      store.addCartLine(line, owner.userId, 0);
    }
  }
}

void makeContent(Store& store, const DemoOptions& o) {
  store.setBanner(1, {"image/gif", headerBannerGif()});
  store.setBanner(2, {"image/gif", upperBannerGif()});
  store.setBanner(3, {"image/bmp", lowerBannerBmp()});
  struct Screen {
    const char* title;
    const char* headline;
    const char* subline;
    const char* action;
    int hue;
  };
  const Screen screens[] = {
      {"Bahar Kampanyası Başladı", "BAHAR KAMPANYASI", "SECILI URUNLERDE %20 INDIRIM", "#KAMPANYA#",
       350},
      {"Yeni Ürünler Stokta", "YENI URUNLER", "HER HAFTA YENI PARCALAR", "#YENİ#", 200},
      {"Fren Balatalarında Fırsat", "FREN BALATALARI", "TUM MARKALARDA STOKTA", "BALATA", 20},
      {"Aynı Gün Kargo", "AYNI GUN KARGO", "16:00'YA KADAR VERILEN SIPARISLER", "", 120},
      {"Filtre Setlerinde Yeni Sezon", "FILTRE SETLERI", "YAG HAVA POLEN YAKIT", "FİLTRE", 280},
  };
  // Announcements get positions 1-5 in list order.
  int pos = 0;
  for (const Screen& s : screens)
    store.addAnnouncement({++pos, QString::fromUtf8(s.title), QString::fromUtf8(s.action),
                           encodeImage(announcementImage(QString::fromUtf8(s.headline),
                                                         QString::fromUtf8(s.subline), s.hue),
                                       "JPG", 80)});
  store.setSetting(QStringLiteral("version"), QStringLiteral("2"));
  store.setSetting(QStringLiteral("kayanyazi"),
                   QStringLiteral("<b>Velmora Otomotiv</b> B2B sistemine hoş geldiniz. "
                                  "Saat <font color=\"#ffd54f\">16:00</font>'ya kadar verilen "
                                  "siparişler aynı gün kargoya verilir. <i>Kampanyalar ve yeni "
                                  "ürünler için <font size=\"4\">Duyurular</font> sekmesine "
                                  "bakınız.</i>"));
  store.setSetting(QStringLiteral("mail.to"), QStringLiteral("siparis@velmora.example"));
  // The generation day is stored as an ISO date in the settings.
  store.setSetting(QStringLiteral("demo.today"), o.today.toString(Qt::ISODate));
}

}  // namespace

// Only the orders per account differ from the DemoOptions defaults.
DemoOptions DemoOptions::demo() {
  DemoOptions o;
  // Dozens of invoices and collections on every dealer's statement.
  o.ordersPerAccount = 30;
  return o;
}

// A small fixed dataset with a fixed seed and a fixed today, so two runs give identical data.
DemoOptions DemoOptions::fixture() {
  DemoOptions o;
  o.products = 240;
  o.accounts = 6;
  o.sellers = 2;
  o.ordersPerAccount = 4;
  o.distinctPictures = 12;
  o.seed = 7;
  o.today = QDate(2024, 6, 14);
  return o;
}

QString makePassword(quint32 seed) {
  // The seed is mixed and the first output is discarded before the six characters are drawn.
  Dice d(seed * 2654435761u + 1);
  d.next();
  static const char kChars[] = "ABCDEFGHJKLMNPRSTUVYZ23456789";
  QString s;
  // sizeof minus one leaves out the NUL, so each character comes from the 29 listed.
  for (int i = 0; i < 6; ++i) s += QLatin1Char(kChars[d.below(int(sizeof kChars) - 1)]);
  return s;
}

QList<DemoUser> generateDemo(Store& store, const DemoOptions& o) {
  Dice d(o.seed);
  People people;
  // All steps share one transaction, so a failure leaves none of the demo data behind; main relies
  // on this when another process fills the same database.
  store.transaction([&] {
    const Catalogue cat = makeCatalogue(store, o, d);
    people = makePeople(store, o, d);
    const Reference ref = makeReference(store);
    int docNo = 0;
    for (int a = 0; a < people.accounts.size(); ++a)
      makeHistory(store, o, d, cat, ref, people, a, docNo);
    makeContent(store, o);
  });
  return people.users;
}

DemoUser registerWorkstation(Store& store, const QString& identity, int customerType) {
  // A known identity gets its existing binding back at once, so calling this again changes
  // nothing.
  if (const auto known = store.workstationLogin(identity)) {
    DemoUser u;
    u.identity = identity;
    u.login = known->login;
    u.password = known->password;
    u.userId = known->userId;
    u.customerType = known->customerType;
    u.accountId = known->accountId;
    return u;
  }
  DemoUser result;
  // Types outside 1-4 are clamped: 0 becomes 1 and 9 becomes 4.
  const int type = std::clamp(customerType, 1, 4);
  store.transaction([&] {
    // A demo user of the type that no other workstation has taken yet.
    if (const auto serbest = store.freeDemoUser(type)) {
      store.bindWorkstation(identity, *serbest);
      return;
    }
    // None left: a new user; a dealer on a new account of his own, so that
    // no account ends up with two dealers.
    const QList<int> accounts = store.accountIds();
    if (accounts.isEmpty())
      throw std::runtime_error("Veritabanında cari yok; önce demo verisi oluşturun");
    // The hash uses a fixed seed of 0, so the same identity picks the same account and login on
    // every run.
    const quint32 seed = quint32(qHash(identity, 0));
    const auto card = store.accountCard(accounts[int(seed % quint32(accounts.size()))]);
    const QString stem = type == 1   ? QStringLiteral("PLASYER")
                         : type == 2 ? QStringLiteral("MUDUR")
                         : type == 4 ? QStringLiteral("PERAKENDE")
                                     : QStringLiteral("UYE");
    // The login number is 5000-9999: a seed with seed % 5000 = 1234 gives UYE6234 for type 3.
    const QString loginName = stem + QString::number(5000 + seed % 5000);
    int account = 0;
    // Types 3 and 4 get an account copied from the picked card, with code D plus seed % 1000000 in
    // six digits; types 1 and 2 get no account.
    if (type >= 3) {
      Account a = card ? card->account : Account();
      a.code = QStringLiteral("D%1").arg(seed % 1000000, 6, 10, QLatin1Char('0'));
      a.name = (card ? card->account.name : QStringLiteral("Demo Cari")) +
               QStringLiteral(" (") + loginName + QLatin1Char(')');
      account = store.addAccount(a);
    }
    const DemoUser u =
        addUser(store, loginName, type, account, card ? card->account.sellerId : 0, seed);
    store.bindWorkstation(identity, u.userId);
  });
  // The binding is read back after the transaction, so both branches return what the store
  // actually holds.
  const auto bagli = store.workstationLogin(identity);
  if (!bagli) throw std::runtime_error("İş istasyonu bağlanamadı");
  result.identity = identity;
  result.login = bagli->login;
  result.password = bagli->password;
  result.userId = bagli->userId;
  result.customerType = bagli->customerType;
  result.accountId = bagli->accountId;
  return result;
}

}  // namespace vlm::server
