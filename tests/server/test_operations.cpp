// Every operation over the real protocol on loopback: the columns and types
// the client reads, and the business rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "daycount.h"
#include "error.h"
#include "harness.h"
#include "streamcopy.h"

using namespace vlm;
using namespace vlm::server;
using namespace vlm::server::test;

namespace {

// "NAME:t NAME:t ..." ("~" stands for a blank in a name) with t = i integer, f float, s text, m
// memo, d date, t date-time.
void expectColumns(const DataSet& ds, const char* beklenen, const char* op) {
  // Each space-separated item of the spec is one column, checked in order. For example
  // "Döviz~Tutar:f" looks up a column named "Döviz Tutar" and expects a Float.
  for (const QString& item :
       QString::fromUtf8(beklenen).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // The part before the first colon is the column name, with every "~" turned back into a blank.
    const QString name =
        item.section(QLatin1Char(':'), 0, 0).replace(QLatin1Char('~'), QLatin1Char(' '));
    // Only the first letter after the colon matters. Any letter other than i, f, s, m or d falls
    // through to DateTime, so "t" is matched by elimination.
    const QChar t = item.section(QLatin1Char(':'), 1, 1).at(0);
    const FieldType want = t == u'i'   ? FieldType::Integer
                           : t == u'f' ? FieldType::Float
                           : t == u's' ? FieldType::String
                           : t == u'm' ? FieldType::Memo
                           : t == u'd' ? FieldType::Date
                                       : FieldType::DateTime;
    // ASSERT_NE inside a void helper returns from expectColumns only. A missing column stops the
    // check of the rest of this spec, but the calling test goes on and is still marked failed.
    const Field* f = ds.fieldByName(name);
    ASSERT_NE(f, nullptr) << op << ": no column " << name.toStdString();
    // Compares the name the field reports, not only that the lookup found something.
    EXPECT_EQ(f->fieldName(), name) << op;
    // Both sides are compared through fieldTypeName, so a failure prints readable type names
    // rather than enum values.
    EXPECT_EQ(fieldTypeName(f->dataType()), fieldTypeName(want))
        << op << ": " << name.toStdString();
  }
}

// Columns of every product list: StokAraGetir, YenilerVer2 and KampanyaliVer2 are all checked
// against this one spec.
const char* const kProduct =
    "DURUM:i OEM1:m OEM2:m OEM3:m OEM4:m BARKOD:s ADI:s STOK_STOKNO:i FINISHKOD:s URETICIKODU:s "
    "RESIM:i BARKOD_BARKODNO:s DIGERADI:s DPKOD:s OEMNO:s BIRIM:s MARKA:s MODEL:s ANAGRUP:s "
    "OZELKOD:s KALAN:f PKOD:s KDV:f ALINANSIPARIS:f VERILENSIPARIS:f LISTEFIYAT1:f KAMPFIYAT:f "
    "FIYAT:f Y:i K:i INDIRIMYAZI:s NETFIYAT:f KDVDAHIL:f IND1:f IND2:f IND3:f IND4:f INDIRIM:f "
    "ESKIFIYAT:f";
// Columns of a cart or order line. SepetVer2, the order-line readers and SiparisAyrintisi2 are all
// checked against it.
const char* const kLine =
    "SEC:i VERILISTARIHI:t BARKOD:s FINISHKOD:s OEMNO:s STOKADI:s MIKTAR:f BIRIMFIYAT:f TUTAR:f "
    "INDIRIMYAZI:s NETBIRIMFIYAT:f KDV:f VERGITUTARI:f NETTUTAR:f VEREN:s DURUM:i SIPARISNO:i "
    "TARIH:d KUR:s SAAT:s ACIKLAMA:s OEM1:m OEM2:m OEM3:m OEM4:m DIGERADI:s DPKOD:s MARKA:s "
    "MODEL:s ANAGRUP:s OZELKOD:s PKOD:s INDIRIMORANI1:f INDIRIMORANI2:f INDIRIMORANI3:f "
    "INDIRIMORANI4:f SIRANO:i CARINO:i AKTAR:i STOKNO:i INDIRIMTUTAR:f KURTL:f VERENIDNO:i "
    "TESLIMID:i KARGOID:i IDNO:i VERENSIRANO:i CARIKOD:s CARIADI:s STOK_STOKNO:i URETICIKODU:s "
    "KALAN:f";
// Columns that order lines carry on top of kLine. BakiyelerVer2 and TumSiparislerVer must match
// both specs.
const char* const kOrderLine =
    "ILKFIYAT:f TESLIMEDILEN:f ELDEKI:f ALINANSIPARIS:f VERILENSIPARIS:f TESLIM:s KARGO:s "
    "STOKHAR_NO:i";
// Columns of a customer row, shared by CariAra and CariSepetVer.
const char* const kCustomer =
    "CARIKOD:s CARIADI:s SATICISI:s TLBAKIYE:f DURUM:s SEPET:i ALINDI:i ONAYLANDI:i GORULDU:i "
    "HAZIRLANDI:i PARCALIHAZIRLANDI:i CARINO:i OZELKOD:s KOD1:s KOD2:s KOD3:s KOD4:s KOD5:s "
    "TEL1:s TEL2:s ILCE:s IL:s GSM:s YETKILI:s INDIRIM:f VADE:i VADEKONTROLGUN:i VADEKONTROLAY:i "
    "VERGIDAIRESI:s VERGINO:s ADRES1:s ADRES2:s ANAGRUP:s ALTGRUP:s FAX1:s FAX2:s EMAIL:s";

// One ServerHarness serves the whole suite. Each test gets a fresh connection, a client on it and
// a dealer login.
class Operations : public ::testing::Test {
 protected:
  // The harness and its data live across tests, so carts and orders one test leaves behind are
  // seen by later tests. That is why the cart tests begin with SepetHepsiniSil.
  static void SetUpTestSuite() { h = new ServerHarness(); }
  // Runs once after the last test of the suite. Resetting h keeps a later suite from reaching a
  // deleted harness.
  static void TearDownTestSuite() {
    delete h;
    h = nullptr;
  }
  // The order matters: the client wraps the raw connection pointer, and the login goes over that
  // same connection.
  void SetUp() override {
    conn = h->connect();
    proxy = std::make_unique<TServerMethods1Client>(conn.get());
    // user(3) is the dealer whose record LoginRecordOfAKnownAndAnUnknownWorkstation checks,
    // including MusteriTipi 3.
    dealer = h->login(*conn, h->user(3));
  }
  // A dealer's account with its statement and documents.
  int account() const { return dealer->CARINO(); }
  // Counts the rows SepetVer2 returns for the dealer's own account.
  int cartRows() { return fromPacket(proxy->SepetVer2(account()))->rowCount(); }
  // Sends 1 as the price among the fixed arguments. CartAddChangeMarkAndOrder shows the result is
  // 1 when the line is added and 0 when it is refused.
  int addLine(int product, double qty) {
    return proxy->SepetEkle2(copy(*dealer), account(), product, "x", "y", qty, 20, 1, 0,
                             dealer->Sirano(), 0, 0, 0, 0);
  }
  // Reads STOK_STOKNO from the current row of a "FRE" search, which relies on that search finding
  // at least one product.
  int firstProduct() {
    auto ds = fromPacket(proxy->StokAraGetir(QStringLiteral("FRE"), copy(*dealer)));
    return ds->fieldByName(QStringLiteral("STOK_STOKNO"))->asInteger();
  }

  // Shared by every test of the suite; set in SetUpTestSuite before any fixture object is built.
  static ServerHarness* h;
  std::unique_ptr<Connection> conn;
  std::unique_ptr<TServerMethods1Client> proxy;
  std::unique_ptr<TSonucBilgisi> dealer;
  // Built in the fixture's constructor from the shared harness. giris logs in another user, and
  // (*as)(login) gives the client used to act as that user.
  std::unique_ptr<Kullanicilar> as = std::make_unique<Kullanicilar>(*h);
};
ServerHarness* Operations::h = nullptr;

}  // namespace

// Every reader the client uses must carry each listed column with the listed type. One order,
// invoice and collection from the fixture feed the detail calls.
TEST_F(Operations, TablesCarryTheColumnsTheClientReads) {
  const int a = account();
  expectColumns(*fromPacket(proxy->StokAraGetir(QStringLiteral("FREN"), copy(*dealer))), kProduct,
                "StokAraGetir");
  expectColumns(*fromPacket(proxy->YenilerVer2(a)), kProduct, "YenilerVer2");
  expectColumns(*fromPacket(proxy->KampanyaliVer2(a, 3)), kProduct, "KampanyaliVer2");
  expectColumns(*fromPacket(proxy->SepetVer2(a)), kLine, "SepetVer2");
  // Both readers return order lines, so each must satisfy kLine and kOrderLine together.
  for (auto* r : {proxy->BakiyelerVer2(a), proxy->TumSiparislerVer(a, 0)}) {
    auto ds = fromReader(r);
    expectColumns(*ds, kLine, "order lines");
    expectColumns(*ds, kOrderLine, "order lines");
  }
  auto orders = fromReader(proxy->OncekiSiparisler(a));
  // ASSERT rather than EXPECT, since IDNO is read from the current row and needs at least one
  // order.
  ASSERT_GT(orders->rowCount(), 0);
  expectColumns(*orders,
                "CARINO:i IDNO:i TARIH:t KUR:s KURTL:f VERENIDNO:i KARGO:s TESLIM:s VEREN:s "
                "CARIKOD:s CARIADI:s VERGI:f NETTUTAR:f TUTAR:f DURUM:s KARGOADI:s "
                "VERENINNOTU:m ALANNOTU:m",
                "OncekiSiparisler");
  // Takes the order on the reader's current row for the detail call.
  const int order = orders->fieldByName(QStringLiteral("IDNO"))->asInteger();
  auto detail = fromReader(proxy->SiparisAyrintisi2(a, order));
  EXPECT_GT(detail->rowCount(), 0);
  expectColumns(*detail, kLine, "SiparisAyrintisi2");

  auto statement = fromReader(proxy->CariEkstreVer(a));
  expectColumns(*statement,
                "CARINO:i TARIH:d TURADI:s EVRAK:s BORC:f ALACAK:f KUR:s BAKIYE:f D:s IDNO:i "
                "ACIKLAMA:s",
                "CariEkstreVer");
  // Keeps the last invoice-kind row (TURADI containing "Fatura") and the last row whose kind is
  // exactly "Tahsilat". Their IDNO values drive FaturaGetir, FaturaAltGetir and Tahsilat.
  int invoice = 0, collection = 0;
  for (int r = 0; r < statement->rowCount(); ++r) {
    const QString kind = statement->stringValue(r, statement->fieldIndex(u"TURADI"));
    const int id = statement->intValue(r, statement->fieldIndex(u"IDNO"));
    if (kind.contains(QStringLiteral("Fatura"))) invoice = id;
    if (kind == QStringLiteral("Tahsilat")) collection = id;
  }
  // The fixture's statement must hold both kinds, or the document calls below would be given id 0.
  ASSERT_GT(invoice, 0);
  ASSERT_GT(collection, 0);
  auto lines = fromReader(proxy->FaturaGetir(a, invoice));
  EXPECT_GT(lines->rowCount(), 0);
  expectColumns(*lines,
                "STOKHAR_HAREKETTARIHI:d STOKHAR_HAREKETTIPI2:s SATICIADI:s EVRAKNO:s "
                "STOKHAR_VADE:i OEMNO:s STOKADI:s FINISHKOD:s MARKA:s MODEL:s ANAGRUP:s BIRIM:s "
                "STOKHAR_MIKTAR:f STOKHAR_TLBIRIMFIYATI:f STOKHAR_TLTUTAR:f STOKHAR_INDIRIM1:f "
                "STOKHAR_INDIRIM2:f STOKHAR_INDIRIM8:f KDV:f STOKHAR_TOPLAMINDIRIM:f "
                "STOKHAR_TOPLAMMASRAF:f STOKHAR_NETTLBIRIMFIYATI:f STOKHAR_NETTLTUTAR:f "
                "OZELKOD:s BARKOD:s STOKHAR_TLVERGI:f IRSALIYEEVRAKNO:s STOKHAR_IRSTARIHI:d "
                "SATIRACIKLMASI:s STOKHAR_SAAT:s SIPARISEVRAKNO:s SIPARISTARIHI:d "
                "IRSALIYETIP2:s STOKHAR_KURTL:f STOKCARIKOD:s STOKHAR_CARINO:i BELGENO:s IDNO:i",
                "FaturaGetir");
  expectColumns(*fromReader(proxy->FaturaAltGetir(invoice)),
                "TOPLAM:f TOPLAMINDIRIM:f MATRAH:f KDVDAHIL:f KDVTUTAR:f", "FaturaAltGetir");
  auto tah = fromReader(proxy->Tahsilat(collection));
  // A collection id yields exactly one row. Its column names are mixed case with Turkish letters,
  // and "Döviz~Tutar" stands for the name "Döviz Tutar".
  EXPECT_EQ(tah->rowCount(), 1);
  expectColumns(*tah,
                "Tarih:d Türü:s Cins:s EvrakNo:s Vade:d Tutar:f Kur:s KurTL:f Açıklama:s "
                "Döviz~Tutar:f Ref:s Saat:s",
                "Tahsilat");

  const int product = firstProduct();
  expectColumns(*fromPacket(proxy->StokHareketVer(a, product)),
                "TARIH:d TURU:s EVRAKSERI:s EVRAKSIRA:s MIKTAR:f TLBIRIMFIYAT:f TLVERGI:f "
                "TLTUTAR:f TOPLAMINDIRIM:f NETBIRIMFIYAT:f NETTLTUTAR:f KDVDAHILBIRIMFIYAT:f "
                "KDVDAHILTUTAR:f BARKOD:s INDIRIM1:f INDIRIM8:f MASRAF1:f MASRAF2:f "
                "TOPLAMMASRAF:f VADE:i STOKCARIKOD:s SATICI:s",
                "StokHareketVer");

  // The reports and customer lists are asked as the manager user(2), through a client bound to
  // that login.
  auto manager = as->giris(h->user(2));
  // Dates go over the wire as day counts, so today - 365 to today is a one-year window ending on
  // the fixture's today.
  const double today = toDayCount(DemoOptions::fixture().today);
  auto taken = fromReader((*as)(*manager).RaporAlinanSiparisler(copy(*manager), today - 365, today));
  EXPECT_GT(taken->rowCount(), 0);
  expectColumns(*taken,
                "SATICIADI:s IDNO:f CARINO:i TARIH:d KUR:s KURTL:f VERENIDNO:i KARGO:s TESLIM:s "
                "VEREN:s CARIKOD:s CARIADI:s DURUM:s KARGOADI:s VERGI:f NETTUTAR:f TUTAR:f",
                "RaporAlinanSiparisler");
  auto sold = fromReader((*as)(*manager).RaporEnCokSatilanStoklar(copy(*manager), today - 365, today));
  EXPECT_GT(sold->rowCount(), 0);
  expectColumns(*sold, "BARKOD:s KOD:s ADI:s DEPARTMAN:s MIKTAR:f NETTUTAR:f TLVERGI:f TUTAR:f",
                "RaporEnCokSatilanStoklar");
  // An empty search text lists all customers, as ControlCharactersInASearchFindNothingMore also
  // relies on.
  expectColumns(*fromReader((*as)(*manager).CariAra(copy(*manager), QString())), kCustomer, "CariAra");
  expectColumns(*fromReader((*as)(*manager).CariSepetVer(copy(*manager), 1)), kCustomer, "CariSepetVer");
  expectColumns(*fromReader(proxy->KargolarVer(1)), "ADI:s SIRANO:i UYARI:s", "KargolarVer");

  // Read by position: (identity, name) and the counter row.
  for (auto* r : {proxy->TeslimVer(), proxy->KargoVer()}) {
    // These readers are read by column position, not name. Row 1 must exist because
    // CartAddChangeMarkAndOrder takes the delivery mode from row 1, column 0 of TeslimVer.
    auto ds = fromReader(r);
    ASSERT_GT(ds->rowCount(), 1);
    EXPECT_EQ(ds->field(0)->dataType(), FieldType::Integer);
    EXPECT_EQ(ds->field(1)->dataType(), FieldType::String);
  }
  // BalonGetir is a single row of four integer counters and one float. CountersAgreeWithTheData
  // ties each of them to a list.
  auto balon = fromReader(proxy->BalonGetir(copy(*dealer)));
  ASSERT_EQ(balon->rowCount(), 1);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(balon->field(c)->dataType(), FieldType::Integer);
  EXPECT_EQ(balon->field(4)->dataType(), FieldType::Float);
}

// A known workstation's login record is filled from the user. An unknown id still gives a record,
// just an empty one.
TEST_F(Operations, LoginRecordOfAKnownAndAnUnknownWorkstation) {
  const DemoUser& u = h->user(3);
  EXPECT_TRUE(dealer->Varmi());
  EXPECT_EQ(dealer->ADI(), u.login);
  EXPECT_EQ(dealer->SIFRE(), u.password);
  EXPECT_EQ(dealer->AKTIF(), 1);
  EXPECT_EQ(dealer->MusteriTipi(), 3);
  // The login record reports Version 2 for this user.
  EXPECT_EQ(dealer->Version(), 2);
  EXPECT_EQ(dealer->CARINO(), u.accountId);
  EXPECT_FALSE(dealer->CariAdi().isEmpty());
  EXPECT_FALSE(dealer->SaticiAdi().isEmpty());
  // The workstation id is echoed back even though nothing is found, with Varmi false and ADI
  // empty.
  TSonucBilgisi* unknown = proxy->BuyukGetir(QStringLiteral("BILINMEYEN-123"));
  ASSERT_NE(unknown, nullptr);
  EXPECT_FALSE(unknown->Varmi());
  EXPECT_EQ(unknown->BILGISAYARID(), QStringLiteral("BILINMEYEN-123"));
  EXPECT_TRUE(unknown->ADI().isEmpty());
}

// A search matches regardless of letter case, including the Turkish dotless ı, and prices every
// row with the account's discounts.
TEST_F(Operations, SearchFoldsLettersAndPricesWithTheAccountsDiscounts) {
  auto upper = fromPacket(proxy->StokAraGetir(QStringLiteral("BALATASI"), copy(*dealer)));
  auto turkish = fromPacket(proxy->StokAraGetir(QStringLiteral("balatası"), copy(*dealer)));
  ASSERT_GT(upper->rowCount(), 0);
  EXPECT_EQ(upper->rowCount(), turkish->rowCount());
  const auto card = h->store->accountCard(account());
  const Rates rates = card->account.discounts;
  for (int r = 0; r < upper->rowCount(); ++r) {
    // fieldByName reads the current record, so each row is made current before its fields are
    // read.
    upper->setRecNo(r);
    auto f = [&](const char* n) { return upper->fieldByName(QString::fromLatin1(n))->asFloat(); };
    EXPECT_TRUE(
        foldText(upper->fieldByName(u"ADI")->asString()).contains(QStringLiteral("BALATASI")));
    // K above zero marks a campaign row. Its price is the campaign price and the first discount is
    // 0, instead of the account's rates.
    if (upper->fieldByName(u"K")->asInteger() > 0) {
      EXPECT_EQ(f("FIYAT"), f("KAMPFIYAT"));
      EXPECT_EQ(f("IND1"), 0);
    } else {
      EXPECT_EQ(f("FIYAT"), f("LISTEFIYAT1"));
      EXPECT_EQ(f("IND1"), rates[0]);
      EXPECT_EQ(f("IND2"), rates[1]);
      EXPECT_EQ(upper->fieldByName(u"INDIRIMYAZI")->asString(), ratesText(rates));
    }
    // EXPECT_DOUBLE_EQ needs the server to round with the same steps as yuvarla over cascade. Any
    // other rounding order fails here even when the difference is a fraction of a cent.
    EXPECT_DOUBLE_EQ(f("NETFIYAT"),
                     yuvarla(cascade(f("FIYAT"), {f("IND1"), f("IND2"), f("IND3"), f("IND4")})));
    // VAT is applied on top of the net price. For example, a net of 100 with KDV 20 gives 100 ×
    // 1.2 = 120 before rounding.
    EXPECT_DOUBLE_EQ(f("KDVDAHIL"), yuvarla(f("NETFIYAT") * (1 + f("KDV") / 100)));
  }
  // OEM numbers match with or without their separators.
  const QString oem = upper->fieldByName(u"OEMNO")->asString();
  // OEMNO comes from the row the loop left current. Searching it with every "-" removed must still
  // find at least that product.
  auto byOem =
      fromPacket(proxy->StokAraGetir(QString(oem).remove(QLatin1Char('-')), copy(*dealer)));
  EXPECT_GE(byOem->rowCount(), 1);
  // A text of blanks only finds no products.
  EXPECT_EQ(fromPacket(proxy->StokAraGetir(QStringLiteral("   "), copy(*dealer)))->rowCount(), 0);
}

// Lines are added, changed, marked and ordered; then the order's open balance is changed, repriced
// and deleted, and cart lines are deleted.
TEST_F(Operations, CartAddChangeMarkAndOrder) {
  // The shared harness may hold cart lines from earlier tests, so the cart is emptied first.
  proxy->SepetHepsiniSil(copy(*dealer));
  const int product = firstProduct();
  struct Case {
    int product;
    double qty;
    int result;
  } cases[] = {{product, 2, 1}, {product, 0, 0}, {product, -1, 0}, {999999, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(addLine(c.product, c.qty), c.result) << c.qty;
  // A second add of the same product makes a second line rather than raising the first, so the
  // cart holds two rows.
  EXPECT_EQ(addLine(product, 3), 1);

  auto cart = fromPacket(proxy->SepetVer2(account()));
  ASSERT_EQ(cart->rowCount(), 2);
  // A dealer's line carries the catalogue price, not the one sent.
  const auto info = h->store->product(product);
  // addLine sends 1 as the price, and the stored price must be one of the product's catalogue
  // prices instead.
  EXPECT_NE(cart->fieldByName(u"BIRIMFIYAT")->asFloat(), 1.0);
  EXPECT_TRUE(cart->fieldByName(u"BIRIMFIYAT")->asFloat() == info->listPrice ||
              cart->fieldByName(u"BIRIMFIYAT")->asFloat() == info->campaignPrice);
  // The two lines' SIRANO values; later steps order only the first and expect the second to stay
  // in the cart.
  const int first = cart->intValue(0, cart->fieldIndex(u"SIRANO"));
  const int second = cart->intValue(1, cart->fieldIndex(u"SIRANO"));

  // Changing the first line to 5 succeeds (1). Changing it to 0 is refused (0) and leaves 5, which
  // SepetVer2 then shows.
  EXPECT_EQ(proxy->SepetGuncelle2(copy(*dealer), account(), 0, "", "", 5, 20, 1, 0,
                                  dealer->Sirano(), first, 0, 0, 0),
            1);
  EXPECT_EQ(proxy->SepetGuncelle2(copy(*dealer), account(), 0, "", "", 0, 20, 1, 0,
                                  dealer->Sirano(), first, 0, 0, 0),
            0);
  cart = fromPacket(proxy->SepetVer2(account()));
  EXPECT_EQ(cart->floatValue(0, cart->fieldIndex(u"MIKTAR")), 5);

  // A valid cargo type and a company of that type are taken from the first rows, and a delivery
  // mode from row 1 of TeslimVer.
  const auto kargo = fromReader(proxy->KargoVer());
  const int type = kargo->intValue(0, 0);
  const int company = fromReader(proxy->KargolarVer(type))->fieldByName(u"SIRANO")->asInteger();
  const int delivery = fromReader(proxy->TeslimVer())->intValue(1, 0);
  const int ordersBefore = fromReader(proxy->OncekiSiparisler(account()))->rowCount();

  // Nothing marked: false and nothing changes.
  EXPECT_FALSE(proxy->SiparisKaydet(copy(*dealer), account(), delivery, type, "not",
                                    dealer->Sirano(), company));
  // With no line marked, the failed SiparisKaydet must leave both lines in the cart.
  EXPECT_EQ(cartRows(), 2);
  // Marks only the first line (1) for ordering.
  proxy->SepetSecimGuncelle(first, 1);
  // An unknown delivery mode or a company of another cargo type is refused.
  EXPECT_FALSE(
      proxy->SiparisKaydet(copy(*dealer), account(), 999, type, "not", dealer->Sirano(), company));
  // A company id that does not belong to the chosen cargo type is refused, and the cart still has
  // both lines.
  EXPECT_FALSE(
      proxy->SiparisKaydet(copy(*dealer), account(), delivery, type, "not", dealer->Sirano(), 999));
  EXPECT_EQ(cartRows(), 2);
  // Only the marked line becomes the order; the unmarked second line remains in the cart.
  EXPECT_TRUE(proxy->SiparisKaydet(copy(*dealer), account(), delivery, type,
                                   QStringLiteral("Hızlı gönderin"), dealer->Sirano(), company));
  cart = fromPacket(proxy->SepetVer2(account()));
  ASSERT_EQ(cart->rowCount(), 1);
  EXPECT_EQ(cart->fieldByName(u"SIRANO")->asInteger(), second);

  // Exactly one order is added, carrying the dealer's note as VERENINNOTU and the status "Alındı".
  auto orders = fromReader(proxy->OncekiSiparisler(account()));
  ASSERT_EQ(orders->rowCount(), ordersBefore + 1);
  orders->first();  // newest first
  EXPECT_EQ(orders->fieldByName(u"VERENINNOTU")->asString(), QStringLiteral("Hızlı gönderin"));
  EXPECT_EQ(orders->fieldByName(u"DURUM")->asString(), QStringLiteral("Alındı"));
  const int order = orders->fieldByName(u"IDNO")->asInteger();
  // The order foot read back with account 0 still holds the note and the status.
  TSiparisDipAyrinti* foot = proxy->SiparisAytintisiDip(0, order);
  EXPECT_EQ(foot->SizinMesaj(), QStringLiteral("Hızlı gönderin"));
  EXPECT_EQ(foot->Durumu(), QStringLiteral("Alındı"));
  auto lines = fromReader(proxy->SiparisAyrintisi2(account(), order));
  // The order has the single marked line at quantity 5, all of it still open (KALAN 5).
  ASSERT_EQ(lines->rowCount(), 1);
  EXPECT_EQ(lines->fieldByName(u"MIKTAR")->asFloat(), 5);
  EXPECT_EQ(lines->fieldByName(u"KALAN")->asFloat(), 5);

  // The open balance: set to 2, then deleted.
  const int line = lines->fieldByName(u"STOKHAR_NO")->asInteger();
  // Returns the open quantity of the order line, or 0 once its balance no longer appears in
  // BakiyelerVer2.
  auto balance = [&] {
    auto b = fromReader(proxy->BakiyelerVer2(account()));
    return b->locate(u"STOKHAR_NO", line) ? b->fieldByName(u"KALAN")->asFloat() : 0.0;
  };
  EXPECT_EQ(balance(), 5);
  // Lowering the open quantity from 5 to 2 succeeds.
  EXPECT_EQ(proxy->BakiyeDegistir(copy(*dealer), product, 0, line, 2, 2, ""), 1);
  EXPECT_EQ(balance(), 2);
  // Asking for 9 returns 0. The price change is also refused for the dealer (0) and allowed for
  // the manager (1).
  EXPECT_EQ(proxy->BakiyeDegistir(copy(*dealer), product, 0, line, 9, 9, ""), 0);
  EXPECT_EQ(proxy->BakiyeFiyatDegistir(copy(*dealer), 0, 0, line, 5, 5, "", 10, 5), 0);
  auto manager = as->giris(h->user(2));
  // The manager's record is pointed at the dealer's account so the price change targets that
  // account.
  manager->SetCARINO(account());
  EXPECT_EQ((*as)(*manager).BakiyeFiyatDegistir(copy(*manager), 0, 0, line, 5, 5, "", 10, 5), 1);
  auto after = fromReader(proxy->BakiyelerVer2(account()));
  ASSERT_TRUE(after->locate(u"STOKHAR_NO", line));
  EXPECT_EQ(after->fieldByName(u"BIRIMFIYAT")->asFloat(), 10);
  // 47.5 fits 5 units at 10 with 5 % off (50 × 0.95), from the arguments 5, 10 and 5 of the
  // manager's call.
  EXPECT_EQ(after->fieldByName(u"NETTUTAR")->asFloat(), 47.5);
  // BakiyeDuzenle removes the open balance, so balance() falls to 0.
  EXPECT_EQ(proxy->BakiyeDuzenle(copy(*dealer), product, 0, line, 5, 2, ""), 1);
  EXPECT_EQ(balance(), 0);
  // A deleted balance stays deleted: neither changed (reopened) nor deleted again.
  EXPECT_EQ(proxy->BakiyeDegistir(copy(*dealer), product, 0, line, 3, 3, ""), 0);
  EXPECT_EQ(proxy->BakiyeDuzenle(copy(*dealer), product, 0, line, 5, 2, ""), 0);
  EXPECT_EQ((*as)(*manager).BakiyeFiyatDegistir(copy(*manager), 0, 0, line, 5, 5, "", 12, 0), 0);
  EXPECT_EQ(balance(), 0);

  // Deleting lines.
  EXPECT_EQ(proxy->SepetSatirSil(copy(*dealer), second, "x"), 1);
  // Deleting a line that is already gone returns 0. After it the cart is empty, since the first
  // line left with the order.
  EXPECT_EQ(proxy->SepetSatirSil(copy(*dealer), second, "x"), 0);
  EXPECT_EQ(cartRows(), 0);
}

TEST_F(Operations, CountersAgreeWithTheData) {
  proxy->SepetHepsiniSil(copy(*dealer));
  // Two lines go in, so BalonGetir's first counter must read 2.
  addLine(firstProduct(), 1);
  addLine(firstProduct(), 2);
  auto balon = fromReader(proxy->BalonGetir(copy(*dealer)));
  EXPECT_EQ(balon->intValue(0, 0), 2);
  EXPECT_EQ(balon->intValue(0, 1), fromPacket(proxy->YenilerVer2(account()))->rowCount());
  EXPECT_EQ(balon->intValue(0, 2), fromPacket(proxy->KampanyaliVer2(account(), 3))->rowCount());
  EXPECT_EQ(balon->intValue(0, 3), proxy->AcilisReklamAdet());
  // Column 4 is a float, yet it must equal the number of open balance rows.
  EXPECT_EQ(balon->floatValue(0, 4), fromReader(proxy->BakiyelerVer2(account()))->rowCount());
  // The type sent is ignored: the dealer's account keeps its campaign list.
  EXPECT_EQ(fromPacket(proxy->KampanyaliVer2(account(), 4))->rowCount(), balon->intValue(0, 2));

  auto manager = as->giris(h->user(2));
  // SepetSayisi counts customers with a cart and must match the rows CariSepetVer lists for 1. The
  // dealer's lines just added make it at least 1.
  const int withCart = (*as)(*manager).SepetSayisi(copy(*manager));
  EXPECT_GE(withCart, 1);
  EXPECT_EQ(fromReader((*as)(*manager).CariSepetVer(copy(*manager), 1))->rowCount(), withCart);
  // Each status counter of TusSonuclariVer must equal the sum of the matching per-customer column
  // over every customer CariAra lists.
  TTusSonuclari* t = (*as)(*manager).TusSonuclariVer(copy(*manager));
  const int states[] = {t->Alindi(),     t->Onaylandi(), t->Goruldu(), t->ParcaliHazirlandi(),
                        t->Hazirlandi(), t->SevkEdildi()};
  auto all = fromReader((*as)(*manager).CariAra(copy(*manager), QString()));
  const char* columns[] = {"ALINDI",     "ONAYLANDI", "GORULDU", "PARCALIHAZIRLANDI",
                           "HAZIRLANDI", "SEVKEDILDI"};
  for (int i = 0; i < 6; ++i) {
    int sum = 0;
    for (int r = 0; r < all->rowCount(); ++r)
      sum += all->intValue(r, all->fieldIndex(QString::fromLatin1(columns[i])));
    EXPECT_EQ(states[i], sum) << columns[i];
  }
  // A representative sees only his own customers; a dealer none.
  auto rep = as->giris(h->user(1));
  // The representative user(1) sees some customers but fewer than the manager. The dealer's own
  // CariAra throws vlm::Error.
  const int repCustomers = fromReader((*as)(*rep).CariAra(copy(*rep), QString()))->rowCount();
  EXPECT_GT(repCustomers, 0);
  EXPECT_LT(repCustomers, all->rowCount());
  EXPECT_THROW(proxy->CariAra(copy(*dealer), QString()), vlm::Error);
  // The first five letters of the dealer's account name, in lower case, still find that account.
  auto found = fromReader((*as)(*manager).CariAra(copy(*manager), dealer->CariAdi().left(5).toLower()));
  EXPECT_GE(found->rowCount(), 1);
}

// The statement's closing balance matches the account card, and every collection with a
// virtual-POS receipt serves a PDF.
TEST_F(Operations, StatementDocumentsAndReceipts) {
  auto st = fromReader(proxy->CariEkstreVer(account()));
  // The last statement row carries the running balance that must match TLBAKIYE within half a
  // cent.
  st->last();
  TMobilCariBilgisi* card = proxy->MobilCariBilgisiGetir(0, h->user(3).identity);
  EXPECT_EQ(card->CARINO(), account());
  EXPECT_EQ(card->KULLANICIADI(), dealer->ADI());
  EXPECT_NEAR(st->fieldByName(u"BAKIYE")->asFloat(), card->TLBAKIYE(), 0.005);
  // The card's balance is debit minus credit, within half a cent.
  EXPECT_NEAR(card->TLBAKIYE(), card->TLBORC() - card->TLALACAK(), 0.005);

  int receipts = 0;
  // Walks every account's statement. Each collection's Tahsilat is read, and only those whose
  // SanalposSiranoVer is above 0 have a receipt to fetch.
  for (int id : h->store->accountIds()) {
    auto s = fromReader(proxy->CariEkstreVer(id));
    for (int r = 0; r < s->rowCount(); ++r) {
      if (s->stringValue(r, s->fieldIndex(u"TURADI")) != QStringLiteral("Tahsilat")) continue;
      const int doc = s->intValue(r, s->fieldIndex(u"IDNO"));
      fromReader(proxy->Tahsilat(doc));
      const int pos = proxy->SanalposSiranoVer(doc);
      if (pos <= 0) continue;
      qint64 size = 0;
      // size is an out parameter that the call fills; copyStream reads that many bytes and gives
      // no value on failure.
      QIODevice* stream = proxy->SAnalPosPdfVer(pos, size);
      const auto pdf = copyStream(stream, size);
      ASSERT_TRUE(pdf.has_value());
      EXPECT_TRUE(pdf->startsWith("%PDF-"));
      ++receipts;
    }
  }
  // At least one receipt must exist somewhere in the fixture for the PDF check to have run.
  EXPECT_GT(receipts, 0);
  // Starting at -1 shows that the call writes 0 into the size for an unknown receipt.
  qint64 none = -1;
  proxy->SAnalPosPdfVer(999999, none);
  EXPECT_EQ(none, 0);
  // The overdue-day lookup for the account must return a non-null value.
  EXPECT_FALSE(proxy->CariVadeGunGecmismiBul(account()).isNull());
}

TEST_F(Operations, PicturesBannersAnnouncementsAndReports) {
  // Each banner call is paired with its expected leading bytes: GIF for the first two and BMP
  // ("BM") for the third.
  struct Banner {
    QIODevice* (TServerMethods1Client::*op)(qint64&);
    const char* magic;
  } banners[] = {{&TServerMethods1Client::BannerResimVer, "GIF89a"},
                 {&TServerMethods1Client::BannerResimVer2, "GIF89a"},
                 {&TServerMethods1Client::BannerResimVer3, "BM"}};
  for (const Banner& b : banners) {
    qint64 size = 0;
    // Calls the member through the pointer-to-member on the fixture's client.
    QIODevice* s = ((*proxy).*(b.op))(size);
    const auto bytes = copyStream(s, size);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->startsWith(b.magic));
  }
  auto stock = fromPacket(proxy->StokAraGetir(QStringLiteral("A"), copy(*dealer)));
  // Moves to the first product with RESIM 1, so ResimVer5 is asked for a product that has a
  // picture.
  ASSERT_TRUE(stock->locate(u"RESIM", 1));
  qint64 size = 0;
  const int pictured = stock->fieldByName(u"STOK_STOKNO")->asInteger();
  QIODevice* stream = proxy->ResimVer5(pictured, size);
  const auto jpeg = copyStream(stream, size);
  ASSERT_TRUE(jpeg.has_value());
  // A JPEG starts with the bytes FF D8. On failure the first 8 bytes are printed in hex, and the
  // data must also decode as a JPEG.
  EXPECT_TRUE(jpeg->startsWith("\xFF\xD8")) << jpeg->left(8).toHex().toStdString();
  EXPECT_FALSE(QImage::fromData(*jpeg, "JPEG").isNull());

  // The count, the full list and the indexed call must agree. Index 0 is the first screen, its
  // picture travels as hex text of a JPEG, and index count is past the end.
  const int count = proxy->AcilisReklamAdet();
  TAcilisEkranlariki* all = proxy->AcilisEkranlarVer2();
  ASSERT_EQ(int(all->Ekranlar().size()), count);
  ASSERT_GT(count, 0);
  TAcilisEkran* first = proxy->AcilisREklamVer(0);
  EXPECT_EQ(first->Baslik(), all->Ekranlar()[0]->Baslik());
  EXPECT_EQ(first->Arama(), QStringLiteral("#KAMPANYA#"));
  const QByteArray picture = QByteArray::fromHex(first->Resim().toLatin1());
  EXPECT_FALSE(QImage::fromData(picture, "JPEG").isNull());
  // Asking one past the last screen yields an empty title rather than an error.
  EXPECT_TRUE(proxy->AcilisREklamVer(count)->Baslik().isEmpty());
  EXPECT_FALSE(proxy->KayanYaziGetir().trimmed().isEmpty());

  const double day = toDayCount(DemoOptions::fixture().today);
  auto rep = as->giris(h->user(1));
  // With customer 0, report 6 gives a PDF and report 7 gives no stream. Report 7 for a real
  // customer over 90 days does give one.
  for (int report : {6, 7}) {
    qint64 n = 0;
    QIODevice* stream = (*as)(*rep).RaporGetir(report, report, rep->Sirano(), 0, ".", day, day, n);
    const auto pdf = copyStream(stream, n);
    EXPECT_EQ(pdf.has_value(), report == 6) << report;
  }
  auto customers = fromReader((*as)(*rep).CariAra(copy(*rep), QString()));
  const int customer = customers->fieldByName(u"CARINO")->asInteger();
  qint64 n = 0;
  QIODevice* report = (*as)(*rep).RaporGetir(7, 7, rep->Sirano(), customer, "x", day - 90, day, n);
  const auto pdf = copyStream(report, n);
  ASSERT_TRUE(pdf.has_value());
  EXPECT_TRUE(pdf->startsWith("%PDF-"));
}

TEST_F(Operations, MailAndRequestsGoToTheOutbox) {
  // Only entries added by the two calls below are checked, counted from the outbox size before
  // them.
  const int before = int(h->store->outbox(false).size());
  // A password request lands as kind "sifre", and its body carries the "YENI" argument.
  proxy->MailGonserCari("ID1", "Şifre Değiştirme İsteği", "Firma", "", "", "", "", "", "", "", "",
                        "", "UYE", "YENI", "a@b.example", "");
  // A normal mail lands as kind "mail". Its body starts with the last argument, quotes and Turkish
  // letters intact, and does not carry the "GIZLI" argument.
  proxy->MailGonserCariNormal("ID1", "Konu", "Firma", "", "", "", "", "", "", "", "", "", "UYE",
                              "GIZLI", "", "", "\"Merhaba dünya\",Teşekkürler");
  const auto box = h->store->outbox(false);
  // Both entries are appended in call order right after the earlier ones.
  ASSERT_EQ(box.size(), before + 2);
  EXPECT_EQ(box[before].kind, QStringLiteral("sifre"));
  EXPECT_TRUE(box[before].body.contains(QStringLiteral("YENI")));
  EXPECT_EQ(box[before + 1].kind, QStringLiteral("mail"));
  EXPECT_TRUE(box[before + 1].body.startsWith(QStringLiteral("\"Merhaba dünya\",Teşekkürler")));
  EXPECT_FALSE(box[before + 1].body.contains(QStringLiteral("GIZLI")));
}

TEST_F(Operations, ALoginRecordWithAWrongPasswordIsRefused) {
  auto forged = copy(*dealer);
  forged->SetSIFRE(QStringLiteral("YANLIS"));
  // A login record whose password does not match is refused with vlm::Error, and so is a null
  // record.
  EXPECT_THROW(proxy->StokAraGetir(QStringLiteral("FREN"), std::move(forged)), vlm::Error);
  EXPECT_THROW(proxy->SepetSayisi(nullptr), vlm::Error);
  // Another dealer's account cannot be filled through this record.
  int other = 0;
  // Picks the last account id other than the dealer's own.
  for (int id : h->store->accountIds())
    if (id != account()) other = id;
  // Filling another account's cart through this record returns 0 rather than throwing.
  EXPECT_EQ(
      proxy->SepetEkle2(copy(*dealer), other, firstProduct(), "", "", 1, 20, 1, 0, 0, 0, 0, 0, 0),
      0);
  // The connection still serves.
  EXPECT_FALSE(proxy->KayanYaziGetir().isEmpty());
}

// The order history and the stock movements of the fixture show what their
// windows have columns for: products bought more than once, partly
// delivered lines, campaign lines. Product 0 asks for every line of the
// account; a delivered line is one movement of its product.
TEST_F(Operations, OrderHistoryAndStockMovements) {
  // Counts, over all accounts, the products bought more than once, the partly delivered lines and
  // the campaign lines the fixture must contain.
  int repeated = 0, partial = 0, campaign = 0;
  // A manager may look at every account.
  TServerMethods1Client& manager = (*as)(*as->giris(h->user(2)));
  // For each account, product 0 lists every order line. Each line must belong to the account and
  // is tallied per product, with delivered lines and quantities counted where TESLIMEDILEN is
  // above 0.
  for (int id : h->store->accountIds()) {
    auto all = fromReader(manager.TumSiparislerVer(id, 0));
    QMap<int, int> lines, delivered;
    QMap<int, double> deliveredQty;
    for (int r = 0; r < all->rowCount(); ++r) {
      EXPECT_EQ(all->intValue(r, all->fieldIndex(u"CARINO")), id);
      const int product = all->intValue(r, all->fieldIndex(u"STOK_STOKNO"));
      const double q = all->floatValue(r, all->fieldIndex(u"MIKTAR"));
      const double d = all->floatValue(r, all->fieldIndex(u"TESLIMEDILEN"));
      ++lines[product];
      if (d > 0) {
        ++delivered[product];
        deliveredQty[product] += d;
      }
      if (d > 0 && d < q) ++partial;
      if (all->intValue(r, all->fieldIndex(u"K")) == 1) ++campaign;
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
      // Asking by one product returns exactly as many lines as the full list held for it.
      auto one = fromReader(manager.TumSiparislerVer(id, it.key()));
      EXPECT_EQ(one->rowCount(), it.value());
      auto mov = fromPacket(manager.StokHareketVer(id, it.key()));
      // One sales invoice line per delivery; returns of the product come as
      // lines of their own kind.
      double qty = 0;
      // Each movement row must satisfy net + VAT = gross and amount - discount = net, to about a
      // cent.
      int sales = 0;
      for (int r = 0; r < mov->rowCount(); ++r) {
        const auto v = [&](const char16_t* c) { return mov->floatValue(r, mov->fieldIndex(c)); };
        EXPECT_NEAR(v(u"KDVDAHILTUTAR"), v(u"NETTLTUTAR") + v(u"TLVERGI"), 0.011);
        EXPECT_NEAR(v(u"TLTUTAR") - v(u"TOPLAMINDIRIM"), v(u"NETTLTUTAR"), 0.011);
        const QString kind = mov->stringValue(r, mov->fieldIndex(u"TURU"));
        if (kind == QStringLiteral("Satış İade Faturası")) continue;
        EXPECT_EQ(kind, QStringLiteral("Satış Faturası"));
        qty += v(u"MIKTAR");
        ++sales;
      }
      // Sales invoice rows must equal the delivered lines, and their quantities the delivered
      // total. ASSERT stops the account loop on the first mismatch and prints the account and
      // product.
      ASSERT_EQ(sales, delivered.value(it.key())) << id << " " << it.key();
      EXPECT_NEAR(qty, deliveredQty.value(it.key()), 1e-9);
      if (sales > 1) ++repeated;
    }
  }
  EXPECT_GT(repeated, 0);
  EXPECT_GT(partial, 0);
  EXPECT_GT(campaign, 0);
  // A product the account never bought: the columns without rows.
  auto none = fromPacket(proxy->StokHareketVer(account(), 99999999));
  // The columns come back even when there are no rows.
  EXPECT_EQ(none->rowCount(), 0);
  EXPECT_GT(none->fieldCount(), 0);
  // New and campaign products are there (a retail dealer's campaign list is
  // empty: ListPriceIsTheCartPriceForEveryTypeAndList).
  EXPECT_GT(fromPacket(proxy->YenilerVer2(account()))->rowCount(), 0);
  // The dealer's new and campaign lists are not empty in the fixture.
  EXPECT_GT(fromPacket(proxy->KampanyaliVer2(account(), 3))->rowCount(), 0);
}

// What a list shows is what the cart stores, for every type of account and
// every list: the campaign price for a dealer, the list price with the
// account's discounts for a retail dealer (type 4) — whichever type the
// campaign list is asked with.
TEST_F(Operations, ListPriceIsTheCartPriceForEveryTypeAndList) {
  // Each type logs in over the same connection. The fixture's client only reads, and cart writes
  // go through a client bound to that login.
  for (const int tip : {3, 4}) {
    auto bilgi = h->login(*conn, h->user(tip));
    const int hesap = bilgi->CARINO();
    struct Liste {
      const char* ad;
      std::unique_ptr<DataSet> satirlar;
    };
    Liste listeler[] = {
        {"search", fromPacket(proxy->StokAraGetir(QStringLiteral("A"), copy(*bilgi)))},
        {"new", fromPacket(proxy->YenilerVer2(hesap))},
        {"campaign, asked as 3", fromPacket(proxy->KampanyaliVer2(hesap, 3))},
        {"campaign, asked as 4", fromPacket(proxy->KampanyaliVer2(hesap, 4))},
    };
    // A retail dealer's campaign list is empty however it is asked for.
    EXPECT_EQ(listeler[2].satirlar->rowCount() == 0, tip == 4) << tip;
    // Asking the campaign list as type 4 returns as many rows as asking as 3, for either account
    // type.
    EXPECT_EQ(listeler[3].satirlar->rowCount(), listeler[2].satirlar->rowCount()) << tip;
    int kampanyali = 0;
    for (Liste& l : listeler) {
      DataSet& d = *l.satirlar;
      // Checks up to the first six rows of each list. The cart is emptied before each add so it
      // holds that one line, which must store the list's FIYAT and NETFIYAT unchanged.
      for (int r = 0; r < std::min(d.rowCount(), 6); ++r) {
        (*as)(*bilgi).SepetHepsiniSil(copy(*bilgi));
        const int urun = d.intValue(r, d.fieldIndex(u"STOK_STOKNO"));
        const double fiyat = d.floatValue(r, d.fieldIndex(u"FIYAT"));
        const double net = d.floatValue(r, d.fieldIndex(u"NETFIYAT"));
        kampanyali += d.intValue(r, d.fieldIndex(u"K"));
        // The list's own FIYAT is sent as the price, so a mismatch in the cart comes from the
        // server's pricing, not from the request.
        ASSERT_EQ((*as)(*bilgi).SepetEkle2(copy(*bilgi), hesap, urun, "x", "y", 1, 20, fiyat, 0,
                                    bilgi->Sirano(), 0, 0, 0, 0),
                  1);
        auto sepet = fromPacket(proxy->SepetVer2(hesap));
        ASSERT_EQ(sepet->rowCount(), 1);
        EXPECT_DOUBLE_EQ(sepet->floatValue(0, sepet->fieldIndex(u"BIRIMFIYAT")), fiyat)
            << "type " << tip << ", " << l.ad << ", product " << urun;
        EXPECT_DOUBLE_EQ(sepet->floatValue(0, sepet->fieldIndex(u"NETBIRIMFIYAT")), net)
            << "type " << tip << ", " << l.ad << ", product " << urun;
      }
    }
    // A dealer's lists hold campaign rows; a retail dealer's none.
    EXPECT_EQ(kampanyali > 0, tip == 3) << tip;
    (*as)(*bilgi).SepetHepsiniSil(copy(*bilgi));
  }
}

// Control characters are no part of a search: a NUL never turns a search
// into "everything", and a text of control characters only finds nothing.
TEST_F(Operations, ControlCharactersInASearchFindNothingMore) {
  // Products are searched as the dealer and customers as the representative user(1).
  auto rep = as->giris(h->user(1));
  const auto urunler = [&](const QString& metin) {
    return fromPacket(proxy->StokAraGetir(metin, copy(*dealer)))->rowCount();
  };
  const auto cariler = [&](const QString& metin) {
    return fromReader((*as)(*rep).CariAra(copy(*rep), metin))->rowCount();
  };
  // A one-character string holding U+0000.
  const QString nul(QChar(0));
  // FREN must find some products but fewer than "A", so a search that ignored its text would not
  // pass the cases below.
  const int fren = urunler(QStringLiteral("FREN"));
  ASSERT_GT(fren, 0);
  EXPECT_LT(fren, urunler(QStringLiteral("A")));
  struct Case {
    QString metin;
    int urun;
  };
  // A lone NUL, or NULs with a tab and a control character, find nothing. A NUL inside or after
  // "FREN" finds exactly what "FREN" finds.
  const Case cases[] = {
      {nul, 0},
      {nul + nul + QStringLiteral("\t\x01"), 0},
      {QStringLiteral("FR") + nul + QStringLiteral("EN"), fren},
      {QStringLiteral("FREN") + nul, fren},
  };
  for (const Case& c : cases) EXPECT_EQ(urunler(c.metin), c.urun) << c.metin.toStdString();
  // A NUL-only customer search finds nothing, while the empty text lists every customer.
  EXPECT_EQ(cariler(nul), 0);
  EXPECT_GT(cariler(QString()), 0);  // the empty text still lists them all
}

// A search text over the cap is refused with a short Turkish text; an
// error of the database reaches the caller without its statement.
TEST(OperationErrors, NoStatementOrPathReachesTheCaller) {
  // A harness of its own, separate from the suite's shared one, since a table is dropped below.
  ServerHarness own;
  auto c = own.connect();
  TServerMethods1Client p(c.get());
  auto bilgi = own.login(*c, own.user(3));
  // 250 characters is still served (no match, 0 rows). 251 is refused with the message checked
  // below.
  EXPECT_EQ(fromPacket(p.StokAraGetir(QString(250, QLatin1Char('Z')), copy(*bilgi)))->rowCount(),
            0);
  try {
    p.StokAraGetir(QString(251, QLatin1Char('Z')), copy(*bilgi));
    FAIL() << "an over-long search was served";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Arama metni çok uzun (en çok 250 karakter)."));
  }
  // Dropping the table makes AcilisReklamAdet fail inside the database.
  own.database.run(QStringLiteral("DROP TABLE announcements"));
  try {
    p.AcilisReklamAdet();
    FAIL() << "no error";
  } catch (const Error& e) {
    // The caller gets only the fixed Turkish message, with no statement text in it.
    EXPECT_EQ(e.message(), QStringLiteral("Sunucuda bir hata oluştu, işlem yapılamadı."));
    EXPECT_FALSE(e.message().contains(QStringLiteral("SELECT"), Qt::CaseInsensitive));
  }
  // The error leaves the connection open.
  EXPECT_TRUE(c->isOpen());
}
