// How long the user-interface thread stays away from its event loop while
// a list loads: the longest gap between two event-loop iterations (a timer
// of interval 0 counts them) during a search of 100,000 rows on the stock
// list and during a reload of a 1,000-line cart, each until the grid is
// painted. The floor: the longest gap of the same loop left idle for the
// same time in the same run. Aim: no gap above 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "bul.h"
#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "harness.h"
#include "oturum.h"
#include "proxim.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
#include "tform1.h"

using namespace vlm;
using namespace vlm::server;

namespace {

constexpr int kStokSatiri = 100000;
constexpr int kSepetSatiri = 1000;

QByteArray g_stok, g_sepet;

// A packet of `rows` rows made of `source`'s rows again and again, the
// column `key` numbered anew so that every row is its own.
QByteArray repeated(const DataSet& source, int rows, const char16_t* key) {
  DataSet d;
  for (int c = 0; c < source.fieldCount(); ++c)
    d.addField(source.field(c)->fieldName(), source.field(c)->dataType());
  d.reserve(rows);
  const int no = source.fieldIndex(key);
  for (int i = 0; i < rows; ++i) {
    const int r = i % source.rowCount();
    const int y = d.appendRow();
    for (int c = 0; c < source.fieldCount(); ++c) d.setValue(y, c, source.value(r, c));
    d.setInteger(y, no, 1000000 + i);
  }
  return d.toPacket();
}

// The longest gap between two iterations of the event loop while `work`
// runs; `done` tells when it has finished.
struct GapMeter {
  QTimer timer;
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  GapMeter() {
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
  }
  void start() {
    longest = 0;
    clock.start();
    last = 0;
    timer.start();
  }
  double stopMs() {
    timer.stop();
    return double(longest) / 1e6;
  }
};

struct Bench : server::test::ServerHarness {
  Oturum oturum;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<StokListesi> stok;
  std::unique_ptr<SepetSekmesi> sepet;
  Sayfa baska;

  Bench()
      : ServerHarness(true, DemoOptions::fixture(), [](RpcServer& rpc) {
          rpc.registerOperation(QStringLiteral("StokAraGetir"),
                                [](Call& c) { c.setPacket(g_stok); });
          rpc.registerOperation(QStringLiteral("SepetVer2"), [](Call& c) { c.setPacket(g_sepet); });
        }) {
    auto c = connect();
    const auto bayi = login(*c, user(3));
    const server::test::Olarak olarak(*methods, *bayi);  // the methods called straight, as the dealer
    g_stok = repeated(*methods->StokAraGetir(QStringLiteral("FIL"), bayi.get()), kStokSatiri,
                      u"STOK_STOKNO");
    // The account's cart with a line at least, repeated to 1,000 lines.
    const auto urunler = methods->StokAraGetir(QStringLiteral("FIL"), bayi.get());
    methods->SepetEkle2(bayi.get(), bayi->CARINO(),
                        urunler->intValue(0, urunler->fieldIndex(u"STOK_STOKNO")), "", "", 1, 20,
                        0, 0, 0, 0, 0, 0, 0);
    g_sepet = repeated(*methods->SepetVer2(bayi->CARINO()), kSepetSatiri, u"SIRANO");
    oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    oturum.bagc().setPort(rpc.port());
    oturum.sbilgi().Kopyala(*bayi);
    server::test::kimlikVer(oturum.bagc(), *bayi);
    form = std::make_unique<TForm1>(oturum);
    form->sayfaEkle(&baska, {QStringLiteral("baska"), QStringLiteral("Başka"), 0, {}});
    stok = std::make_unique<StokListesi>(*form, oturum);
    sepet = std::make_unique<SepetSekmesi>(*form, oturum);
    form->resize(1366, 740);
    form->show();
    QCoreApplication::processEvents();
  }
  ~Bench() {
    sepet.reset();
    stok.reset();
  }
};

std::unique_ptr<Bench> theBench;
double g_idle = 0, g_search = 0, g_cart = 0;

void pumpUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The floor: the loop idle for about as long as a search takes.
void BosDongu(benchmark::State& state) {
  GapMeter m;
  double longest = 0;
  for (auto _ : state) {
    m.start();
    QElapsedTimer t;
    t.start();
    pumpUntil([&] { return t.elapsed() >= 200; });
    longest = std::max(longest, m.stopMs());
  }
  g_idle = longest;
  state.counters["longest_gap_ms"] = longest;
}

void Arama100000Satir(benchmark::State& state) {
  Bench& b = *theBench;
  auto* kutu = vlm::test::bul<QLineEdit>(b.form.get(), "araedit");
  Grid* grid = b.form->findChild<Grid*>(QStringLiteral("cxGrid1"));
  GapMeter m;
  double longest = 0;
  for (auto _ : state) {
    b.form->sayfayiAc(b.stok->sayfa());
    kutu->setText(QStringLiteral("FIL"));
    m.start();
    b.stok->Ara();
    pumpUntil([&] { return !b.stok->aramaSuruyor(); });
    grid->view()->viewport()->repaint();
    QCoreApplication::processEvents();
    longest = std::max(longest, m.stopMs());
  }
  if (b.stok->stok().rowCount() != kStokSatiri) state.SkipWithError("not every row arrived");
  g_search = longest;
  state.counters["longest_gap_ms"] = longest;
}

void Sepet1000Satir(benchmark::State& state) {
  Bench& b = *theBench;
  Grid* grid = b.form->findChild<Grid*>(QStringLiteral("cxGrid2"));
  GapMeter m;
  double longest = 0;
  for (auto _ : state) {
    b.form->sayfayiAc(&b.baska);
    m.start();
    b.form->sayfayiAc(b.sepet->sayfa());
    pumpUntil([&] { return !b.sepet->mesgul() && b.sepet->bakiyeKontrolleri() == 0; });
    if (grid) grid->view()->viewport()->repaint();
    QCoreApplication::processEvents();
    longest = std::max(longest, m.stopMs());
  }
  if (!grid || grid->rowCount() != kSepetSatiri) state.SkipWithError("not every line is shown");
  g_cart = longest;
  state.counters["longest_gap_ms"] = longest;
}

BENCHMARK(BosDongu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Arama100000Satir)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Sepet1000Satir)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  theBench = std::make_unique<Bench>();
  benchmark::RunSpecifiedBenchmarks();
  theBench.reset();  // the windows go before the application
  benchmark::Shutdown();
  std::printf("\nSummary: longest gap of the user-interface thread (aim: at most 50 ms)\n"
              "  idle loop (floor): %.1f ms\n"
              "  search of %d rows: %.1f ms (%.1f x the floor)\n"
              "  cart of %d lines:   %.1f ms (%.1f x the floor)\n",
              g_idle, kStokSatiri, g_search, g_idle > 0 ? g_search / g_idle : 0, kSepetSatiri,
              g_cart, g_idle > 0 ? g_cart / g_idle : 0);
  return 0;
}
