#pragma once
// Where a store keeps its data, and what differs between the two engines
// it runs on. The store's SQL is written once, in the words both engines
// accept; the few places where they part (the schema's column types, the
// greater of two values, how a write transaction begins, locks) ask the
// dialect. The searches' index kinds are productsearch.h's.
#include <QString>
#include <QStringList>
#include <optional>

namespace vlm::server {

enum class Engine { Sqlite, Postgres };

// A database: an SQLite file, or a PostgreSQL database named by a URL
// "postgresql://user[:password]@host[:port]/dbname[?key=value&...]".
struct StoreTarget {
  Engine engine = Engine::Sqlite;
  QString path;  // SQLite: the file
  // PostgreSQL:
  QString host, user, password, database;
  int port = 5432;
  QString options;  // libpq's "key=value;..." connect options of the URL's query

  // A file path (anything that is not a postgresql:// or postgres:// URL)
  // or a URL; nothing with `error` set for a URL that cannot be used.
  static std::optional<StoreTarget> parse(const QString& text, QString* error = nullptr);
  static StoreTarget sqlite(const QString& path);
  // The path, or the URL without its password: for messages and logs.
  QString display() const;
};

bool isDatabaseUrl(const QString& text);

class Dialect {
 public:
  explicit Dialect(Engine e) : engine_(e) {}
  Engine engine() const { return engine_; }
  bool postgres() const { return engine_ == Engine::Postgres; }

  // A schema statement, written in SQLite's words, in this engine's: on
  // PostgreSQL numbered keys become identity columns, REAL double
  // precision, BLOB bytea, and texts compare byte by byte (COLLATE "C", as
  // SQLite's BINARY) so that lists come in the same order on both.
  QString schema(const QString& statement) const;
  // The greater of two numbers.
  QString greatest(const QString& a, const QString& b) const;
  // Begins a transaction that will write: SQLite takes the write lock at
  // once, so that two writers never deadlock on upgrading a read lock.
  QString beginWrite() const;
  // Statements run at the start of the migrations' transaction so that two
  // servers starting on a new database do not both create it.
  QStringList migrationLock() const;
  // Locks one account's row for the rest of the transaction (PostgreSQL;
  // SQLite's write transaction holds the whole database already), with one
  // bound value; empty when nothing is needed.
  QString lockAccount() const;
  // Takes / gives back a lock on one outbox entry held by the database
  // session (one bound value, the entry's number; the first answers true
  // when taken); empty on SQLite.
  QString tryLockOutbox() const;
  QString unlockOutbox() const;

 private:
  Engine engine_;
};

}  // namespace vlm::server
