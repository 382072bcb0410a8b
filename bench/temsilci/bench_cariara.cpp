// The customer search with an empty text for a representative with 5,000
// customers: the server's time for CariAra (the scope's accounts with their
// balances, carts and order states, into the wire's dataset), and the
// client's way from "Tüm Carileri Listeler" to the painted grid (the call
// over loopback, the reader into the list, the amount format, best fit, the
// first row focused with its information panel, a paint); beside the floor
// of decoding the same rows' data packet, measured in the same run. The
// ratios are printed at the end.
#include <benchmark/benchmark.h>

#include "oranraporu.h"

#include <QApplication>
#include <QTableView>

#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "harness.h"
#include "proxim.h"
#include "records.h"
#include "tseccari.h"

using namespace vlm;
using namespace vlm::server;

namespace {

constexpr int kMusteri = 5000;

struct Bench : test::ServerHarness {
  std::unique_ptr<TSonucBilgisi> temsilci;
  std::unique_ptr<Connection> bag;
  QByteArray paket;
  int satir = 0;
  std::unique_ptr<Tseccari> pencere;

  Bench() {
    auto c = connect();
    temsilci = login(*c, user(1));
    const int satici = store->user(temsilci->Sirano())->sellerId;
    store->transaction([&] {
      for (int i = 0; i < kMusteri; ++i) {
        Account a;
        a.code = QStringLiteral("320.01.%1").arg(i, 5, 10, QLatin1Char('0'));
        a.name = QStringLiteral("Deneme Otomotiv %1 San. ve Tic. Ltd. Şti.").arg(i);
        a.address1 = QStringLiteral("Sanayi Sitesi %1. Blok").arg(i % 40);
        a.district = QStringLiteral("Selçuklu");
        a.city = QStringLiteral("Konya");
        a.phone1 = QStringLiteral("0(332) 674 83 46");
        a.contact = QStringLiteral("Zeynep Yelkovan");
        a.sellerId = satici;
        store->addAccount(a);
      }
    });
    const auto tablo = methods->CariAra(temsilci.get(), QString());
    satir = tablo->rowCount();
    paket = tablo->toPacket();

    bag = std::make_unique<Connection>();
    bag->setHostName(QStringLiteral("127.0.0.1"));
    bag->setPort(rpc.port());
    bag->setReadTimeout(60000);
    test::kimlikVer(*bag, *temsilci);
    pencere = std::make_unique<Tseccari>();
    pencere->bag = bag.get();
    pencere->bilgim = temsilci.get();
    pencere->show();
    QCoreApplication::processEvents();
  }
};

std::unique_ptr<Bench> theBench;

// The floor: the rows' data packet into a dataset.
void PaketCozme(benchmark::State& state) {
  Bench& b = *theBench;
  DataSet d;
  for (auto _ : state) d.loadFromPacket(b.paket);
  if (d.rowCount() != b.satir) state.SkipWithError("not every row was decoded");
  state.SetItemsProcessed(state.iterations() * b.satir);
}

// The server's work for one call, without the wire.
void SunucuCariAra(benchmark::State& state) {
  Bench& b = *theBench;
  int n = 0;
  for (auto _ : state) n = b.methods->CariAra(b.temsilci.get(), QString())->rowCount();
  if (n != b.satir) state.SkipWithError("not every customer was listed");
  state.SetItemsProcessed(state.iterations() * b.satir);
}

// "Tüm Carileri Listeler" to the painted grid.
void ListedenBoyanmisGride(benchmark::State& state) {
  Bench& b = *theBench;
  Grid* grid = b.pencere->findChild<Grid*>(QStringLiteral("cxGrid1"));
  for (auto _ : state) {
    b.pencere->sBitBtn2Click();
    grid->view()->viewport()->repaint();
  }
  if (b.pencere->CARILER().rowCount() != b.satir || grid->rowCount() != b.satir)
    state.SkipWithError("not every customer is on the grid");
  state.SetItemsProcessed(state.iterations() * b.satir);
}

BENCHMARK(PaketCozme)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SunucuCariAra)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ListedenBoyanmisGride)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  theBench = std::make_unique<Bench>();
  vlm::olcum::RatioReporter reporter([](vlm::olcum::RatioReporter& r) {
    r.ratio("SunucuCariAra/real_time", "PaketCozme/real_time", "rows");
    r.ratio("ListedenBoyanmisGride/real_time", "PaketCozme/real_time", "rows");
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  theBench.reset();  // the window goes before the application
  benchmark::Shutdown();
  return 0;
}
