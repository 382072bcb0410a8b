#pragma once
// The catalogue of a million products that the scale benchmarks share. It
// takes minutes to make, so it is made once and kept between runs:
//   - SQLite: the file named by VLM_BENCH_MILLION_DB
//     (default /tmp/vlm-bench-million.db);
//   - PostgreSQL: the database "vlm_bench_million" on the server whose URL
//     VLM_BENCH_PG gives (postgresql://user@127.0.0.1:PORT/, as
//     scripts/pgcluster.sh start prints it); without it the PostgreSQL runs
//     are left out.
// A database that is missing or empty is made; one with another number of
// products is refused rather than overwritten.
#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "content/demo.h"
#include "store/store.h"

namespace vlm::server::bench {

constexpr int kMillion = 1000000;

struct Engine {
  QString name;    // "SQLite", "PostgreSQL"
  QString target;  // what --db takes: a file path or a postgresql:// URL
};

// The engines this run measures: SQLite always, PostgreSQL when VLM_BENCH_PG is set.
inline QList<Engine> benchEngines() {
  QList<Engine> engines;
  QString file = qEnvironmentVariable("VLM_BENCH_MILLION_DB");
  if (file.isEmpty()) file = QStringLiteral("/tmp/vlm-bench-million.db");
  engines << Engine{QStringLiteral("SQLite"), file};
  QString pg = qEnvironmentVariable("VLM_BENCH_PG");
  if (!pg.isEmpty()) {
    if (!pg.endsWith(QLatin1Char('/'))) pg += QLatin1Char('/');
    engines << Engine{QStringLiteral("PostgreSQL"), pg + QStringLiteral("vlm_bench_million")};
  } else {
    std::fprintf(stderr, "VLM_BENCH_PG is not set: PostgreSQL is left out\n");
  }
  return engines;
}

inline std::unique_ptr<Store> openBenchStore(const Engine& e) {
  return openSqliteStore(e.target);
}

// Opens the engine's million-product catalogue, making it when missing.
inline std::unique_ptr<Store> millionCatalogue(const Engine& e) {
  auto store = openBenchStore(e);
  const qint64 have = store->productCount();
  if (have == kMillion) return store;
  if (have != 0)
    throw std::runtime_error(e.target.toStdString() + " holds " + std::to_string(have) +
                             " products, not a million; remove it to have it made again");
  std::fprintf(stderr, "%s: making the catalogue of a million products in %s…\n",
               qPrintable(e.name), qPrintable(e.target));
  QElapsedTimer t;
  t.start();
  DemoOptions o = DemoOptions::demo();
  o.products = kMillion;
  generateDemo(*store, o);
  std::fprintf(stderr, "%s: made in %.1f s\n", qPrintable(e.name), double(t.elapsed()) / 1000);
  return store;
}

}  // namespace vlm::server::bench
