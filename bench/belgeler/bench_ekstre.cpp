// The "Cari Ekstre" tab on a statement of 50,000 movements against the
// reference server: the load, the balance pass alone, and the tab's showing
// up to the painted grid (clone, CariEkstreVer, the rows into the dataset,
// the pass, the amount format, the grid attached again and painted), beside
// the floor of the bare transfer and decode of the same answer in the same
// run (a fresh clone, the call, the reader into a dataset). The ratios are
// printed at the end; the pass should cost less than the decode.
#include <benchmark/benchmark.h>

#include "oranraporu.h"

#include <QApplication>
#include <QTableView>

#include "cariekstre.h"
#include "connection.h"
#include "dataset.h"
#include "ekstrekurallari.h"
#include "grid.h"
#include "harness.h"
#include "oturum.h"
#include "proxim.h"
#include "sayfa.h"
#include "tform1.h"

using namespace vlm;
using namespace vlm::server;

namespace {

constexpr int kSatir = 50000;

DataSet g_ekstre;

// The fixture's statement repeated to 50,000 movements, dated a few minutes
// apart, with amounts in cents that differ from row to row; the marks left
// blank, so that the pass writes every one of them.
void elliBinSatir(TServerMethods1& m, int carino) {
  const auto kaynak = m.CariEkstreVer(carino);
  for (int c = 0; c < kaynak->fieldCount(); ++c)
    g_ekstre.addField(kaynak->field(c)->fieldName(), kaynak->field(c)->dataType());
  g_ekstre.reserve(kSatir);
  const int borc = kaynak->fieldIndex(u"BORC"), alacak = kaynak->fieldIndex(u"ALACAK"),
            d = kaynak->fieldIndex(u"D"), tarih = kaynak->fieldIndex(u"TARIH");
  for (int i = 0; i < kSatir; ++i) {
    const int r = i % kaynak->rowCount();
    const int y = g_ekstre.appendRow();
    for (int c = 0; c < kaynak->fieldCount(); ++c) g_ekstre.setValue(y, c, kaynak->value(r, c));
    const double tutar = (i % 977) * 13.37 + (i % 7) * 0.01;
    g_ekstre.setFloat(y, borc, i % 3 == 2 ? 0 : tutar);
    g_ekstre.setFloat(y, alacak, i % 3 == 2 ? tutar * 1.9 : 0);
    g_ekstre.setString(y, d, QString());
    g_ekstre.setDayCount(y, tarih, 40000 + i / 20);
  }
}

struct Bench : test::ServerHarness {
  std::unique_ptr<TSonucBilgisi> bayi;
  Oturum oturum;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<CariEkstre> ekstre;
  Sayfa baska;

  Bench()
      : ServerHarness(true, DemoOptions::fixture(), [](RpcServer& rpc) {
          rpc.registerOperation(QStringLiteral("CariEkstreVer"),
                                [](Call& c) { c.setReader(g_ekstre); });
        }) {
    auto c = connect();
    bayi = login(*c, user(3));
    elliBinSatir(*methods, bayi->CARINO());
    oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    oturum.bagc().setPort(rpc.port());
    oturum.sbilgi().Kopyala(*bayi);
    test::kimlikVer(oturum.bagc(), *bayi);
    form = std::make_unique<TForm1>(oturum);
    form->sayfaEkle(&baska, {QStringLiteral("baska"), QStringLiteral("Başka"), 0, {}});
    ekstre = std::make_unique<CariEkstre>(*form, oturum);
    form->resize(1366, 740);
    form->show();
    QCoreApplication::processEvents();
  }
  ~Bench() { ekstre.reset(); }
};

std::unique_ptr<Bench> theBench;

// The floor: the answer over the wire on a fresh clone and into a dataset.
void AktarimVeCozme(benchmark::State& state) {
  Bench& b = *theBench;
  DataSet d;
  for (auto _ : state) {
    const std::unique_ptr<Connection> klon = b.oturum.bagc().clone();
    klon->open();
    TServerMethods1Client p(klon.get());
    if (TableReader* r = p.CariEkstreVer(b.bayi->CARINO())) d.loadFromReader(*r);
    klon->close();
  }
  if (d.rowCount() != kSatir) state.SkipWithError("not every row arrived");
  state.SetItemsProcessed(state.iterations() * kSatir);
}

// The load body as the tab's task runs it.
void Yukleme(benchmark::State& state) {
  Bench& b = *theBench;
  DataSet d;
  for (auto _ : state)
    if (EkstreGetir(b.oturum.bagc(), b.bayi->CARINO(), d)) state.SkipWithError("load failed");
  if (d.rowCount() != kSatir) state.SkipWithError("not every row arrived");
  state.SetItemsProcessed(state.iterations() * kSatir);
}

// The balance pass alone, over the statement as it arrives (every mark to
// write).
void BakiyeGecisi(benchmark::State& state) {
  DataSet d;
  for (auto _ : state) {
    state.PauseTiming();
    d.loadFromPacket(g_ekstre.toPacket());
    state.ResumeTiming();
    BakiyeHesapla(d);
  }
  if (d.stringValue(kSatir - 1, d.fieldIndex(u"D")).isEmpty()) state.SkipWithError("no marks");
  state.SetItemsProcessed(state.iterations() * kSatir);
}

// The tab shown, its load and pass run, the grid painted.
void SekmedenBoyanmisGride(benchmark::State& state) {
  Bench& b = *theBench;
  Grid* grid = b.form->findChild<Grid*>(QStringLiteral("cxekstre"));
  for (auto _ : state) {
    b.form->sayfayiAc(&b.baska);
    b.form->sayfayiAc(b.ekstre->sayfa());
    while (b.ekstre->yuklemeSuruyor())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    grid->view()->viewport()->repaint();
  }
  if (b.ekstre->EKSTRE().rowCount() != kSatir || grid->rowCount() != kSatir)
    state.SkipWithError("not every row is on the grid");
  state.SetItemsProcessed(state.iterations() * kSatir);
}

BENCHMARK(AktarimVeCozme)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Yukleme)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BakiyeGecisi)->Unit(benchmark::kMillisecond);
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
    r.ratio("Yukleme/real_time", "AktarimVeCozme/real_time", "rows");
    r.ratio("BakiyeGecisi", "AktarimVeCozme/real_time", "rows");
    r.ratio("SekmedenBoyanmisGride/real_time", "AktarimVeCozme/real_time", "rows");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  theBench.reset();  // the windows go before the application
  benchmark::Shutdown();
  return 0;
}
