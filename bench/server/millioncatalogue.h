#pragma once
// The catalogue of a million products that the scale benchmarks share. It
// takes minutes to make, so it is made once and kept between runs:
//   - SQLite: the file named by VLM_BENCH_MILLION_DB
//     (default /tmp/vlm-bench-million.db);
//   - PostgreSQL: the database "vlm_bench_million" on the server whose URL
//     VLM_BENCH_PG gives (the URL scripts/pgcluster.sh start prints; its
//     database name is replaced by VLM_BENCH_PG_DB when set); without it
//     the PostgreSQL runs are left out.
// A database that is missing or empty is made; one with another number of
// products is refused rather than overwritten.
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "content/demo.h"
#include "store/dialect.h"
#include "store/store.h"

namespace vlm::server::bench {

constexpr int kMillion = 1000000;

struct BenchDb {
  QString name;    // "SQLite", "PostgreSQL"
  QString target;  // what --db takes: a file path or a postgresql:// URL
};

// The engines this run measures: SQLite always, PostgreSQL when VLM_BENCH_PG is set.
inline QList<BenchDb> benchEngines() {
  QList<BenchDb> engines;
  QString file = qEnvironmentVariable("VLM_BENCH_MILLION_DB");
  if (file.isEmpty()) file = QStringLiteral("/tmp/vlm-bench-million.db");
  engines << BenchDb{QStringLiteral("SQLite"), file};
  const QString pg = qEnvironmentVariable("VLM_BENCH_PG");
  if (!pg.isEmpty()) {
    QUrl url(pg);
    const QString name = qEnvironmentVariable("VLM_BENCH_PG_DB");
    url.setPath(QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("vlm_bench_million") : name));
    engines << BenchDb{QStringLiteral("PostgreSQL"), url.toString()};
  } else {
    std::fprintf(stderr, "VLM_BENCH_PG is not set: PostgreSQL is left out\n");
  }
  return engines;
}

// The engine's database, made on the PostgreSQL server when missing.
inline std::unique_ptr<Store> openBenchStore(const BenchDb& e) {
  const auto t = StoreTarget::parse(e.target);
  if (t && t->engine == vlm::server::Engine::Postgres) {
    const QString name = QStringLiteral("vlm-bench-create");
    {
      QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
      d.setHostName(t->host);
      d.setPort(t->port);
      d.setUserName(t->user);
      d.setPassword(t->password);
      d.setDatabaseName(QStringLiteral("postgres"));
      if (!d.open()) throw std::runtime_error(d.lastError().text().toStdString());
      QSqlQuery q(d);
      q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
      q.addBindValue(t->database);
      if (q.exec() && !q.next() &&
          !QSqlQuery(d).exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(t->database)))
        throw std::runtime_error("cannot create " + t->database.toStdString());
    }
    QSqlDatabase::removeDatabase(name);
  }
  return openStore(e.target);
}

// Opens the engine's million-product catalogue, making it when missing.
inline std::unique_ptr<Store> millionCatalogue(const BenchDb& e) {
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
