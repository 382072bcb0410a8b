// Product searches on a catalogue of a million products, on each engine
// (see millioncatalogue.h for where the catalogue lives and how PostgreSQL
// is chosen). For each text:
//   - the whole path the user waits for (headline): StokAraGetir over
//     loopback from a dealer's connection, the answer loaded into a dataset;
//   - the server's part: the operation called in the server's process;
//   - the floor: the bare SQL of the search (the statement that defines its
//     rows: LIKE over the search keys, ordered by code, with the row limit
//     and the same columns), stepped to the end on a connection of its own;
//   - a second floor, the least any search must do: the same columns of the
//     rows the search found, read by their numbers in the same order.
// Each is called until it has 25 samples or 15 s; printed are the median
// and the 99th percentile (of 25 samples: the slowest), and the medians'
// ratios to the floor's. The first call of each engine is printed apart: it
// may build what the search keeps in memory.
//
//   build/bench/server/bench_million_search [samples]
// Aim: under 100 ms at the median for the three-letter text that fills the
// 5,000-row limit.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "connection.h"
#include "dataset.h"
#include "harness.h"
#include "millioncatalogue.h"
#include "ops/registration.h"
#include "proxim.h"
#include "rules/rules.h"
#include "store/sqlconnection.h"

using namespace vlm;
using namespace vlm::server;
using Clock = std::chrono::steady_clock;
using vlm::server::bench::BenchDb;
using vlm::server::bench::benchEngines;
using vlm::server::bench::millionCatalogue;

namespace {

struct Samples {
  std::vector<double> ms;
  int rows = -1;
  double median() const { return at(0.5); }
  double p99() const { return at(0.99); }
  double at(double q) const {
    if (ms.empty()) return 0;
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
  }
};

// Calls `once` (which returns the rows it got) until `most` samples or 15 s.
Samples measure(int most, const std::function<int()>& once) {
  Samples s;
  const auto start = Clock::now();
  while (int(s.ms.size()) < most &&
         (s.ms.size() < 3 || Clock::now() - start < std::chrono::seconds(15))) {
    const auto t0 = Clock::now();
    s.rows = once();
    s.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return s;
}

// A connection of its own for the bare SQL.
QSqlDatabase floorConnection(const BenchDb& e) {
  const auto t = StoreTarget::parse(e.target);
  if (!t) throw std::runtime_error("bad database: " + e.target.toStdString());
  QSqlDatabase d = vlm::server::addConnection(*t, QStringLiteral("floor"));
  if (!d.open()) throw std::runtime_error(d.lastError().text().toStdString());
  return d;
}

// The search's statement with the stock list's columns; `greatest` is the
// engine's two-argument maximum.
QString bareSql(const QString& greatest) {
  return QStringLiteral(
             "SELECT p.state, p.oem1, p.oem2, p.oem3, p.oem4, p.code, p.name, p.id, "
             "p.finish_code, p.producer_code, (p.picture_id IS NOT NULL), p.barcode_no, "
             "p.other_name, p.dp_code, p.oem_no, p.unit, p.make, p.model, p.grp, "
             "p.special_code, p.stock, p.p_code, p.vat, "
             "(SELECT COALESCE(SUM(%1(r.quantity - r.delivered - r.cancelled, 0)), 0) "
             "FROM order_lines r WHERE r.product_id = p.id), "
             "p.on_order, p.list_price, p.list_price, p.campaign_price, p.list_price, p.is_new, "
             "(p.campaign_price > 0) "
             "FROM products p WHERE p.search_key LIKE ? ESCAPE '\\' "
             "OR (? <> '' AND p.compact_key LIKE ? ESCAPE '\\') "
             "ORDER BY p.code, p.id LIMIT ?")
      .arg(greatest);
}

int runBare(QSqlQuery& q, const QString& text, int limit) {
  const QString folded = foldText(text).trimmed(), compact = compactText(text);
  q.bindValue(0, likeContains(folded));
  q.bindValue(1, compact);
  q.bindValue(2, likeContains(compact));
  q.bindValue(3, limit);
  if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
  int rows = 0;
  const int cols = 31;
  while (q.next()) {
    for (int c = 0; c < cols; ++c) (void)q.value(c);
    ++rows;
  }
  q.finish();
  return rows;
}

// The answer's rows read by their numbers: `ids` in the search's order.
int runRows(QSqlDatabase& d, const QString& greatest, const std::vector<int>& ids) {
  if (ids.empty()) return 0;
  QString list;
  for (const int id : ids) list += (list.isEmpty() ? QString() : QStringLiteral(",")) +
                                   QString::number(id);
  QString sql = bareSql(greatest);
  sql = sql.left(sql.indexOf(QStringLiteral(" FROM products p WHERE "))) +
        QStringLiteral(" FROM products p WHERE p.id IN (%1) ORDER BY p.code, p.id").arg(list);
  QSqlQuery q(d);
  q.setForwardOnly(true);
  if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
  int rows = 0;
  while (q.next()) {
    for (int c = 0; c < 31; ++c) (void)q.value(c);
    ++rows;
  }
  return rows;
}

void line(const char* what, const Samples& s, double bareMedian, double rowsMedian) {
  std::printf("  %-12s median %9.1f ms  p99 %9.1f ms  (%2zu samples, %5d rows)", what,
              s.median(), s.p99(), s.ms.size(), s.rows);
  if (bareMedian > 0) std::printf("  / bare SQL %.2f", s.median() / bareMedian);
  if (rowsMedian > 0) std::printf("  / rows %.2f", s.median() / rowsMedian);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int samples = argc > 1 ? std::max(3, atoi(argv[1])) : 25;
  std::printf("machine: %u hardware threads\n", std::thread::hardware_concurrency());
  int failures = 0;
  for (const BenchDb& e : benchEngines()) {
    try {
      auto store = millionCatalogue(e);
      TServerMethods1::Options mo;
      TServerMethods1 methods(*store, mo);
      RpcServer rpc;
      registerOperations(rpc, methods);
      rpc.listen(QStringLiteral("127.0.0.1"), 0);
      const DemoUser dealer = registerWorkstation(*store, QStringLiteral("BENCH-ARAMA"), 3);

      Connection con;
      con.setHostName(QStringLiteral("127.0.0.1"));
      con.setPort(rpc.port());
      con.setReadTimeout(120000);
      con.setCredentials(dealer.identity, dealer.login, dealer.password);
      con.open();
      TServerMethods1Client proxy(&con);
      auto bilgi = test::copy(*proxy.BuyukGetir(dealer.identity));

      QSqlDatabase bare = floorConnection(e);
      QSqlQuery q(bare);
      q.setForwardOnly(true);
      const bool pg = e.target.startsWith(QStringLiteral("postgresql://"));
      const QString greatest = pg ? QStringLiteral("GREATEST") : QStringLiteral("MAX");
      if (!q.prepare(bareSql(greatest)))
        throw std::runtime_error(q.lastError().text().toStdString());
      // An OEM number as a dealer types it off a part: that of the middle product.
      QString oem;
      {
        QSqlQuery o(bare);
        o.exec(QStringLiteral("SELECT oem_no FROM products WHERE id = 500000"));
        if (o.next()) oem = o.value(0).toString();
      }

      std::printf("\n%s, %lld products (%s)\n", qPrintable(e.name),
                  static_cast<long long>(store->productCount()), qPrintable(e.target));
      const auto full = [&](const QString& text) {
        DataSet d;
        d.loadFromPacket(proxy.StokAraGetir(text, test::copy(*bilgi)));
        return d.rowCount();
      };
      {
        const auto t0 = Clock::now();
        full(QStringLiteral("FREN"));
        std::printf("  first search of the run: %.1f ms\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      for (const QString& text :
           {QStringLiteral("FIL"), QStringLiteral("BALATA"), QStringLiteral("ZZQ"), oem}) {
        std::printf(" \"%s\"\n", qPrintable(text));
        const Samples floor = measure(samples, [&] { return runBare(q, text, mo.searchLimit); });
        const Samples server = measure(samples, [&] {
          const test::Olarak olarak(methods, dealer);
          return methods.StokAraGetir(text, bilgi.get())->rowCount();
        });
        const Samples whole = measure(samples, [&] { return full(text); });
        std::vector<int> ids;
        {
          const test::Olarak olarak(methods, dealer);
          const auto found = methods.StokAraGetir(text, bilgi.get());
          const int no = found->fieldIndex(u"STOK_STOKNO");
          for (int r = 0; r < found->rowCount(); ++r) ids.push_back(found->intValue(r, no));
        }
        const Samples rows = measure(samples, [&] { return runRows(bare, greatest, ids); });
        const double rowsFloor = ids.empty() ? 0 : rows.median();
        line("whole path", whole, floor.median(), rowsFloor);
        line("server", server, floor.median(), rowsFloor);
        line("bare SQL", floor, 0, 0);
        if (!ids.empty()) line("rows by no.", rows, 0, 0);
        if (whole.rows != floor.rows) {
          std::printf("  ROWS DIFFER: the search %d, the bare SQL %d\n", whole.rows, floor.rows);
          ++failures;
        }
      }
      con.close();
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(e.name), ex.what());
      ++failures;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
  }
  return failures == 0 ? 0 : 1;
}
