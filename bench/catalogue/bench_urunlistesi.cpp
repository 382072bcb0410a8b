// The campaign tab on 20,000 rows against the reference server: from the
// tab's showing to the painted grid (the clone, KampanyaliVer2, the packet
// into the dataset, the amount format, the grid attached again, the caption,
// the width rule and a paint), beside the floor of the same packet's raw
// transfer and decode measured in the same run (a fresh clone, the call, the
// packet into a dataset). The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "oranraporu.h"

#include <QApplication>
#include <QTableView>

#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "harness.h"
#include "oturum.h"
#include "proxim.h"
#include "tform1.h"
#include "urunlistesi.h"

using namespace vlm;
using namespace vlm::server;

namespace {

constexpr int kSatir = 20000;

QByteArray g_paket;

// The fixture's campaign rows repeated to 20,000, each its own product
// number: KampanyaliVer2 answers with this packet.
QByteArray yirmiBinSatir(TServerMethods1& m, int carino) {
  const auto kaynak = m.KampanyaliVer2(carino, 3);
  DataSet d;
  for (int c = 0; c < kaynak->fieldCount(); ++c)
    d.addField(kaynak->field(c)->fieldName(), kaynak->field(c)->dataType());
  d.reserve(kSatir);
  const int no = kaynak->fieldIndex(u"STOK_STOKNO");
  for (int i = 0; i < kSatir; ++i) {
    const int r = i % kaynak->rowCount();
    const int y = d.appendRow();
    for (int c = 0; c < kaynak->fieldCount(); ++c) d.setValue(y, c, kaynak->value(r, c));
    d.setInteger(y, no, 1000000 + i);
  }
  return d.toPacket();
}

struct Bench : test::ServerHarness {
  std::unique_ptr<TSonucBilgisi> bayi;
  Oturum oturum;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<UrunListesi> liste;
  Sayfa baska;

  Bench()
      : ServerHarness(true, DemoOptions::fixture(), [](RpcServer& rpc) {
          rpc.registerOperation(QStringLiteral("KampanyaliVer2"),
                                [](Call& c) { c.setPacket(g_paket); });
        }) {
    auto c = connect();
    bayi = login(*c, user(3));
    g_paket = yirmiBinSatir(*methods, bayi->CARINO());
    oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    oturum.bagc().setPort(rpc.port());
    oturum.sbilgi().Kopyala(*bayi);
    test::kimlikVer(oturum.bagc(), *bayi);
    form = std::make_unique<TForm1>(oturum);
    form->sayfaEkle(&baska, {QStringLiteral("baska"), QStringLiteral("Başka"), 0, {}});
    liste = UrunListesi::KampanyaliStoklar(*form, oturum);
    form->resize(1366, 740);
    form->show();
    QCoreApplication::processEvents();
  }
  ~Bench() { liste.reset(); }
};

std::unique_ptr<Bench> theBench;

// The floor: the packet over the wire on a fresh clone and into a dataset.
void AktarimVeCozme(benchmark::State& state) {
  Bench& b = *theBench;
  DataSet d;
  for (auto _ : state) {
    const std::unique_ptr<Connection> klon = b.oturum.bagc().clone();
    klon->open();
    TServerMethods1Client p(klon.get());
    d.loadFromPacket(p.KampanyaliVer2(b.bayi->CARINO(), 3));
    klon->close();
  }
  if (d.rowCount() != kSatir) state.SkipWithError("not every row arrived");
  state.SetItemsProcessed(state.iterations() * kSatir);
}

// The tab shown, its load run, the grid painted.
void SekmedenBoyanmisGride(benchmark::State& state) {
  Bench& b = *theBench;
  Grid* grid = b.form->findChild<Grid*>(QStringLiteral("cxkampanyali"));
  for (auto _ : state) {
    b.form->sayfayiAc(&b.baska);
    b.form->sayfayiAc(b.liste->sayfa());
    while (b.liste->yuklemeSuruyor()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    grid->view()->viewport()->repaint();
  }
  if (b.liste->veri().rowCount() != kSatir || grid->rowCount() != kSatir)
    state.SkipWithError("not every row is on the grid");
  state.SetItemsProcessed(state.iterations() * kSatir);
}

BENCHMARK(AktarimVeCozme)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SekmedenBoyanmisGride)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  theBench = std::make_unique<Bench>();
  vlm::olcum::RatioReporter reporter([](vlm::olcum::RatioReporter& r) {
    r.ratio("SekmedenBoyanmisGride/real_time", "AktarimVeCozme/real_time", "rows");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  theBench.reset();  // the windows go before the application
  benchmark::Shutdown();
  return 0;
}
