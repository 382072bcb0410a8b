// Server time of the product search on a given database, run by hand:
//
//   search_timing DATABASE [RUNS]      (a file, or a postgresql:// URL)
//
// For each text (a common three-letter one, a six-letter one, one that
// matches nothing, an OEM number with its punctuation) it prints the median
// and the slowest of RUNS calls (default 21, after one to warm up) of
//   - "arama":  the store's search as the operation runs it, rows read into
//               the dataset;
//   - "islem":  that plus what the operation adds before the wire (the
//               account's prices, the packet);
//   - "tarama": the plain statement of the rule, LIKE over every row in code
//               order, read into a dataset the same way: the scan the index
//               replaces.
// The limit is the server's default, 5,000 rows. The database is opened
// (and migrated) like the server does it. Each figure is wall time, then in
// brackets the median of this thread's processor time: on a machine shared
// with other work the wall time waits for the processor, the processor time
// much less so (a PostgreSQL server's own work is in the wall time only).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <ctime>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "datapacket.h"
#include "ops/pricing.h"
#include "store/store.h"

using namespace vlm;
using namespace vlm::server;

namespace {

struct Figures {
  double median, slowest, cpu;
  int rows;
};

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Figures time(int runs, const std::function<int()>& work) {
  int rows = work();  // warm-up
  std::vector<double> ms, cpu;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    const double c = threadCpuMs();
    rows = work();
    cpu.push_back(threadCpuMs() - c);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  return {ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], rows};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "kullanım: search_timing VERITABANI [TEKRAR]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 21;
  QElapsedTimer opening;
  opening.start();
  auto store = openStore(QString::fromLocal8Bit(argv[1]));
  std::printf("açılış %.0f ms, %d ürün, %d tekrar\n", double(opening.elapsed()),
              store->productCount(), runs);
  constexpr int kLimit = 5000;
  const char* texts[] = {"FIL", "BALATA", "ZZQ", "LS86486-B66", "FREN BALATA", "000"};
  for (const char* typed : texts) {
    const QString text = QString::fromUtf8(typed);
    const QString folded = foldText(text).trimmed(), compact = compactText(text);
    const Figures search = time(runs, [&] {
      return store->searchProductSet(folded, compact, kLimit)->rowCount();
    });
    const Figures operation = time(runs, [&] {
      auto ds = store->searchProductSet(folded, compact, kLimit);
      priceProducts(*ds, Rates{10, 5, 0, 0}, 3, false);
      return int(encodeDataPacket(*ds).size() > 0 ? ds->rowCount() : -1);
    });
    const Figures scan = time(std::max(1, runs / 4), [&] {
      return toDataSet(store->searchProducts(folded, compact, kLimit))->rowCount();
    });
    std::printf("%-12s %5d satır  arama %7.1f / %7.1f (%6.1f) ms  işlem %7.1f / %7.1f (%6.1f) ms  "
                "tarama %7.1f / %7.1f (%6.1f) ms\n",
                typed, search.rows, search.median, search.slowest, search.cpu, operation.median,
                operation.slowest, operation.cpu, scan.median, scan.slowest, scan.cpu);
    std::fflush(stdout);
  }
  return 0;
}
