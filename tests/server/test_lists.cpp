// The lists an operation sends whole are read straight from SQLite into
// datasets: they must give exactly what the generic path gives (selectTable,
// toDataSet), the same packet, byte for byte (the product search has its own
// test, test_search.cpp). Also the kept prepared statements and the pricing
// of a list.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <thread>

#include "content/demo.h"
#include "datapacket.h"
#include "ops/pricing.h"
#include "store/sqlconnection.h"
#include "store/store.h"

using namespace vlm;
using namespace vlm::server;

namespace {

// Holds the store and its demo users. The directory is declared before the store, so the store is
// destroyed first and closes its file before the directory is removed.
struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<Store> store;
  QList<DemoUser> users;
  Fixture() {
    store = openSqliteStore(dir.filePath(QStringLiteral("veri.db")));
    users = generateDemo(*store, DemoOptions::fixture());
  }
};

// A function-local static, so the demo catalogue is generated once, on the first call, and every
// test that calls this shares the same store.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Encodes a dataset to its packet bytes, so two datasets compare byte for byte through QByteArray
// equality.
QByteArray packet(const DataSet& ds) {
  return encodeDataPacket(ds);
}

}  // namespace

TEST(Lists, TheOtherListsAndTheCartReadStraightAreTheGenericOnes) {
  Fixture& f = fixture();
  Store& s = *f.store;
  EXPECT_EQ(packet(*s.newProductSet()), packet(*toDataSet(s.newProducts())));
  EXPECT_EQ(packet(*s.campaignProductSet()), packet(*toDataSet(s.campaignProducts())));
  int cartRows = 0;
  for (const DemoUser& u : f.users) {
    // Users with account 0 are skipped; only the others have their cart lines compared.
    if (u.accountId == 0) continue;
    const auto direct = s.cartLineSet(u.accountId);
    EXPECT_EQ(packet(*direct), packet(*toDataSet(s.cartLines(u.accountId)))) << u.accountId;
    cartRows += direct->rowCount();
  }
  // Empty carts would compare equal trivially, so at least one compared cart must hold rows.
  EXPECT_GT(cartRows, 0);
}

TEST(Lists, AProductAddedAfterASearchIsFoundByTheNextOne) {
  QTemporaryDir dir;
  auto s = openSqliteStore(dir.filePath(QStringLiteral("veri.db")));
  Product p;
  p.code = QStringLiteral("KOD-2");
  p.name = QStringLiteral("Yağ Filtresi");
  s->addProduct(p);
  EXPECT_EQ(s->searchProductSet(QStringLiteral("FILTRE"), {}, 100)->rowCount(), 1);
  // "KOD-1" sorts before "KOD-2", so with the results ordered by code the product added later
  // comes first, not in insertion order.
  p.code = QStringLiteral("KOD-1");
  p.name = QStringLiteral("Hava Filtresi");
  s->addProduct(p);
  const auto found = s->searchProductSet(QStringLiteral("FILTRE"), {}, 100);
  ASSERT_EQ(found->rowCount(), 2);
  // By code: the new one first.
  EXPECT_EQ(found->stringValue(0, found->fieldIndex(u"BARKOD")), QStringLiteral("KOD-1"));
}

TEST(Lists, APreparedStatementIsKeptAndServesEveryBindingAndANestedUse) {
  QTemporaryDir dir;
  auto s = openSqliteStore(dir.filePath(QStringLiteral("veri.db")));
  for (const char* key : {"zz1", "zz2", "zz3"}) s->setSetting(QString::fromLatin1(key), key);
  // Same text, other values: each read sees its own.
  const std::size_t before = keptStatements();
  for (const char* key : {"zz1", "zz2", "zz3", "zz1"})
    EXPECT_EQ(s->setting(QString::fromLatin1(key), {}), QString::fromLatin1(key));
  EXPECT_LE(keptStatements(), before + 1);

  // Two statements of one text alive at once on one thread.
  ConnectionPool pool(StoreTarget::sqlite(dir.filePath(QStringLiteral("veri.db"))));
  // Bound to zz1, zz2 and zz3 in turn, the query returns 3, 2 and 1 rows, which gives "zz13",
  // "zz22" and "zz31".
  const QString text =
      QStringLiteral("SELECT value FROM settings WHERE key >= ? AND key LIKE 'zz%' ORDER BY key");
  Sql outer(pool.database(), text);
  outer.bind(QStringLiteral("zz1")).exec();
  QStringList seen;
  while (outer.next()) {
    // The inner statement has the outer one's text and runs while the outer is still stepping on
    // the same thread, so the outer cursor must not be reset by it.
    Sql inner(pool.database(), text);
    inner.bind(outer.value(0)).exec();
    int n = 0;
    while (inner.next()) ++n;
    seen << outer.value(0).toString() + QString::number(n);
  }
  EXPECT_EQ(seen, (QStringList{"zz13", "zz22", "zz31"}));
}

TEST(Lists, PricingGivesCampaignAndAccountPricesWithTheirTexts) {
  Table t;
  t.columns = {{"LISTEFIYAT1", ColumnType::Float},
               {"KAMPFIYAT", ColumnType::Float},
               {"FIYAT", ColumnType::Float},
               {"KDV", ColumnType::Float},
               {"K", ColumnType::Integer}};
  t.rows = {{100.0, 0.0, 0.0, 20.0, 0}, {100.0, 80.0, 0.0, 20.0, 0}, {33.33, 0.0, 0.0, 10.0, 0}};
  // Type 4 without the campaign list prices the campaign row from its list price with K 0; the
  // other two cases keep the campaign price.
  struct Case {
    int type;
    bool campaignList;
    // Per row: K, FIYAT, NETFIYAT, KDVDAHIL, INDIRIMYAZI.
    struct Row {
      int k;
      double price, net, gross;
      const char* text;
    } rows[3];
  } cases[] = {
      {3, false, {{0, 100, 85.5, 102.6, "10+5"}, {1, 80, 80, 96, "0"}, {0, 33.33, 28.5, 31.35, "10+5"}}},
      // Retail dealers: list price outside the campaign list.
      {4, false, {{0, 100, 85.5, 102.6, "10+5"}, {0, 100, 85.5, 102.6, "10+5"}, {0, 33.33, 28.5, 31.35, "10+5"}}},
      {4, true, {{0, 100, 85.5, 102.6, "10+5"}, {1, 80, 80, 96, "0"}, {0, 33.33, 28.5, 31.35, "10+5"}}},
  };
  for (const Case& c : cases) {
    // The dataset is rebuilt from t for each case, because priceProducts writes into it.
    auto ds = toDataSet(t);
    // Discounts 10 then 5 on 100 give 100 × 0.90 × 0.95 = 85.5, and with VAT 20 that is 102.6. On
    // 33.33 they give 28.49715, expected as 28.5, and with VAT 10 that is 31.35.
    priceProducts(*ds, {10, 5, 0, 0}, c.type, c.campaignList);
    ASSERT_EQ(ds->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
      const auto& e = c.rows[r];
      EXPECT_EQ(ds->intValue(r, ds->fieldIndex(u"K")), e.k) << c.type << " row " << r;
      EXPECT_DOUBLE_EQ(ds->floatValue(r, ds->fieldIndex(u"FIYAT")), e.price) << r;
      EXPECT_DOUBLE_EQ(ds->floatValue(r, ds->fieldIndex(u"NETFIYAT")), e.net) << r;
      EXPECT_DOUBLE_EQ(ds->floatValue(r, ds->fieldIndex(u"KDVDAHIL")), e.gross) << r;
      EXPECT_EQ(ds->stringValue(r, ds->fieldIndex(u"INDIRIMYAZI")), QString::fromLatin1(e.text));
      // 14.5 is the combined discount: 1 − 0.90 × 0.95 = 0.145. Campaign rows get no discount at
      // all.
      EXPECT_DOUBLE_EQ(ds->floatValue(r, ds->fieldIndex(u"INDIRIM")), e.k ? 0 : 14.5) << r;
      EXPECT_DOUBLE_EQ(ds->floatValue(r, ds->fieldIndex(u"IND1")), e.k ? 0 : 10) << r;
    }
  }
}
