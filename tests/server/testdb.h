#pragma once
// The database of a test: an SQLite file in the test's folder, or, when the
// test runs on PostgreSQL, a new database of its own on that server,
// dropped when the test is done. The server is named by VLM_TEST_PG (a URL,
// "postgresql://user@host:port/postgres") or by VLM_TEST_PG_DIR (the folder
// of a cluster that scripts/pgcluster.sh started; ctest sets it for the
// tests whose names end in "_pg").
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QCoreApplication>
#include <atomic>
#include <memory>
#include <stdexcept>

#include "store/dialect.h"
#include "store/sqlconnection.h"
#include "store/store.h"

namespace vlm::server::test {

// The URL of the PostgreSQL server the tests run on; empty for SQLite.
// Throws when a cluster folder is named but holds no running cluster, so
// that a test meant for PostgreSQL never passes on SQLite instead.
inline QString testPgServer() {
  const QString url = qEnvironmentVariable("VLM_TEST_PG");
  if (!url.isEmpty()) return url;
  const QString dir = qEnvironmentVariable("VLM_TEST_PG_DIR");
  if (dir.isEmpty()) return {};
  QFile f(dir + QStringLiteral("/url"));
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error("VLM_TEST_PG_DIR has no running cluster: " + dir.toStdString());
  return QString::fromUtf8(f.readAll()).trimmed();
}

inline bool onPostgres() { return !testPgServer().isEmpty(); }

// Runs one statement on a database (a file path or a URL), on a
// connection of its own, outside any store.
inline void runOn(const QString& database, const QString& sql) {
  const auto t = StoreTarget::parse(database);
  if (!t) throw std::runtime_error("bad database: " + database.toStdString());
  static std::atomic<int> serial{0};
  const QString name = QStringLiteral("vlmtest-direct-%1").arg(++serial);
  {
    QSqlDatabase db = addConnection(*t, name);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
    QSqlQuery q(db);
    if (!q.exec(sql))
      throw std::runtime_error(q.lastError().text().toStdString() + " [" + sql.toStdString() + "]");
  }
  QSqlDatabase::removeDatabase(name);
}

class TestDatabase {
 public:
  // `sqliteFile` is where the database lives on SQLite.
  explicit TestDatabase(const QString& sqliteFile) : TestDatabase(sqliteFile, testPgServer()) {}
  // On the PostgreSQL server `pgServer` (a URL), or in `sqliteFile` when
  // it is empty.
  TestDatabase(const QString& sqliteFile, const QString& pgServer) : server_(pgServer) {
    if (server_.isEmpty()) {
      target_ = sqliteFile;
      return;
    }
    static std::atomic<int> serial{0};
    name_ = QStringLiteral("vlmt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    runOn(server_, QStringLiteral("CREATE DATABASE ") + name_);
    QUrl url(server_);
    url.setPath(QLatin1Char('/') + name_);
    target_ = url.toString();
  }
  ~TestDatabase() {
    if (name_.isEmpty()) return;
    try {
      // Every connection of the test's store is closed by now; FORCE ends
      // any that a stopped thread left behind.
      runOn(server_, QStringLiteral("DROP DATABASE IF EXISTS ") + name_ +
                                  QStringLiteral(" WITH (FORCE)"));
    } catch (...) {
    }
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The file path or the URL, as vlm-server --db takes it.
  const QString& target() const { return target_; }
  bool postgres() const { return !name_.isEmpty(); }
  std::unique_ptr<Store> open() const { return openStore(target_); }
  // One statement on this database, beside the store (a test's sabotage).
  void run(const QString& sql) const { runOn(target_, sql); }

 private:
  QString server_, name_, target_;
};

}  // namespace vlm::server::test
