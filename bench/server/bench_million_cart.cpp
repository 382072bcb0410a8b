// Cart traffic of many dealers at once on the million-product catalogue
// (see millioncatalogue.h), on each engine, with one server process and, on
// PostgreSQL, with two server processes on the same database (clients
// spread over them in turn). The servers are this program started again
// with --serve: processes of their own, as vlm-server runs, with the
// operation gate vlm-server has by default (VLM_BENCH_GATE=N: another width, 0: none).
//
// At 1, 8, 32 and 128 connections, each a dealer of his own with ten lines
// in his cart, for S seconds (5) each:
//   - the floor: the empty operation "Bos" on the same connections to the
//     same servers, operations per second;
//   - the cart (headline): what the cart tab makes of a product put into the
//     cart: SepetEkle2, SepetVer2 (the cart loaded into a dataset, as the tab
//     shows it), SepetSecimGuncelle on the new line, then SepetSatirSil to
//     keep the cart at ten lines; operations per second (four per round),
//     their median and 99th percentile, and the throughput's ratio to the
//     floor's.
//
//   build/bench/server/bench_million_cart [seconds]
//   build/bench/server/bench_million_cart --serve TARGET   (a server; prints its port)
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "connection.h"
#include "dataset.h"
#include "harness.h"
#include "millioncatalogue.h"
#include "ops/registration.h"
#include "proxim.h"

using namespace vlm;
using namespace vlm::server;
using vlm::server::bench::BenchDb;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLines = 10;
const int kConnections[] = {1, 8, 32, 128};

// vlm-server's default, twice the cores; VLM_BENCH_GATE gives another (0: none).
int gateWidth() {
  bool given = false;
  const int width = qEnvironmentVariableIntValue("VLM_BENCH_GATE", &given);
  return given ? std::max(0, width) : int(2 * std::max(1u, std::thread::hardware_concurrency()));
}

int serve(const QString& target) {
  auto store = bench::openBenchStore(BenchDb{QString(), target});
  TServerMethods1 methods(*store, TServerMethods1::Options{});
  RpcServer rpc;
  registerOperations(rpc, methods);
  test::registerEmptyOperation(rpc);
  rpc.setMaxConnections(1000);
  rpc.setOperationGate(gateWidth());
  rpc.listen(QStringLiteral("127.0.0.1"), 0);
  std::printf("%d\n", int(rpc.port()));
  std::fflush(stdout);
  return QCoreApplication::exec();
}

struct Servers {
  std::vector<std::unique_ptr<QProcess>> processes;
  std::vector<quint16> ports;
  Servers(const QString& target, int count) {
    for (int i = 0; i < count; ++i) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QCoreApplication::applicationFilePath(), {"--serve", target});
      QByteArray out;
      while (!out.contains('\n') && p->waitForReadyRead(120000)) out += p->readAllStandardOutput();
      const int port = out.trimmed().toInt();
      if (port <= 0) throw std::runtime_error("a server did not start");
      ports.push_back(quint16(port));
      processes.push_back(std::move(p));
    }
  }
  ~Servers() {
    for (auto& p : processes) {
      p->terminate();
      if (!p->waitForFinished(10000)) {
        p->kill();
        p->waitForFinished();
      }
    }
  }
};

// Milliseconds of each operation, and apart by kind (the round's n-th call).
struct Times {
  std::vector<double> all;
  std::array<std::vector<double>, 4> kind;
};

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

struct Result {
  std::vector<double> ms;  // one per operation
  std::array<std::vector<double>, 4> kind;
  double seconds = 0;
  int errors = 0;
  double perSecond() const { return seconds > 0 ? double(ms.size()) / seconds : 0; }
  double at(double q) const { return percentile(ms, q); }
};

std::unique_ptr<Connection> connectTo(quint16 port, const DemoUser& u) {
  auto c = std::make_unique<Connection>();
  c->setHostName(QStringLiteral("127.0.0.1"));
  c->setPort(port);
  c->setReadTimeout(60000);
  c->setCredentials(u.identity, u.login, u.password);
  c->open();
  return c;
}

// `clients` threads, client i as dealer i on server i mod n, each running
// `round` (which returns the operations it made, timing each) for `seconds`.
Result run(const Servers& s, const QList<DemoUser>& dealers, int clients, int seconds,
           const std::function<void(Connection&, TServerMethods1Client&, const DemoUser&, int,
                                    Times&)>& round) {
  Result total;
  std::mutex m;
  std::atomic<bool> stop{false};
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      Times own;
      int errors = 0;
      try {
        const DemoUser& u = dealers[i];
        auto c = connectTo(s.ports[size_t(i) % s.ports.size()], u);
        TServerMethods1Client p(c.get());
        ++ready;
        while (ready < clients) std::this_thread::yield();
        for (int n = 0; !stop; ++n) round(*c, p, u, n, own);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "client %d: %s\n", i, e.what());
        ++errors;
        ++ready;
      }
      std::lock_guard<std::mutex> k(m);
      total.ms.insert(total.ms.end(), own.all.begin(), own.all.end());
      for (size_t k = 0; k < own.kind.size(); ++k)
        total.kind[k].insert(total.kind[k].end(), own.kind[k].begin(), own.kind[k].end());
      total.errors += errors;
    });
  }
  while (ready < clients) std::this_thread::yield();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return total;
}

template <typename F>
void timed(Times& into, int kind, F&& f) {
  const auto t0 = Clock::now();
  f();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  into.all.push_back(ms);
  into.kind[size_t(kind)].push_back(ms);
}

void emptyRound(Connection& c, TServerMethods1Client&, const DemoUser&, int n,
                Times& ms) {
  const Request bos{QStringLiteral("TServerMethods1.Bos"), {Value::int32(n)}};
  timed(ms, 0, [&] { c.execute(bos); });
}

// The product of round n of dealer `u`: spread over the whole catalogue.
int productOf(const DemoUser& u, int n) {
  return 1 + int((quint64(u.userId) * 7919u + quint64(n) * 104729u) % bench::kMillion);
}

void cartRound(Connection&, TServerMethods1Client& p, const DemoUser& u, int n,
               Times& ms) {
  // The login record, fetched once per thread (the client keeps it).
  thread_local std::unique_ptr<TSonucBilgisi> own;
  thread_local int ownUser = -1;
  if (!own || ownUser != u.userId) {
    own = test::copy(*p.BuyukGetir(u.identity));
    ownUser = u.userId;
  }
  int added = 0;
  timed(ms, 0, [&] {
    added = p.SepetEkle2(test::copy(*own), u.accountId, productOf(u, n), {}, {}, 1 + n % 5, 0, 0,
                         0, own->Sirano(), 0, 0, 0, 0);
  });
  if (added != 1) throw std::runtime_error("SepetEkle2 refused");
  DataSet cart;
  timed(ms, 1, [&] { cart.loadFromPacket(p.SepetVer2(u.accountId)); });
  const int col = cart.fieldIndex(u"SIRANO");
  int newest = 0;
  for (int r = 0; r < cart.rowCount(); ++r) newest = std::max(newest, cart.intValue(r, col));
  if (newest == 0 || cart.rowCount() != kLines + 1)
    throw std::runtime_error("the cart holds " + std::to_string(cart.rowCount()) + " lines");
  timed(ms, 2, [&] { p.SepetSecimGuncelle(newest, 1); });
  int removed = 0;
  timed(ms, 3, [&] { removed = p.SepetSatirSil(test::copy(*own), newest, {}); });
  if (removed != 1) throw std::runtime_error("SepetSatirSil refused");
}

void print(const char* what, const Result& r, double floor) {
  std::printf("    %-6s %9.0f op/s  p50 %7.2f ms  p99 %7.2f ms  errors %d", what, r.perSecond(),
              r.at(0.5), r.at(0.99), r.errors);
  if (floor > 0) {
    std::printf("  throughput / floor %.3f\n          p50 by operation:", r.perSecond() / floor);
    const char* const names[] = {"SepetEkle2", "SepetVer2", "SepetSecimGuncelle", "SepetSatirSil"};
    for (size_t k = 0; k < r.kind.size(); ++k)
      std::printf(" %s %.2f ms,", names[k], percentile(r.kind[k], 0.5));
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc > 2 && QByteArray(argv[1]) == "--serve") return serve(QString::fromLocal8Bit(argv[2]));
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  std::printf("machine: %u hardware threads; operation gate of each server %d (0: none)\n",
              std::thread::hardware_concurrency(), gateWidth());
  int failures = 0;
  for (const BenchDb& e : bench::benchEngines()) {
    try {
      // The catalogue, and 128 dealers of their own, each with ten lines.
      QList<DemoUser> dealers;
      {
        auto store = bench::millionCatalogue(e);
        for (int i = 0; i < 128; ++i) {
          dealers << registerWorkstation(*store, QStringLiteral("BENCH-SEPET-%1").arg(i), 3);
          const DemoUser& u = dealers.last();
          store->clearCart(u.accountId);
          for (int l = 0; l < kLines; ++l) {
            const auto product = store->product(productOf(u, -1 - l));
            CartLine line;
            line.accountId = u.accountId;
            line.productId = product->id;
            line.quantity = 1;
            line.price = product->listPrice;
            line.vat = product->vat;
            store->addCartLine(line, u.userId, 0);
          }
        }
      }
      const bool pg = e.target.startsWith(QStringLiteral("postgresql://"));
      for (const int processes : pg ? std::vector<int>{1, 2} : std::vector<int>{1}) {
        std::printf("\n%s, %d server process%s\n", qPrintable(e.name), processes,
                    processes > 1 ? "es" : "");
        const Servers servers(e.target, processes);
        for (const int clients : kConnections) {
          std::printf("  %d connection%s\n", clients, clients > 1 ? "s" : "");
          const Result floor = run(servers, dealers, clients, seconds, emptyRound);
          const Result cart = run(servers, dealers, clients, seconds, cartRound);
          print("floor", floor, 0);
          print("cart", cart, floor.perSecond());
          failures += floor.errors + cart.errors;
        }
      }
    } catch (const std::exception& ex) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(e.name), ex.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
