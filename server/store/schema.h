#pragma once
// The database schema as a list of migrations: entry i takes a database
// from version i to version i + 1. The table schema_version holds the
// version a database is at. The statements are written in SQLite's words
// and turned into PostgreSQL's by the dialect; a step may add statements
// for one engine only.
#include <QList>
#include <QStringList>

#include "store/dialect.h"

namespace vlm::server {

struct Migration {
  QStringList both;      // through Dialect::schema
  QStringList sqlite;    // as they stand
  QStringList postgres;  // as they stand
};

const QList<Migration>& migrations();

// A step's statements for one engine, in the order they run.
QStringList migrationStatements(const Migration& step, const Dialect& dialect);

}  // namespace vlm::server
