// The whole path a user waits for when a search returns 100,000 stock rows:
// the server's query, pricing and encoding, the transfer over loopback, the
// client's decoding and the load into the dataset. Each step is measured on
// its own, and the whole path beside the floor of the same run: the raw
// transfer of the same number of bytes over a loopback socket.
//
// The catalogue: the demo generator with 100,000 products; the search "0"
// matches every product code, and the server's row limit is raised to match.
//
// Summary: full path / raw transfer (aim at most 3), encoding and decoding
// in rows per second (aim: encoding at least as fast as decoding).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "connection.h"
#include "content/demo.h"
#include "datapacket.h"
#include "dataset.h"
#include "netsocket.h"
#include "harness.h"
#include "ops/registration.h"
#include "proxim.h"

using namespace vlm;
using namespace vlm::server;

namespace {

constexpr int kProducts = 100000;
const QString kText = QStringLiteral("0");

struct Catalogue {
  QTemporaryDir dir;
  std::unique_ptr<Store> store;
  QList<DemoUser> users;
  std::unique_ptr<TServerMethods1> methods;
  RpcServer rpc;
  std::unique_ptr<TSonucBilgisi> dealer;
  DemoUser dealerUser;
  QByteArray packet;  // the server's answer, for the raw transfer's size

  Catalogue() {
    std::fprintf(stderr, "catalogue of %d products…\n", kProducts);
    store = openSqliteStore(dir.filePath(QStringLiteral("bench.db")));
    DemoOptions o = DemoOptions::demo();
    o.products = kProducts;
    users = generateDemo(*store, o);
    TServerMethods1::Options mo;
    mo.searchLimit = kProducts;
    methods = std::make_unique<TServerMethods1>(*store, mo);
    registerOperations(rpc, *methods);
    rpc.listen(QStringLiteral("127.0.0.1"), 0);
    for (const DemoUser& u : users)
      if (u.customerType == 3) {
        dealerUser = u;
        break;
      }
    const test::Olarak olarak(*methods, dealerUser);
    dealer = methods->BuyukGetir(dealerUser.identity);
    packet = encodeDataPacket(*methods->StokAraGetir(kText, dealer.get()));
  }
  std::unique_ptr<TSonucBilgisi> copy() const {
    auto c = std::make_unique<TSonucBilgisi>();
    c->Kopyala(*dealer);
    return c;
  }
  std::unique_ptr<Connection> connect() const {
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(rpc.port());
    c->setReadTimeout(60000);
    c->setCredentials(dealerUser.identity, dealerUser.login, dealerUser.password);
    c->open();
    return c;
  }
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Mean seconds per iteration, for the summary.
std::atomic<double> g_raw{0}, g_full{0}, g_encode{0}, g_decode{0};
qint64 g_rows = 0;

void rowsPerSecond(benchmark::State& state, qint64 rows) {
  state.counters["rows/s"] =
      benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The floor: a one-byte request, then the packet's number of bytes back.
void RawTransfer(benchmark::State& state) {
  const QByteArray bytes(catalogue().packet.size(), '\x42');
  NetListener l;
  l.listen(QStringLiteral("127.0.0.1"), 0);
  std::atomic<bool> stop{false};
  std::thread server([&] {
    NetSocket s = l.accept(5000);
    char req;
    try {
      while (!stop) {
        s.recvExact(&req, 1, -1);
        s.sendAll(bytes.constData(), bytes.size(), 10000);
      }
    } catch (...) {
    }
  });
  NetSocket c = NetSocket::connectTo(QStringLiteral("127.0.0.1"), l.port(), 5000);
  QByteArray in(bytes.size(), Qt::Uninitialized);
  const double t0 = now();
  for (auto _ : state) {
    c.sendAll("?", 1, 10000);
    c.recvExact(in.data(), in.size(), 10000);
  }
  g_raw = (now() - t0) / double(state.iterations());
  stop = true;
  c.shutdown();
  server.join();
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The server's query alone, into the dataset the operation prices.
void ServerQuery(benchmark::State& state) {
  Catalogue& k = catalogue();
  qint64 rows = 0;
  for (auto _ : state) rows = k.store->searchProductSet(kText, kText, kProducts)->rowCount();
  rowsPerSecond(state, rows);
}

// Query and pricing into the dataset the operation answers with.
void ServerOperation(benchmark::State& state) {
  Catalogue& k = catalogue();
  qint64 rows = 0;
  const test::Olarak olarak(*k.methods, k.dealerUser);
  for (auto _ : state) rows = k.methods->StokAraGetir(kText, k.dealer.get())->rowCount();
  rowsPerSecond(state, rows);
}

void Encode(benchmark::State& state) {
  Catalogue& k = catalogue();
  const test::Olarak olarak(*k.methods, k.dealerUser);
  const auto ds = k.methods->StokAraGetir(kText, k.dealer.get());
  const double t0 = now();
  for (auto _ : state) benchmark::DoNotOptimize(encodeDataPacket(*ds));
  g_encode = (now() - t0) / double(state.iterations());
  rowsPerSecond(state, ds->rowCount());
}

void DecodeAndLoad(benchmark::State& state) {
  Catalogue& k = catalogue();
  const double t0 = now();
  qint64 rows = 0;
  for (auto _ : state) {
    DataSet ds;
    ds.loadFromPacket(k.packet);
    rows = ds.rowCount();
  }
  g_decode = (now() - t0) / double(state.iterations());
  rowsPerSecond(state, rows);
}

// What the user waits for: the call over loopback and the load.
void FullPath(benchmark::State& state) {
  Catalogue& k = catalogue();
  auto c = k.connect();
  TServerMethods1Client p(c.get());
  qint64 rows = 0;
  const double t0 = now();
  for (auto _ : state) {
    DataSet ds;
    ds.loadFromPacket(p.StokAraGetir(kText, k.copy()));
    rows = ds.rowCount();
  }
  g_full = (now() - t0) / double(state.iterations());
  g_rows = rows;
  rowsPerSecond(state, rows);
}

BENCHMARK(RawTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ServerQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ServerOperation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Encode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FullPath)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  catalogue();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nSummary (%lld rows, packet %.1f MB)\n", static_cast<long long>(g_rows),
              catalogue().packet.size() / 1e6);
  if (g_raw > 0 && g_full > 0)
    std::printf("  full path (query, pricing, encoding, transfer, decoding, load) / raw transfer: "
                "%.2f (aim: at most 3; %.1f ms / %.1f ms)\n",
                g_full / g_raw, g_full * 1e3, g_raw * 1e3);
  if (g_encode > 0 && g_decode > 0)
    std::printf("  encoding %.2f million rows/s, decoding with the load %.2f million rows/s: "
                "ratio %.2f (aim: at least 1)\n",
                kProducts / g_encode / 1e6, kProducts / g_decode / 1e6, g_decode / g_encode);
  return 0;
}
