#include "datasetread.h"

#include <QSqlDriver>
#include <QStringList>
#include <cmath>
#include <sqlite3.h>

#include "daycount.h"

namespace vlm::server {

FieldType fieldType(ColumnType t) {
  switch (t) {
    case ColumnType::Integer: return FieldType::Integer;
    case ColumnType::Float: return FieldType::Float;
    case ColumnType::Text: return FieldType::String;
    case ColumnType::Memo: return FieldType::Memo;
    case ColumnType::Date: return FieldType::Date;
    case ColumnType::DateTime: return FieldType::DateTime;
  }
  return FieldType::String;
}

void appendTableValue(DataSetFiller& fill, int c, ColumnType type, const QVariant& v) {
  switch (type) {
    case ColumnType::Integer: fill.appendInteger(c, v.toLongLong()); return;
    case ColumnType::Float: fill.appendReal(c, v.toDouble()); return;
    case ColumnType::Text:
    case ColumnType::Memo: fill.appendUtf8(c, v.toString().toUtf8()); return;
    case ColumnType::Date:
      if (v.toDate().isValid())
        fill.appendReal(c, std::floor(toDayCount(v.toDate())));
      else
        fill.appendNull(c);
      return;
    case ColumnType::DateTime:
      if (v.toDateTime().isValid())
        fill.appendReal(c, toDayCount(v.toDateTime()));
      else
        fill.appendNull(c);
      return;
  }
}

namespace {

// Resets a kept statement after a read: the read's snapshot ends and the
// statement is ready for the next.
struct ResetAfter {
  sqlite3_stmt* s;
  ~ResetAfter() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

sqlite3_stmt* statementOf(const Sql& q) {
  const QVariant h = q.handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
    throw StoreError("SQLite komutu bulunamadı");
  sqlite3_stmt* s = *static_cast<sqlite3_stmt* const*>(h.constData());
  if (!s) throw StoreError("SQLite komutu hazır değil");
  return s;
}

[[noreturn]] void failed(sqlite3* h, const char* what, const QString& sql) {
  throw StoreError(std::string(what) + sqlite3_errmsg(h) + " [" + sql.left(200).toStdString() +
                   "]");
}

void bindValue(sqlite3* h, sqlite3_stmt* s, int i, const QVariant& v, const QString& sql) {
  int rc = SQLITE_OK;
  const int type = v.metaType().id();
  if (type == QMetaType::QString) {
    // As Sql::bind: a null text is bound as "".
    const QByteArray u = v.toString().toUtf8();
    rc = sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  } else if (v.isNull()) {
    rc = sqlite3_bind_null(s, i);
  } else {
    switch (type) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Bool:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Long:
      case QMetaType::Short:
      case QMetaType::UShort: rc = sqlite3_bind_int64(s, i, v.toLongLong()); break;
      case QMetaType::Double:
      case QMetaType::Float: rc = sqlite3_bind_double(s, i, v.toDouble()); break;
      case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QByteArray u = v.toString().toUtf8();
        rc = sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
      }
    }
  }
  if (rc != SQLITE_OK) failed(h, "SQL değeri bağlanamadı: ", sql);
}

// The value as Qt's SQLite driver hands it over (for the rare cells that do
// not take the short ways below).
QVariant driverValue(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)),
                                 sqlite3_column_bytes(s, i)));
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                        sqlite3_column_bytes(s, i)));
  }
}

// Through the driver's values, for engines other than SQLite.
std::unique_ptr<DataSet> selectDataSetGeneric(const QSqlDatabase& db, const QList<Col>& cols,
                                              const QString& sql, const QVariantList& binds) {
  Sql q(db, sql);
  for (const QVariant& b : binds) q.bind(b);
  q.exec();
  auto ds = std::make_unique<DataSet>();
  DataSetFiller fill(*ds);
  for (const Col& c : cols) fill.addColumn(c.name, fieldType(c.type));
  const int n = int(cols.size());
  while (q.next())
    for (int c = 0; c < n; ++c) appendTableValue(fill, c, cols[c].type, coerce(q.value(c), cols[c].type));
  fill.finish();
  return ds;
}

}  // namespace

std::unique_ptr<DataSet> selectDataSet(const QSqlDatabase& db, const QList<Col>& cols,
                                       const QString& tail, const QVariantList& binds) {
  QStringList parts;
  parts.reserve(cols.size());
  for (const Col& c : cols) parts << c.expr + QStringLiteral(" AS \"") + c.name + QLatin1Char('"');
  const QString sql =
      QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QLatin1Char(' ') + tail;

  if (db.driverName() != QLatin1String("QSQLITE")) return selectDataSetGeneric(db, cols, sql, binds);

  // Prepared once per connection (kept by Sql), stepped here.
  Sql kept(db, sql);
  sqlite3_stmt* const stmt = statementOf(kept);
  sqlite3* const h = sqlite3_db_handle(stmt);
  sqlite3_reset(stmt);
  ResetAfter reset{stmt};
  for (int i = 0; i < binds.size(); ++i) bindValue(h, stmt, i + 1, binds[i], sql);

  auto ds = std::make_unique<DataSet>();
  DataSetFiller fill(*ds);
  std::vector<ColumnType> types;
  types.reserve(size_t(cols.size()));
  for (const Col& c : cols) {
    fill.addColumn(c.name, fieldType(c.type));
    types.push_back(c.type);
  }
  const int n = int(cols.size());
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) failed(h, "SQL çalıştırılamadı: ", sql);
    for (int c = 0; c < n; ++c) {
      const int kind = sqlite3_column_type(stmt, c);
      switch (types[size_t(c)]) {
        case ColumnType::Integer:
          if (kind == SQLITE_INTEGER) {
            // As QVariant::toInt of the driver's 64-bit value.
            fill.appendInteger(c, qint32(sqlite3_column_int64(stmt, c)));
            continue;
          }
          if (kind == SQLITE_NULL) {
            fill.appendInteger(c, 0);
            continue;
          }
          break;
        case ColumnType::Float:
          if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) {
            fill.appendReal(c, kind == SQLITE_FLOAT ? sqlite3_column_double(stmt, c)
                                                    : double(sqlite3_column_int64(stmt, c)));
            continue;
          }
          if (kind == SQLITE_NULL) {
            fill.appendReal(c, 0.0);
            continue;
          }
          break;
        case ColumnType::Text:
        case ColumnType::Memo:
          if (kind == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            fill.appendUtf8(c, QByteArrayView(p, sqlite3_column_bytes(stmt, c)));
            continue;
          }
          if (kind == SQLITE_NULL) {
            fill.appendUtf8(c, QByteArrayView());
            continue;
          }
          break;
        default: break;
      }
      appendTableValue(fill, c, types[size_t(c)], coerce(driverValue(stmt, c), types[size_t(c)]));
    }
  }
  fill.finish();
  return ds;
}

}  // namespace vlm::server
