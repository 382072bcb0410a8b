// Data packets of 100,000 rows with the stock list's columns: encoding,
// decoding, a StokAraGetir round trip over loopback, and, as the floor of
// the same run, the raw transfer of the same number of bytes over a
// loopback socket. Prints rows per second, the round trip's ratio to the raw
// transfer and the dataset's memory against the packet's size.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <atomic>
#include <cstdio>
#include <thread>

#include "connection.h"
#include "datapacket.h"
#include "dataset.h"
#include "netsocket.h"
#include "proxim.h"
#include "rpcserver.h"
#include "stokaramasonucu.h"

using namespace vlm;

namespace {

// The table's row count; the stock table, every rows/s counter and the summary's decoding rate all
// scale with it.
constexpr int kRows = 100000;

// The fields of the reference server's StokAraGetir result, plain values
// of their types.
DataSet stockTable(int rows) {
  // Starts from the empty result's columns, and reserves every row at once so the 100,000 appends
  // do not regrow the storage.
  DataSet ds = test::StokAramaSonucu();
  ds.reserve(rows);
  const QString marka[] = {"BOSCH", "MANN", "SACHS", "VALEO", "FEBI"};
  const QString model[] = {"FIAT DOBLO 1.3", "RENAULT CLIO IV", "FORD FOCUS 1.6 TDCI",
                           "VW PASSAT B8", "TOYOTA COROLLA"};
  // Each row is appended before its cells are set. Each cell is filled by its field's type, with a
  // few columns picked out by name.
  for (int r = 0; r < rows; ++r) {
    ds.appendRow();
    for (int c = 0; c < ds.fieldCount(); ++c) {
      const Field* f = ds.field(c);
      const QString n = f->fieldName();
      switch (f->dataType()) {
        case FieldType::Integer:
        case FieldType::LargeInt:
          // STOK_STOKNO is unique per row: row 5 gets 100005. Every other integer column cycles
          // through 0 to 5.
          ds.setInteger(r, c, n == "STOK_STOKNO" ? 100000 + r : r % 6);
          break;
        case FieldType::Float:
        case FieldType::Currency:
        // Row 1000, column 2: 1000 % 997 = 3, and 3 * 1.37 + 2 * 0.18 = 4.47.
        case FieldType::Bcd: ds.setFloat(r, c, (r % 997) * 1.37 + c * 0.18); break;
        case FieldType::Date:
        case FieldType::DateTime:
          // Dates cycle through 365 consecutive days, each at the start of its day.
          ds.setValue(r, c, QDate(2024, 1, 1).addDays(r % 365).startOfDay());
          break;
        case FieldType::Boolean: ds.setValue(r, c, r % 2 == 0); break;
        case FieldType::Bytes: ds.setValue(r, c, QByteArray::number(r)); break;
        case FieldType::String:
        case FieldType::Memo:
          // The name tests run in order. An OEM column in a row divisible by 3 falls through to
          // the last branch and gets a text like the others.
          if (n == "ADI")
            ds.setString(r, c, QString::fromUtf8("FREN BALATASI ÖN TAKIM %1").arg(r));
          else if (n == "MARKA")
            ds.setString(r, c, marka[r % 5]);
          else if (n == "MODEL")
            ds.setString(r, c, model[r % 5]);
          else if (n.startsWith("OEM") && r % 3)
            ds.setString(r, c, QString());
          else if (n == "INDIRIMYAZI")
            ds.setString(r, c, QStringLiteral("%10+%5+%3"));
          else
            ds.setString(r, c, QStringLiteral("%1-%2").arg(n.left(3)).arg(r * 7 % 100003));
      }
    }
  }
  return ds;
}

const DataSet& table() {
  // Built once, on first use, and shared by every benchmark and the summary. packet() encodes this
  // same table, so encoding happens once as well.
  static DataSet ds = stockTable(kRows);
  return ds;
}
const QByteArray& packet() {
  static QByteArray p = encodeDataPacket(table());
  return p;
}

// The mean seconds per iteration of the benchmarks the summary compares.
std::atomic<double> g_decode{0}, g_roundTrip{0}, g_roundTripLoad{0}, g_raw{0};

// Turns the accumulated seconds into a mean per iteration; for example, 0.5 s over 10 iterations
// gives 0.05.
void record(benchmark::State& state, std::atomic<double>& into, double seconds) {
  into = seconds / double(state.iterations());
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_EncodePacket(benchmark::State& state) {
  const DataSet& ds = table();
  for (auto _ : state) benchmark::DoNotOptimize(encodeDataPacket(ds));
  state.counters["rows/s"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  // Counts the encoded packet's size per iteration, so the reported rate is in packet bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * packet().size());
}

void BM_DecodePacket(benchmark::State& state) {
  const QByteArray& p = packet();
  double total = 0;
  for (auto _ : state) {
    const double t0 = now();
    DataSet ds;
    ds.loadFromPacket(p);
    // Only the load is timed. The dataset is destroyed after the sum is taken, so g_decode leaves
    // the teardown out.
    total += now() - t0;
    benchmark::DoNotOptimize(ds.rowCount());
  }
  record(state, g_decode, total);
  state.counters["rows/s"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(int64_t(state.iterations()) * p.size());
}

// StokAraGetir over loopback; the server answers with the ready packet, so
// that the measure is the protocol's, not the building of the table.
struct Loopback {
  RpcServer server;
  std::unique_ptr<Connection> conn;
  Loopback() {
    // The handler ignores the call's arguments and answers with the shared packet.
    server.registerOperation("StokAraGetir", [](Call& c) { c.setPacket(packet()); });
    server.listen();
    conn = std::make_unique<Connection>();
    conn->setHostName("127.0.0.1");
    conn->setPort(server.port());
    // The connection is opened here, so the timed loop holds calls only.
    conn->open();
  }
};

void BM_RoundTripStokAraGetir(benchmark::State& state) {
  // Encodes the packet before the server exists, so the first call does not pay for the encoding.
  packet();
  Loopback lb;
  TServerMethods1Client p(lb.conn.get());
  // Registered with the arguments 0 and 1. With 1, each answer is also loaded into a dataset, and
  // the mean goes to its own global.
  const bool load = state.range(0) != 0;
  double total = 0;
  for (auto _ : state) {
    const double t0 = now();
    // The handler ignores the search word.
    const QByteArray got = p.StokAraGetir("FREN", std::make_unique<TSonucBilgisi>());
    if (load) {
      DataSet ds;
      ds.loadFromPacket(got);
      benchmark::DoNotOptimize(ds.rowCount());
    }
    total += now() - t0;
    benchmark::DoNotOptimize(got.size());
  }
  record(state, load ? g_roundTripLoad : g_roundTrip, total);
  state.counters["rows/s"] =
      benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(int64_t(state.iterations()) * packet().size());
}

// The floor: a one-byte request, then the packet's number of bytes back,
// over a loopback socket.
void BM_RawTransfer(benchmark::State& state) {
  // A buffer the size of the packet; only its length matters.
  const QByteArray bytes(packet().size(), '\x42');
  NetListener l;
  l.listen("127.0.0.1", 0);
  std::atomic<bool> stop{false};
  std::thread server([&] {
    NetSocket s = l.accept(5000);
    char req;
    try {
      while (!stop) {
        // Each one-byte request draws one whole buffer. After the client shuts down, the loop ends
        // either through the stop flag or through an exception that the catch swallows.
        s.recvExact(&req, 1, -1);
        s.sendAll(bytes.constData(), bytes.size(), 10000);
      }
    } catch (...) {
    }
  });
  NetSocket c = NetSocket::connectTo("127.0.0.1", l.port(), 5000);
  QByteArray in(bytes.size(), Qt::Uninitialized);
  double total = 0;
  for (auto _ : state) {
    const double t0 = now();
    c.sendAll("?", 1, 10000);
    c.recvExact(in.data(), in.size(), 10000);
    total += now() - t0;
  }
  // stop is set before shutdown, and join returns before the mean is recorded.
  stop = true;
  c.shutdown();
  server.join();
  record(state, g_raw, total);
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

}  // namespace

// The socket benchmarks use wall time, since part of their work runs on other threads.
BENCHMARK(BM_RawTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodePacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripStokAraGetir)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // The Qt application object exists before any benchmark runs.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const double packetMb = packet().size() / 1e6;
  DataSet loaded;
  // The packet is decoded once more, outside the benchmarks, only to measure the dataset's memory.
  loaded.loadFromPacket(packet());
  std::printf("\nSummary (%d rows, %d columns, packet %.1f MB)\n", kRows, table().fieldCount(),
              packetMb);
  if (g_decode > 0)
    std::printf("  decoding:                 %.2f million rows/s (aim: at least 1)\n",
                kRows / g_decode / 1e6);
  if (g_raw > 0 && g_roundTrip > 0)
    std::printf("  round trip / raw transfer: %.2f (aim: at most 3)\n", g_roundTrip / g_raw);
  if (g_raw > 0 && g_roundTripLoad > 0)
    std::printf("  round trip with the load into a dataset / raw transfer: %.2f\n",
                g_roundTripLoad / g_raw);
  // A dataset using 30 MB for a 15 MB packet prints 2.00.
  std::printf("  dataset memory / packet size: %.2f (aim: at most 2)\n",
              double(loaded.memoryUse()) / double(packet().size()));
  return 0;
}
