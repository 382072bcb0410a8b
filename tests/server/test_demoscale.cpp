// Large catalogues: products added in batches, the demo generator with a
// catalogue of any size, and `vlm-server --demo-products N`.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

#include "connection.h"
#include "content/demo.h"
#include "dataset.h"
#include "error.h"
#include "proxim.h"
#include "rules/rules.h"
#include "store/store.h"
#include "serverport.h"
#include "testdb.h"

using namespace vlm;
using namespace vlm::server;

namespace {


Product numbered(int n) {
  Product p;
  p.code = QStringLiteral("TOP%1").arg(n, 6, 10, QLatin1Char('0'));
  p.name = QStringLiteral("Ön Fren Balatası %1").arg(n);
  p.oemNo = QStringLiteral("QX%1-Z").arg(n, 5, 10, QLatin1Char('0'));
  p.oem1 = p.oemNo;
  p.listPrice = 10 + n / 4.0;
  p.campaignPrice = n % 3 == 0 ? 9 + n / 4.0 : 0;
  p.state = n % 6;
  return p;
}

// Every product of the catalogue (every demo code holds a "0").
Table allProducts(Store& s) {
  return s.searchProducts(QStringLiteral("0"), QString(), 1 << 20);
}

// Batches of every size around the statement sizes, one after the other in
// one store: each product lands under the number handed back for it, with
// its texts and search keys, and numbers keep growing across batches.
TEST(ProductBatch, EveryProductLandsUnderItsOwnNumber) {
  QTemporaryDir dir;
  const test::TestDatabase db(dir.filePath(QStringLiteral("katalog.db")));
  auto s = db.open();
  int next = 0, highest = 0;
  for (const int count : {1, 2, 31, 63, 64, 65, 127, 129, 300}) {
    SCOPED_TRACE(count);
    QList<Product> batch;
    for (int k = 0; k < count; ++k) batch << numbered(next + k);
    const QList<int> ids = s->addProducts(batch);
    ASSERT_EQ(ids.size(), count);
    for (int k = 0; k < count; ++k) {
      EXPECT_GT(ids[k], highest);
      highest = ids[k];
      const auto got = s->product(ids[k]);
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->code, batch[k].code);
      EXPECT_EQ(got->name, batch[k].name);
      EXPECT_DOUBLE_EQ(got->listPrice, batch[k].listPrice);
      EXPECT_DOUBLE_EQ(got->campaignPrice, batch[k].campaignPrice);
    }
    // The search keys were written: the last product by its OEM number,
    // folded and compact.
    const Product& last = batch.last();
    const Table found =
        s->searchProducts(foldText(last.oemNo), compactText(last.oemNo), 100);
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(found.value(0, QStringLiteral("STOK_STOKNO")).toInt(), ids.last());
    EXPECT_EQ(found.value(0, QStringLiteral("DURUM")).toInt(), last.state);
    next += count;
  }
  EXPECT_EQ(s->productCount(), next);
  EXPECT_TRUE(s->addProducts({}).isEmpty());
  EXPECT_EQ(s->productCount(), next);
  // One product alone goes the same way.
  const int single = s->addProduct(numbered(next));
  EXPECT_GT(single, highest);
  EXPECT_EQ(s->product(single)->code, numbered(next).code);
}

TEST(ProductBatch, AFailedTransactionLeavesNoneOfTheBatch) {
  QTemporaryDir dir;
  const test::TestDatabase db(dir.filePath(QStringLiteral("katalog.db")));
  auto s = db.open();
  s->addProduct(numbered(0));
  QList<Product> batch;
  for (int k = 1; k <= 150; ++k) batch << numbered(k);
  EXPECT_THROW(s->transaction([&] {
    s->addProducts(batch);
    throw std::runtime_error("vazgeçildi");
  }),
               std::runtime_error);
  EXPECT_EQ(s->productCount(), 1);
  EXPECT_EQ(allProducts(*s).rowCount(), 1);
}

DemoOptions small(int products) {
  DemoOptions o = DemoOptions::fixture();
  o.products = products;
  return o;
}

// A catalogue of any size has the demo's shape: exactly that many products,
// unique codes, every state, VAT 20, new and campaign products, a picture
// on every fourth; and it is the demo's catalogue, only longer or shorter:
// the first products of a larger one are the products of a smaller one.
TEST(DemoCatalogue, AnySizeHasTheDemosShape) {
  QTemporaryDir dir;
  const test::TestDatabase db500(dir.filePath(QStringLiteral("a.db")));
  const test::TestDatabase db1200(dir.filePath(QStringLiteral("b.db")));
  auto s500 = db500.open();
  auto s1200 = db1200.open();
  generateDemo(*s500, small(500));
  generateDemo(*s1200, small(1200));

  struct Size {
    Store* store;
    int products;
  };
  for (const Size& size : {Size{s500.get(), 500}, Size{s1200.get(), 1200}}) {
    SCOPED_TRACE(size.products);
    Store& s = *size.store;
    EXPECT_EQ(s.productCount(), size.products);
    const Table all = allProducts(s);
    ASSERT_EQ(all.rowCount(), size.products);
    QSet<QString> codes;
    QSet<int> states;
    int pictures = 0, fresh = 0, campaign = 0;
    for (int r = 0; r < all.rowCount(); ++r) {
      codes << all.value(r, QStringLiteral("BARKOD")).toString();
      states << all.value(r, QStringLiteral("DURUM")).toInt();
      EXPECT_DOUBLE_EQ(all.value(r, QStringLiteral("KDV")).toDouble(), 20);
      EXPECT_GT(all.value(r, QStringLiteral("LISTEFIYAT1")).toDouble(), 0);
      pictures += all.value(r, QStringLiteral("RESIM")).toInt();
      fresh += all.value(r, QStringLiteral("Y")).toInt();
      campaign += all.value(r, QStringLiteral("K")).toInt();
    }
    EXPECT_EQ(codes.size(), size.products);
    EXPECT_EQ(states, (QSet<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pictures, size.products / 4);
    EXPECT_GT(fresh, 0);
    EXPECT_GT(campaign, 0);
    EXPECT_EQ(s.newProducts().rowCount(), fresh);
    EXPECT_EQ(s.campaignProducts().rowCount(), campaign);
  }
  // The same first 500 products, number for number.
  for (int id = 1; id <= 500; ++id) {
    const auto a = s500->product(id), b = s1200->product(id);
    ASSERT_TRUE(a && b) << id;
    EXPECT_EQ(a->code, b->code);
    EXPECT_EQ(a->name, b->name);
    EXPECT_DOUBLE_EQ(a->listPrice, b->listPrice);
    EXPECT_DOUBLE_EQ(a->campaignPrice, b->campaignPrice);
  }
  EXPECT_FALSE(s500->product(501).has_value());
}

struct Ran {
  int exitCode = -1;
  QString out, err;
};

Ran runServer(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(VLM_SERVER_EXE), args);
  Ran r;
  if (!p.waitForFinished(180000)) {
    p.kill();
    p.waitForFinished();
    r.err = QStringLiteral("did not finish");
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// A count that is not a whole number from 1 to ten million, or the option
// together with --no-demo: a clear message, exit code 1, no database made.
TEST(DemoProductsOption, BadValuesAreRefusedBeforeAnythingIsMade) {
  struct Case {
    QStringList args;
    QString message;
  };
  const Case cases[] = {
      {{"--demo-products", "0"}, "Geçersiz ürün sayısı: 0 (1-10000000)"},
      {{"--demo-products", "-5"}, "Geçersiz ürün sayısı: -5 (1-10000000)"},
      {{"--demo-products", "bin"}, "Geçersiz ürün sayısı: bin (1-10000000)"},
      {{"--demo-products", "2.5"}, "Geçersiz ürün sayısı: 2.5 (1-10000000)"},
      {{"--demo-products", "10000001"}, "Geçersiz ürün sayısı: 10000001 (1-10000000)"},
      {{"--demo-products", "99999999999"}, "Geçersiz ürün sayısı: 99999999999 (1-10000000)"},
      {{"--demo-products", "500", "--no-demo"}, "--demo-products ile --no-demo birlikte verilemez"},
  };
  QTemporaryDir dir;
  const test::TestDatabase db(dir.filePath(QStringLiteral("v.db")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Ran r =
        runServer(QStringList{"--db", db.target(), "--register-workstation", "T-1"} << c.args);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    if (!db.postgres()) {
      EXPECT_FALSE(QFile::exists(db.target()));
    }
  }
  // Nothing was made: no products, no users.
  EXPECT_EQ(db.open()->productCount(), 0);
}

// The option makes a demo of N products that the server then serves: a
// dealer's search finds products of the catalogue. On a database that has
// its catalogue already the option changes nothing and says so.
TEST(DemoProductsOption, MakesTheCatalogueTheServerServes) {
  QTemporaryDir dir;
  const test::TestDatabase database(dir.filePath(QStringLiteral("v.db")));
  const QString db = database.target();
  const Ran made =
      runServer({"--db", db, "--demo-products", "500", "--register-workstation", "T-500"});
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  EXPECT_TRUE(made.out.contains(QStringLiteral("500 ürün, "))) << made.out.toStdString();
  const QString login = made.out.section(QStringLiteral("Kullanıcı adı: "), 1).section('\n', 0, 0);
  const QString password = made.out.section(QStringLiteral("Şifre: "), 1).section('\n', 0, 0);
  ASSERT_FALSE(login.isEmpty()) << made.out.toStdString();

  QProcess server;
  server.start(QStringLiteral(VLM_SERVER_EXE),
               {"--db", db, "--demo-products", "2000", "--listen", "127.0.0.1", "--port", "0",
                "--web-port", "0"});
  ASSERT_TRUE(server.waitForStarted());
  QString started;
  const int port = vlm::server::test::waitForServerPort(server, 60000, started);
  ASSERT_GT(port, 0) << started.toStdString();
  {
    Connection con;
    con.setHostName(QStringLiteral("127.0.0.1"));
    con.setPort(port);
    con.setCredentials(QStringLiteral("T-500"), login, password);
    con.open();
    TServerMethods1Client proxy(&con);
    auto bilgi = std::make_unique<TSonucBilgisi>();
    bilgi->Kopyala(*proxy.BuyukGetir(QStringLiteral("T-500")));
    DataSet found;
    found.loadFromPacket(proxy.StokAraGetir(QStringLiteral("BALATA"), std::move(bilgi)));
    // Fren Balatası is one kind in fifty: about ten of the 500.
    EXPECT_GE(found.rowCount(), 5);
    EXPECT_LE(found.rowCount(), 20);
    const int name = found.fieldIndex(QStringLiteral("ADI"));
    ASSERT_GE(name, 0);
    for (int r = 0; r < found.rowCount(); ++r)
      EXPECT_TRUE(found.value(r, name).toString().contains(QStringLiteral("Fren Balatası")));
    con.close();
  }
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(30000));
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(server.readAllStandardError())
                  .contains(QStringLiteral("--demo-products yok sayıldı: veritabanında 500 ürün var")));
  EXPECT_EQ(database.open()->productCount(), 500);
}

}  // namespace
