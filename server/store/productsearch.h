#pragma once
// The substring searches of the catalogue (StokAraGetir) and of the
// customer list (CariAra), answered through a trigram index instead of a
// scan of every row.
//
// The rule both engines keep: a product is found when its folded search key
// holds the folded text, or (when the compact text is not empty) its compact
// key holds the compact text; ASCII letters compared without case, every
// other character as it is (SQLite's LIKE); ordered by code then number,
// codes compared byte by byte; at most `limit` rows (a negative limit: all).
//
// SQLite: contentless FTS5 tables with the trigram tokenizer
// (`product_search`, `account_search`), kept in step with their tables by
// triggers. They hold the keys with ASCII letters upper-cased and compare
// case-sensitively, so a phrase of the text upper-cased the same way finds
// exactly the rows of the rule: a key holds the text when it holds the
// text's three-character windows one after the other. Texts under three
// characters have no trigram and are scanned.
// PostgreSQL: GIN trigram indexes (pg_trgm) on the key columns name the
// candidates of the same ILIKE, which checks each; the columns' "C"
// collation makes ILIKE fold ASCII letters only and ORDER BY compare bytes,
// as SQLite does.
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "store/dialect.h"

namespace vlm::server {

struct SearchStatement {
  QString tail;  // from FROM to the end
  QVariantList binds;
};

// Whether a text can be looked up by its trigrams: three characters and
// more, none of them NUL (which would cut a LIKE pattern short).
bool trigramSearchable(const QString& text);

// The full-text query that finds the rows whose `column` holds `text` as a
// substring (the text quoted as one phrase).
QString trigramPhrase(const QString& column, const QString& text);

// The product search as the tail of a SELECT over `products p`, by code and
// number. On SQLite `db` is asked how many rows the index names, to choose
// between sorting them and walking the catalogue in code order.
SearchStatement productSearch(const QSqlDatabase& db, Engine engine, const QString& folded,
                              const QString& compact, int limit);

// The same rows by a scan of every product, the rule as plain SQL.
SearchStatement productScan(Engine engine, const QString& folded, const QString& compact,
                            int limit);

// The customer search's condition on `a.name_key` holding `folded`, to be
// joined with AND.
SearchStatement accountNameCondition(Engine engine, const QString& folded);

}  // namespace vlm::server
