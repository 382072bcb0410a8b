// Searches under a crowd: N clients (50 by default) on loopback, each on its
// own connection, search three-letter words on the 20,000-product demo
// catalogue for S seconds (10) and load every answer into a dataset, as the
// stock list does. Printed: throughput, median and 99th percentile of the
// crowd, and as the floor of the same run the same searches made by one
// client alone; the ratios are the crowd's latency to the floor's. The CPU
// time per search (server and clients, the whole process) tells what the
// machine's other load leaves out of the figures.
//
//   build/bench/server/bench_crowd [clients] [seconds] [gate width]
// Aims: 50 clients, 99th percentile under 500 ms and median under 150 ms.
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "harness.h"

using namespace vlm;
using namespace vlm::server;
using Clock = std::chrono::steady_clock;

namespace {

const QStringList kWords = {"FRE", "FIL", "AMO", "MOT", "DIS", "YAG", "KAY", "BUJ",
                            "RAD", "POM", "SEN", "KOL", "AYN", "FAR", "CAM", "KAP"};

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Result {
  std::vector<double> ms;
  double seconds = 0;
  double cpuSeconds = 0;  // of the whole process: server and clients
  qint64 rows = 0;
  int errors = 0;
};

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

Result run(const server::test::ServerHarness& h,
           const std::vector<std::unique_ptr<TSonucBilgisi>>& dealers, int clients, int seconds) {
  Result total;
  std::mutex m;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  const double cpu0 = processCpuSeconds();
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      Result own;
      const TSonucBilgisi& b = *dealers[size_t(i) % dealers.size()];
      try {
        auto c = h.connect(b);
        TServerMethods1Client p(c.get());
        for (int n = i; !stop; ++n) {
          const auto t0 = Clock::now();
          DataSet d;
          d.loadFromPacket(p.StokAraGetir(kWords[n % kWords.size()], server::test::copy(b)));
          own.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          own.rows += d.rowCount();
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "client %d: %s\n", i, e.what());
        ++own.errors;
      }
      std::lock_guard<std::mutex> k(m);
      total.ms.insert(total.ms.end(), own.ms.begin(), own.ms.end());
      total.rows += own.rows;
      total.errors += own.errors;
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (auto& t : threads) t.join();
  total.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  total.cpuSeconds = processCpuSeconds() - cpu0;
  return total;
}

void print(const char* what, const Result& r) {
  std::printf("%-22s %7zu searches %8.1f/s %9.0f rows/s  p50 %8.1f ms  p99 %8.1f ms  "
              "CPU %5.2f ms/search (%.0f%% of the machine)  errors %d\n",
              what, r.ms.size(), double(r.ms.size()) / r.seconds, double(r.rows) / r.seconds,
              percentile(r.ms, 0.5), percentile(r.ms, 0.99),
              r.ms.empty() ? 0 : r.cpuSeconds * 1e3 / double(r.ms.size()),
              100 * r.cpuSeconds / r.seconds / std::thread::hardware_concurrency(), r.errors);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int clients = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
  const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;

  std::fprintf(stderr, "demo catalogue…\n");
  server::test::ServerHarness h(true, DemoOptions::demo());
  h.rpc.setMaxConnections(clients + 10);
  // As vlm-server runs: operations through a gate twice as wide as the
  // machine has cores (a third argument gives another width; 0: no gate).
  const int width = argc > 3 ? std::max(0, atoi(argv[3]))
                             : int(2 * std::max(1u, std::thread::hardware_concurrency()));
  h.rpc.setOperationGate(width);
  std::vector<std::unique_ptr<TSonucBilgisi>> dealers;
  {
    auto c = h.connect();
    for (const DemoUser& u : h.users)
      if (u.customerType == 3) dealers.push_back(h.login(*c, u));
  }

  const Result alone = run(h, dealers, 1, std::max(2, seconds / 3));
  const Result crowd = run(h, dealers, clients, seconds);
  std::printf("machine: %u hardware threads; operations through a gate of width %d\n",
              std::thread::hardware_concurrency(), width);
  print("floor: 1 client", alone);
  char label[32];
  std::snprintf(label, sizeof label, "%d clients", clients);
  print(label, crowd);
  const double p50 = percentile(alone.ms, 0.5);
  std::printf("\nSummary: %d clients p50 %.1f ms (aim < 150), p99 %.1f ms (aim < 500), %.1f "
              "searches/s; p50 / one client's p50: %.2f; throughput / one client's: %.2f\n",
              clients, percentile(crowd.ms, 0.5), percentile(crowd.ms, 0.99),
              double(crowd.ms.size()) / crowd.seconds, p50 > 0 ? percentile(crowd.ms, 0.5) / p50 : 0,
              alone.ms.empty() ? 0
                               : (double(crowd.ms.size()) / crowd.seconds) /
                                     (double(alone.ms.size()) / alone.seconds));
  return crowd.errors == 0 ? 0 : 1;
}
