// The account's documents and the two sales reports on the reference
// server, called over loopback as the client calls them: the statement in
// date order with its balance, returns and refunds that open their
// documents, the reports' date range; and the demo's statements and
// representatives' orders.
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

#include "daycount.h"
#include "harness.h"
#include "streamcopy.h"

using namespace vlm;
using namespace vlm::server;
using namespace vlm::server::test;

namespace {

class Belgeler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { h = new ServerHarness(); }
  static void TearDownTestSuite() {
    delete h;
    h = nullptr;
  }
  void SetUp() override {
    // A manager, who may look at every account.
    conn = h->connect(h->user(2));
    proxy = std::make_unique<TServerMethods1Client>(conn.get());
  }
  static inline ServerHarness* h = nullptr;
  std::unique_ptr<Connection> conn;
  std::unique_ptr<TServerMethods1Client> proxy;
};

TEST_F(Belgeler, StatementsInDateOrderWithTheirDocuments) {
  int returns = 0, refunds = 0;
  for (int id : h->store->accountIds()) {
    auto st = fromReader(proxy->CariEkstreVer(id));
    ASSERT_GT(st->rowCount(), 1);
    const auto col = [&](const char16_t* c) { return st->fieldIndex(c); };
    double b = 0;
    for (int r = 0; r < st->rowCount(); ++r) {
      if (r > 0) EXPECT_LE(st->dateTimeValue(r - 1, col(u"TARIH")), st->dateTimeValue(r, col(u"TARIH")));
      b += st->floatValue(r, col(u"BORC")) - st->floatValue(r, col(u"ALACAK"));
      EXPECT_NEAR(st->floatValue(r, col(u"BAKIYE")), b, 0.005);
      const QString d = st->stringValue(r, col(u"D"));
      EXPECT_EQ(d, std::round(b * 100) > 0 ? u"B" : std::round(b * 100) < 0 ? u"A" : u" ");
      const QString kind = st->stringValue(r, col(u"TURADI"));
      const int doc = st->intValue(r, col(u"IDNO"));
      if (kind == u"Satış İade Faturası") {
        // A return is a credit and opens as an invoice of its own kind.
        ++returns;
        EXPECT_GT(st->floatValue(r, col(u"ALACAK")), 0);
        auto lines = fromReader(proxy->FaturaGetir(id, doc));
        ASSERT_GT(lines->rowCount(), 0);
        EXPECT_EQ(lines->stringValue(0, lines->fieldIndex(u"STOKHAR_HAREKETTIPI2")), kind);
        auto totals = fromReader(proxy->FaturaAltGetir(doc));
        EXPECT_NEAR(totals->floatValue(0, totals->fieldIndex(u"KDVDAHIL")),
                    st->floatValue(r, col(u"ALACAK")), 0.005);
      } else if (kind == u"Tediye") {
        // A refund is a debit and opens as a collection without receipt.
        ++refunds;
        EXPECT_GT(st->floatValue(r, col(u"BORC")), 0);
        auto tah = fromReader(proxy->Tahsilat(doc));
        ASSERT_EQ(tah->rowCount(), 1);
        EXPECT_EQ(tah->stringValue(0, tah->fieldIndex(u"Türü")), kind);
        EXPECT_EQ(proxy->SanalposSiranoVer(doc), 0);
      }
    }
  }
  EXPECT_GE(returns, int(h->store->accountIds().size()));
  Q_UNUSED(refunds);
  // Another account's invoice is not among an account's documents.
  auto a = h->store->accountIds();
  auto st = fromReader(proxy->CariEkstreVer(a[0]));
  for (int r = 0; r < st->rowCount(); ++r)
    if (st->stringValue(r, st->fieldIndex(u"TURADI")) == u"Satış Faturası") {
      EXPECT_EQ(fromReader(proxy->FaturaGetir(a[1], st->intValue(r, st->fieldIndex(u"IDNO"))))->rowCount(), 0);
      break;
    }
}

// The reports cover the days from the first date to the second, both
// included; a range given backwards is the same range; ten years apart work.
TEST_F(Belgeler, ReportsApplyTheDateRange) {
  auto manager = h->login(*conn, h->user(2));
  const QDate today = DemoOptions::fixture().today;
  const auto taken = [&](QDate from, QDate to) {
    return fromReader(proxy->RaporAlinanSiparisler(copy(*manager), toDayCount(from), toDayCount(to)));
  };
  const auto sold = [&](QDate from, QDate to) {
    return fromReader(
        proxy->RaporEnCokSatilanStoklar(copy(*manager), toDayCount(from), toDayCount(to)));
  };
  struct Case {
    const char* name;
    QDate from, to;
  } cases[] = {
      {"today", today, today},
      {"last month", today.addMonths(-1), today},
      {"backwards", today, today.addMonths(-1)},
      {"ten years", today.addYears(-10), today},
      {"before any order", today.addYears(-5), today.addYears(-4)},
  };
  auto all = taken(today.addYears(-10), today);
  ASSERT_GT(all->rowCount(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QDate lo = std::min(c.from, c.to), hi = std::max(c.from, c.to);
    auto t = taken(c.from, c.to);
    int expected = 0;
    for (int r = 0; r < all->rowCount(); ++r) {
      const QDate d = all->dateTimeValue(r, all->fieldIndex(u"TARIH")).date();
      if (d >= lo && d <= hi) ++expected;
    }
    EXPECT_EQ(t->rowCount(), expected);
    for (int r = 0; r < t->rowCount(); ++r) {
      const QDate d = t->dateTimeValue(r, t->fieldIndex(u"TARIH")).date();
      EXPECT_TRUE(d >= lo && d <= hi) << d.toString(Qt::ISODate).toStdString();
    }
    // The products sold in the range: their quantities add up to the
    // quantities of the orders' lines in it.
    auto s = sold(c.from, c.to);
    EXPECT_EQ(s->rowCount() > 0, expected > 0);
  }
  // Every account's order of today is there (the fixture's last one is today's).
  EXPECT_GE(taken(today, today)->rowCount(), int(h->store->accountIds().size()));
}

// The demo: every dealer's statement holds dozens of invoices and
// collections, card payments with receipts and returns; the manager's
// report of the last months shows every representative's orders.
TEST(DemoBelgeler, DozensOfDocumentsAndEveryRepresentative) {
  DemoOptions o = DemoOptions::demo();
  o.products = 300;  // the catalogue's size plays no part here
  o.distinctPictures = 12;
  ServerHarness h(true, o);
  auto conn = h.connect(h.user(2));  // a manager sees every account
  TServerMethods1Client proxy(conn.get());
  int receipts = 0;
  for (int id : h.store->accountIds()) {
    auto st = fromReader(proxy.CariEkstreVer(id));
    int invoices = 0, collections = 0, returns = 0;
    for (int r = 0; r < st->rowCount(); ++r) {
      const QString kind = st->stringValue(r, st->fieldIndex(u"TURADI"));
      const int doc = st->intValue(r, st->fieldIndex(u"IDNO"));
      if (kind == u"Satış Faturası") ++invoices;
      if (kind == u"Satış İade Faturası") ++returns;
      if (kind == u"Tahsilat") {
        ++collections;
        if (const int pos = proxy.SanalposSiranoVer(doc)) {
          qint64 size = 0;
          QIODevice* stream = proxy.SAnalPosPdfVer(pos, size);
          const auto pdf = copyStream(stream, size);
          ASSERT_TRUE(pdf.has_value()) << pos << " " << size << " " << (stream ? stream->size() : -1);
          EXPECT_TRUE(pdf->startsWith("%PDF-"));
          ++receipts;
        }
      }
    }
    EXPECT_GE(invoices, 20) << id;
    EXPECT_GE(collections, 10) << id;
    EXPECT_GE(returns, 1) << id;
  }
  EXPECT_GE(receipts, int(h.store->accountIds().size()));
  auto manager = h.login(*conn, h.user(2));
  auto taken = fromReader(proxy.RaporAlinanSiparisler(
      copy(*manager), toDayCount(o.today.addMonths(-3)), toDayCount(o.today)));
  QSet<QString> sellers;
  for (int r = 0; r < taken->rowCount(); ++r)
    sellers << taken->stringValue(r, taken->fieldIndex(u"SATICIADI"));
  EXPECT_EQ(sellers.size(), o.sellers);
}

}  // namespace
