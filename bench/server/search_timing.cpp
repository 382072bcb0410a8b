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
// (and migrated) like the server does it.
#include <QCoreApplication>
#include <QElapsedTimer>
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
  double median, slowest;
  int rows;
};

Figures time(int runs, const std::function<int()>& work) {
  int rows = work();  // warm-up
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    rows = work();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back(), rows};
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
    std::printf("%-12s %5d satır  arama %8.1f / %8.1f ms  işlem %8.1f / %8.1f ms  "
                "tarama %8.1f / %8.1f ms\n",
                typed, search.rows, search.median, search.slowest, operation.median,
                operation.slowest, scan.median, scan.slowest);
    std::fflush(stdout);
  }
  return 0;
}
