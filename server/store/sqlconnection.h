#pragma once
// Per-thread database connections (SQLite or PostgreSQL) and bound
// statements. A QSqlDatabase is never shared between threads: each thread
// that touches a store opens its own connection, named after the store and
// the thread, and closes it when the thread ends or the store goes away.
// A PostgreSQL connection found broken (the server restarted, the network
// dropped) is opened again at the next call of its thread.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "store/dialect.h"
#include "store/table.h"

namespace vlm::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConnectionPool {
 public:
  explicit ConnectionPool(StoreTarget target);
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // This thread's connection, opened on first use.
  QSqlDatabase database();
  const StoreTarget& target() const { return target_; }

 private:
  void open(QSqlDatabase& db);
  StoreTarget target_;
  quint64 serial_;
  std::mutex mutex_;
  std::vector<QString> names_;
};

// One statement with positional bound values. Statements are prepared once
// per connection and kept: a later Sql of the same text on the same thread
// and connection reuses the prepared statement (a second one of the same
// text while the first is still alive gets a statement of its own). The
// statement is reset when the Sql goes, so no read stays open.
class Sql {
 public:
  Sql(const QSqlDatabase& db, const QString& text);
  ~Sql();
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;
  Sql& bind(const QVariant& v);
  Sql& exec();
  bool next() { return q_->next(); }
  QVariant value(int i) const { return q_->value(i); }
  qint64 lastId() const { return q_->lastInsertId().toLongLong(); }
  int affected() const { return q_->numRowsAffected(); }
  QSqlQuery& query() { return *q_; }
  // The driver's own handle of the prepared statement (for readers that
  // step it themselves; they reset it when done).
  QVariant handle() const;

 private:
  QSqlQuery* q_ = nullptr;
  std::unique_ptr<QSqlQuery> own_;  // when the kept statement is taken
  bool* inUse_ = nullptr;           // the kept statement's mark
  int bound_ = 0;
  QString text_;
  QString connection_;
};

// Statements this thread keeps prepared (for the tests of the cache).
std::size_t keptStatements();

// A new named connection to the target's database, not yet open: the
// driver of its engine and where it is.
QSqlDatabase addConnection(const StoreTarget& target, const QString& name);

// A statement run as it stands, not prepared (transaction control, schema).
void runStatement(const QSqlDatabase& db, const QString& text);

// A result column with the SQL expression that yields it.
struct Col {
  QString name;
  ColumnType type;
  QString expr;
};

// "SELECT expr AS "NAME", ... " + tail, every value bound, each value
// turned into its column's type.
Table selectTable(const QSqlDatabase& db, const QList<Col>& cols, const QString& tail,
                  const QVariantList& binds = {});

// Escapes % and _ for a LIKE pattern with ESCAPE '\'.
QString likeContains(const QString& text);

}  // namespace vlm::server
