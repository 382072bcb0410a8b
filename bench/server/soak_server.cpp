// A soak of the reference server, not run by CI: N clients (200 by default)
// on loopback for S seconds (60) mixing searches, cart lines, marks and
// orders on the 20,000-product demo catalogue. It prints the throughput, the
// median and 99th-percentile latency of each kind of call, the process's
// peak resident memory (server and clients share the process), and checks
// that nothing was lost: every order the server acknowledged is stored,
// once.
//
//   build/bench/server/soak_server [clients] [seconds]
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "harness.h"

using namespace vlm;
using namespace vlm::server;
using Clock = std::chrono::steady_clock;

namespace {

// Returns the process's peak resident set from the VmHWM line of /proc/self/status, in kB, or -1
// when the file cannot be opened or has no such line; mid(6) drops the "VmHWM:" label, so "VmHWM:
// 81234 kB" gives 81234.
long tepeBellekKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// Each client thread fills its own Olcum without locking and merges it into the shared total under
// the mutex once it stops; hata counts failed calls and failed first connections.
struct Olcum {
  std::map<std::string, std::vector<double>> sure;  // ms by kind
  int hata = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A client count or duration that atoi cannot read becomes 0 and is raised to 1.
  const int istemci = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
  const int saniye = argc > 2 ? std::max(1, atoi(argv[2])) : 60;

  std::fprintf(stderr, "demo catalogue…\n");
  server::test::ServerHarness h(true, DemoOptions::demo());
  // Set before any client connects, so that every client fits with ten connections to spare.
  h.rpc.setMaxConnections(istemci + 10);
  std::vector<std::unique_ptr<TSonucBilgisi>> bayiler;
  {
    // Logs in every dealer (customer type 3) on one connection; the client threads share these
    // sessions.
    auto c = h.connect();
    for (const DemoUser& u : h.users)
      if (u.customerType == 3) bayiler.push_back(h.login(*c, u));
  }
  // The orders each dealer account already has, so the final check compares only the orders added
  // during the run.
  std::map<int, int> siparisOnce;
  for (const auto& b : bayiler)
    siparisOnce[b->CARINO()] = h.yonetici()->OncekiSiparisler(b->CARINO())->rowCount();
  // Every order uses the first delivery type, the first cargo and the first firm of that cargo.
  int teslim = 0, kargo = 0, firma = 0;
  {
    auto t = h.yonetici()->TeslimVer();
    teslim = t->intValue(0, t->fieldIndex(u"ID"));
    auto k = h.yonetici()->KargoVer();
    kargo = k->intValue(0, k->fieldIndex(u"ID"));
    auto f = h.yonetici()->KargolarVer(kargo);
    firma = f->intValue(0, f->fieldIndex(u"SIRANO"));
  }
  const QStringList kelimeler = {"FRE", "FIL", "AMO", "MOT", "DIS", "YAG", "KAY", "BUJ",
                                 "RAD", "POM", "SEN", "KOL", "AYN", "FAR", "CAM", "KAP"};

  std::atomic<bool> dur{false};
  std::mutex m;
  Olcum toplam;
  std::map<int, int> onaylanan;  // acknowledged orders by account
  std::vector<std::thread> isler;
  const auto bas = Clock::now();
  for (int i = 0; i < istemci; ++i) {
    isler.emplace_back([&, i] {
      Olcum o;
      std::map<int, int> onay;
      // Seeding with i + 1 gives each client its own sequence, the same from run to run.
      std::mt19937 zar(i + 1);
      // Clients share the dealers in turn: with 3 dealers, client 5 uses dealer 2.
      const TSonucBilgisi& b = *bayiler[size_t(i) % bayiler.size()];
      const int hesap = b.CARINO();
      std::unique_ptr<Connection> c;
      try {
        c = h.connect(b);
      } catch (const std::exception&) {
        std::lock_guard<std::mutex> k(m);
        ++toplam.hata;
        return;
      }
      auto vekil = std::make_unique<TServerMethods1Client>(c.get());
      // No product is known until a search has found one, so while urun is 0 every call is a
      // search.
      int urun = 0;
      while (!dur) {
        TServerMethods1Client& p = *vekil;
        // From 0 to 99: below 55 a search, 55 to 79 a cart line, 80 to 94 the cart, 95 and up an
        // order.
        const int secim = int(zar() % 100);
        const auto t0 = Clock::now();
        std::string tur;
        try {
          if (secim < 55 || urun == 0) {
            tur = "StokAraGetir";
            DataSet d;
            d.loadFromPacket(p.StokAraGetir(kelimeler[int(zar() % kelimeler.size())],
                                            server::test::copy(b)));
            if (d.rowCount() > 0)
              urun = d.intValue(int(zar() % d.rowCount()), d.fieldIndex(u"STOK_STOKNO"));
          } else if (secim < 80) {
            tur = "SepetEkle2";
            // Adds 1 to 5 of the last product found.
            p.SepetEkle2(server::test::copy(b), hesap, urun, "x", "y", 1 + zar() % 5, 20, 0, 0,
                         b.Sirano(), 0, 0, 0, 0);
          } else if (secim < 95) {
            tur = "SepetVer2";
            DataSet d;
            d.loadFromPacket(p.SepetVer2(hesap));
          } else {
            // The account's lines marked, then the order of the marked lines.
            tur = "SiparisKaydet";
            DataSet d;
            d.loadFromPacket(p.SepetVer2(hesap));
            for (int r = 0; r < d.rowCount(); ++r) {
              const auto m0 = Clock::now();
              p.SepetSecimGuncelle(d.intValue(r, d.fieldIndex(u"SIRANO")), 1);
              o.sure["SepetSecimGuncelle"].push_back(
                  std::chrono::duration<double, std::milli>(Clock::now() - m0).count());
            }
            const auto s0 = Clock::now();
            // Only the order call is timed under SiparisKaydet; the marks are timed on their own
            // above.
            const bool kaydedildi = p.SiparisKaydet(server::test::copy(b), hesap, teslim, kargo,
                                QStringLiteral("soak"), b.Sirano(), firma);
            if (kaydedildi) ++onay[hesap];
            o.sure[tur].push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
            // Skips the shared timing below, which would otherwise add the cart read and the marks
            // to the order's time.
            continue;
          }
        } catch (const std::exception&) {
          // As the program does: the failed call is counted and the next
          // one goes on a new connection.
          ++o.hata;
          // A failed call's time is kept under its kind with " (failed)" so that it does not skew
          // the kind's own figures.
          o.sure[tur + " (failed)"].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          // When the new connection also fails, the old one is kept and the next failed call tries
          // again.
          try {
            c = h.connect(b);
          } catch (const std::exception&) {
          }
          vekil = std::make_unique<TServerMethods1Client>(c.get());
          continue;
        }
        o.sure[tur].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      // Merged once, after the stop flag ends the loop.
      std::lock_guard<std::mutex> k(m);
      for (auto& [tur, v] : o.sure) toplam.sure[tur].insert(toplam.sure[tur].end(), v.begin(), v.end());
      toplam.hata += o.hata;
      for (auto [h2, n] : onay) onaylanan[h2] += n;
    });
  }
  // The threads finish the call they are in before they see the flag, so the elapsed time is
  // measured after the joins rather than taken as saniye.
  std::this_thread::sleep_for(std::chrono::seconds(saniye));
  dur = true;
  for (auto& t : isler) t.join();
  const double gecen = std::chrono::duration<double>(Clock::now() - bas).count();

  std::vector<double> hepsi;
  std::printf("%d clients, %.1f s\n%-16s %9s %9s %9s %9s\n", istemci, gecen, "call", "count",
              "per s", "p50 ms", "p99 ms");
  // Sorts in place and picks index q·n, clamped to the last sample: of 200 samples, q = 0.99 gives
  // index 198.
  const auto yuzdelik = [](std::vector<double>& v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
  };
  for (auto& [tur, v] : toplam.sure) {
    // The "all" line includes the failed calls' times.
    hepsi.insert(hepsi.end(), v.begin(), v.end());
    std::printf("%-16s %9zu %9.0f %9.1f %9.1f\n", tur.c_str(), v.size(), double(v.size()) / gecen,
                yuzdelik(v, 0.5), yuzdelik(v, 0.99));
  }
  std::printf("%-16s %9zu %9.0f %9.1f %9.1f\n", "all", hepsi.size(), double(hepsi.size()) / gecen,
              yuzdelik(hepsi, 0.5), yuzdelik(hepsi, 0.99));
  // A -1 from tepeBellekKb prints as 0 MB.
  std::printf("errors: %d\npeak resident memory: %ld MB\n", toplam.hata, tepeBellekKb() / 1024);

  // Every acknowledged order is stored, once.
  int eksik = 0, toplamOnay = 0;
  for (const auto& [hesap, once] : siparisOnce) {
    const int simdi = h.yonetici()->OncekiSiparisler(hesap)->rowCount();
    toplamOnay += onaylanan[hesap];
    // An account disagrees when the orders stored differ either way from those acknowledged; any
    // such account makes the exit status 1.
    if (simdi - once != onaylanan[hesap]) {
      ++eksik;
      std::printf("account %d: %d orders acknowledged, %d stored\n", hesap, onaylanan[hesap],
                  simdi - once);
    }
  }
  std::printf("orders acknowledged: %d, accounts that disagree: %d\n", toplamOnay, eksik);
  return eksik == 0 ? 0 : 1;
}
