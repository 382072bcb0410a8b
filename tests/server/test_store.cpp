// The store on its own, on SQLite or PostgreSQL: creation and migration,
// reopening, per-thread connections, transactions, the cart-to-order step,
// and a connection that the database server dropped.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "store/schema.h"
#include "store/store.h"
#include "testdb.h"

using namespace vlm::server;
using vlm::server::test::TestDatabase;

namespace {

// Ids returned by seedSmall; 0 means the item was not created.
struct Seeded {
  int seller = 0, account = 0, user = 0, product = 0, delivery = 0, cargoType = 0, company = 0;
};

// Everything is added in one transaction. The account's discounts 10 and 5 are the same rates that
// line() puts on each cart line, and the workstation "ID-1" is bound to the user.
Seeded seedSmall(Store& s) {
  Seeded r;
  s.transaction([&] {
    r.seller = s.addSeller({QStringLiteral("Deniz Aksoy"), QStringLiteral("0532 000 00 00"), {}});
    Account a;
    a.code = QStringLiteral("120.01.0001");
    a.name = QStringLiteral("Örnek Oto Yedek Parça");
    a.sellerId = r.seller;
    a.discounts = {10, 5, 0, 0};
    r.account = s.addAccount(a);
    User u;
    u.login = QStringLiteral("BAYI1");
    u.password = QStringLiteral("K7M2");
    u.accountId = r.account;
    r.user = s.addUser(u);
    s.bindWorkstation(QStringLiteral("ID-1"), r.user);
    Product p;
    p.code = QStringLiteral("VLM-0001");
    p.name = QStringLiteral("Ön Fren Balatası");
    p.oemNo = QStringLiteral("1K0-615-301");
    p.listPrice = 100;
    p.vat = 20;
    r.product = s.addProduct(p);
    r.delivery = s.addDeliveryMode(QStringLiteral("Kargo ile"));
    r.cargoType = s.addCargoType(QStringLiteral("Alıcı Ödemeli"));
    r.company = s.addCargoCompany(r.cargoType, QStringLiteral("Yıldız Kargo"), {});
  });
  return r;
}

// A cart line at price 100 with VAT 20; only the quantity varies between calls.
CartLine line(const Seeded& r, double qty) {
  CartLine l;
  l.accountId = r.account;
  l.productId = r.product;
  l.quantity = qty;
  l.price = 100;
  l.vat = 20;
  l.rates = {10, 5, 0, 0};
  return l;
}

}  // namespace

TEST(Store, CreatesMigratesAndKeepsDataAcrossOpenings) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("sub/veri.db")));
  {
    auto s = database.open();
    // A fresh database has run every migration, so its version equals their count; the second
    // opening must not change it.
    EXPECT_EQ(s->schemaVersion(), migrations().size());
    seedSmall(*s);
    s->setSetting(QStringLiteral("version"), QStringLiteral("2"));
  }
  {
    auto s = database.open();
    EXPECT_EQ(s->schemaVersion(), migrations().size());
    EXPECT_EQ(s->productCount(), 1);
    EXPECT_EQ(s->setting(QStringLiteral("version")), QStringLiteral("2"));
    // A missing key gives the default passed in.
    EXPECT_EQ(s->setting(QStringLiteral("yok"), QStringLiteral("x")), QStringLiteral("x"));
  }
  // The journal-mode check applies to an SQLite file only.
  if (database.postgres()) return;
  {
    // A separately named connection leaves the store's own connections untouched. It is removed
    // only after the block, once its QSqlDatabase and QSqlQuery objects are gone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    db.setDatabaseName(database.target());
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("wal"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

TEST(Store, RefusesADatabaseFromANewerServer) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  database.open();
  // Version 999 is above the count of migrations, so opening must throw, and the message names
  // that version.
  database.run(QStringLiteral("UPDATE schema_version SET version = 999"));
  try {
    database.open();
    FAIL() << "a newer database was opened";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("şema sürümü 999"), std::string::npos) << e.what();
  }
  // Nothing was changed.
  database.run(QStringLiteral("UPDATE schema_version SET version = ") +
               QString::number(migrations().size()));
  EXPECT_EQ(database.open()->schemaVersion(), migrations().size());
}

TEST(Store, TransactionRollsBackOnError) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  auto s = database.open();
  const Seeded r = seedSmall(*s);
  // The exception leaves the transaction and propagates, and the line added inside it is rolled
  // back.
  EXPECT_THROW(s->transaction([&] {
    s->addCartLine(line(r, 1), r.user, 0);
    throw std::runtime_error("vazgeç");
  }),
               std::runtime_error);
  EXPECT_EQ(s->cartLines(r.account).rowCount(), 0);
}

TEST(Store, PlaceOrderTakesOnlyMarkedLines) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  auto s = database.open();
  const Seeded r = seedSmall(*s);
  // Fields in order: account, user, delivery mode, cargo type, cargo company, customer note.
  const OrderPlacement p{r.account, r.user, r.delivery, r.cargoType, r.company, "not"};
  const int a = s->addCartLine(line(r, 3), r.user, 0);
  const int b = s->addCartLine(line(r, 1), r.user, 0);
  // With no marked line, no order is placed and nothing moves.
  EXPECT_FALSE(s->placeOrder(p).has_value());
  EXPECT_EQ(s->cartLines(r.account).rowCount(), 2);
  EXPECT_EQ(s->previousOrders(r.account).rowCount(), 0);

  ASSERT_TRUE(s->markCartLine(a, true));
  const auto order = s->placeOrder(p);
  ASSERT_TRUE(order.has_value());
  const Table cart = s->cartLines(r.account);
  ASSERT_EQ(cart.rowCount(), 1);
  EXPECT_EQ(cart.value(0, QStringLiteral("SIRANO")).toInt(), b);
  const Table lines = s->orderLines(r.account, *order, 0, false);
  ASSERT_EQ(lines.rowCount(), 1);
  // Worked number: 3 × 100 = 300, less 10% = 270, less 5% = 256.5. The discounts apply one after
  // the other, and VAT is not included.
  EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("NETTUTAR")).toDouble(), 256.5);
  EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("KALAN")).toDouble(), 3);
  EXPECT_EQ(lines.value(0, QStringLiteral("INDIRIMYAZI")).toString(), QStringLiteral("10+5"));
  EXPECT_EQ(lines.value(0, QStringLiteral("SIRANO")).toInt(), a);
  const auto footer = s->orderFooter(*order);
  ASSERT_TRUE(footer.has_value());
  EXPECT_EQ(footer->status, QStringLiteral("Alındı"));
  EXPECT_EQ(footer->customerNote, QStringLiteral("not"));
}

TEST(Store, SearchFoldsTextAndMatchesCompactCodes) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  auto s = database.open();
  seedSmall(*s);
  struct Case {
    QString text;
    int rows;
  } cases[] = {{"FREN BALATASI", 1}, {"1K0615", 1}, {"1K0-615", 1}, {"%", 0}, {"XYZ", 0}};
  for (const Case& c : cases) {
    const Table t = s->searchProducts(foldText(c.text), compactText(c.text), 100);
    EXPECT_EQ(t.rowCount(), c.rows) << c.text.toStdString();
  }
}

TEST(Store, ThreadsWriteThroughTheirOwnConnections) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  auto s = database.open();
  const Seeded r = seedSmall(*s);
  // 8 threads × 25 lines = 200 lines, all kept in the cart because no order is placed.
  constexpr int kThreads = 8, kLines = 25;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      try {
        for (int i = 0; i < kLines; ++i) {
          const int id = s->addCartLine(line(r, 1), r.user, 0);
          if (!s->markCartLine(id, true)) ++failures;
          // A read between the writes mixes reads with writes on each thread's connection.
          s->cartLines(r.account);
        }
      } catch (...) {
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(s->cartLines(r.account).rowCount(), kThreads * kLines);
}

// Two connections place the same account's order at once: the marked lines
// become one order, never two, and none is lost.
TEST(Store, ConcurrentOrdersOfOneAccountTakeEachLineOnce) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  auto s = database.open();
  const Seeded r = seedSmall(*s);
  // Each round marks 5 new lines and races 4 threads on placeOrder. Exactly one may get an id; the
  // others find no marked line and get nullopt.
  for (int round = 0; round < 10; ++round) {
    for (int i = 0; i < 5; ++i) {
      CartLine l = line(r, 1 + i);
      l.selected = true;
      s->addCartLine(l, r.user, 0);
    }
    constexpr int kThreads = 4;
    std::vector<std::optional<int>> placed(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        OrderPlacement p;
        p.accountId = r.account;
        p.userId = r.user;
        placed[size_t(t)] = s->placeOrder(p);
      });
    for (auto& t : threads) t.join();
    int orders = 0, order = 0;
    for (const auto& id : placed)
      if (id) {
        ++orders;
        order = *id;
      }
    ASSERT_EQ(orders, 1) << "round " << round;
    EXPECT_EQ(s->orderLines(r.account, order, 0, false).rowCount(), 5);
    EXPECT_EQ(s->cartLines(r.account).rowCount(), 0);
  }
  // One order per round, 10 rounds.
  EXPECT_EQ(s->previousOrders(r.account).rowCount(), 10);
}

// The database server ends the store's sessions (a restart, a dropped
// network): the call that meets the dead session fails with an error, the
// next one opens a new session and succeeds, the store is not reopened.
TEST(Store, ADroppedDatabaseSessionIsOpenedAgainAtTheNextCall) {
  QTemporaryDir dir;
  const TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  if (!database.postgres()) GTEST_SKIP() << "an SQLite file has no session to drop";
  auto s = database.open();
  const Seeded r = seedSmall(*s);
  s->addCartLine(line(r, 1), r.user, 0);
  ASSERT_EQ(s->cartLines(r.account).rowCount(), 1);
  QUrl url(database.target());
  // The test database's name is the URL path without its leading slash. The termination runs on
  // the "postgres" database, so its own session is not among those ended.
  const QString name = url.path().mid(1);
  url.setPath(QStringLiteral("/postgres"));
  vlm::server::test::runOn(url.toString(),
                           QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE datname = '") +
                               name + QLatin1Char('\''));
  // The first call meets the ended session and throws. The same store then reads again on a new
  // session without being reopened.
  EXPECT_THROW(s->cartLines(r.account), std::exception);
  EXPECT_EQ(s->cartLines(r.account).rowCount(), 1);
  // A write on the new session works as well.
  EXPECT_GT(s->addCartLine(line(r, 2), r.user, 0), 0);
  EXPECT_EQ(s->cartLines(r.account).rowCount(), 2);
}
