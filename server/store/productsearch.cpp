#include "store/productsearch.h"

#include <algorithm>
#include <cmath>

#include "store/sqlconnection.h"

namespace vlm::server {

namespace {

// SQLite's LIKE folds ASCII letters only; on PostgreSQL LIKE folds nothing,
// and ILIKE under the "C" collation folds ASCII letters only.
QString likeOperator(Engine engine) {
  return engine == Engine::Postgres ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

// The rule on `t`'s keys, with its values.
SearchStatement keyCondition(Engine engine, const QString& t, const QString& folded,
                             const QString& compact) {
  const QString like = likeOperator(engine);
  SearchStatement s;
  s.tail = QStringLiteral("%1.search_key %2 ? ESCAPE '\\'").arg(t, like);
  s.binds << likeContains(folded);
  // Without a compact text the compact key plays no part: left out, so that
  // no engine is tempted to read its index for an empty pattern.
  if (!compact.isEmpty()) {
    s.tail = QStringLiteral("(%1 OR %2.compact_key %3 ? ESCAPE '\\')").arg(s.tail, t, like);
    s.binds << likeContains(compact);
  }
  return s;
}

QString limitClause(int limit, QVariantList& binds) {
  if (limit < 0) return {};
  binds << limit;
  return QStringLiteral(" LIMIT ?");
}

qint64 scalar(const QSqlDatabase& db, const QString& text, const QVariantList& binds) {
  Sql q(db, text);
  for (const QVariant& v : binds) q.bind(v);
  q.exec();
  return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace

bool trigramSearchable(const QString& text) {
  return !text.contains(QChar(0)) && text.toUcs4().size() >= 3;
}

QString trigramPhrase(const QString& column, const QString& text) {
  // ASCII letters upper-cased, as upper() has written the indexed keys.
  QString quoted;
  quoted.reserve(text.size() + 2);
  for (QChar c : text) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      quoted += QChar(c.unicode() - 'a' + 'A');
    else if (c == QLatin1Char('"'))
      quoted += QStringLiteral("\"\"");
    else
      quoted += c;
  }
  return column + QStringLiteral(" : \"") + quoted + QLatin1Char('"');
}

SearchStatement productScan(Engine engine, const QString& folded, const QString& compact,
                            int limit) {
  if (folded.isEmpty()) return {QStringLiteral("FROM products p WHERE 1 = 0"), {}};
  SearchStatement s = keyCondition(engine, QStringLiteral("p"), folded, compact);
  s.tail = QStringLiteral("FROM products p WHERE ") + s.tail +
           QStringLiteral(" ORDER BY p.code, p.id") + limitClause(limit, s.binds);
  return s;
}

SearchStatement productSearch(const QSqlDatabase& db, Engine engine, const QString& folded,
                              const QString& compact, int limit) {
  if (folded.isEmpty() || limit == 0 || !trigramSearchable(folded) ||
      (!compact.isEmpty() && !trigramSearchable(compact)))
    return productScan(engine, folded, compact, limit);

  if (engine == Engine::Postgres) {
    // The rows the trigram indexes name, checked, then sorted by code and
    // cut at the limit. Left to itself the planner may walk the catalogue
    // in code order instead, expecting the rows that hold a common text to
    // come evenly; in a catalogue they come in groups of codes, and the
    // walk then reads hundreds of thousands of rows before the first
    // group. The fence (OFFSET 0) keeps the candidates apart from the
    // order, so a search costs what its candidates cost.
    const SearchStatement rule = keyCondition(engine, QStringLiteral("q"), folded, compact);
    SearchStatement s;
    s.binds = rule.binds;
    s.tail = QStringLiteral(
                 "FROM products p WHERE p.id IN (SELECT c.id FROM "
                 "(SELECT q.id, q.code FROM products q WHERE ") +
             rule.tail + QStringLiteral(" OFFSET 0) c ORDER BY c.code, c.id") +
             limitClause(limit, s.binds) + QStringLiteral(") ORDER BY p.code, p.id");
    return s;
  }

  QString match = trigramPhrase(QStringLiteral("search_key"), folded);
  if (!compact.isEmpty())
    match += QStringLiteral(" OR ") + trigramPhrase(QStringLiteral("compact_key"), compact);

  // The rows the index names are sorted by code and cut at the limit; the
  // scan in code order instead stops at the limit. For a text that many
  // products hold the scan is shorter: it reads about
  // limit * products / candidates rows where the sort reads every
  // candidate's code, and a row of the scan costs about ten codes (measured
  // at a million products). With half the catalogue or more the scan wins
  // whatever the limit: it reads the rows in the order they are sent.
  {
    const qint64 products =
        scalar(db, QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM products"), {});
    qint64 enough = products / 2;
    if (limit > 0)
      enough = std::min(enough, qint64(std::sqrt(10.0 * double(limit) * double(products))));
    const qint64 candidates = scalar(
        db,
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM product_search "
                       "WHERE product_search MATCH ? LIMIT ?)"),
        {match, enough + 1});
    if (candidates > enough) return productScan(engine, folded, compact, limit);
  }

  // The numbers first, in order (codes from the index of numbers and codes,
  // no row read), then their rows: the list's columns are worked out for
  // the rows sent only.
  SearchStatement s;
  s.binds << match;
  s.tail = QStringLiteral(
               "FROM products p WHERE p.id IN (SELECT q.id FROM product_search f "
               "CROSS JOIN products q INDEXED BY products_id_code ON q.id = f.rowid "
               "WHERE f.product_search MATCH ? ORDER BY q.code, q.id") +
           limitClause(limit, s.binds) + QStringLiteral(") ORDER BY p.code, p.id");
  return s;
}

SearchStatement accountNameCondition(Engine engine, const QString& folded) {
  SearchStatement s;
  if (engine == Engine::Sqlite && trigramSearchable(folded)) {
    s.tail = QStringLiteral(
        "a.id IN (SELECT rowid FROM account_search WHERE account_search MATCH ?)");
    s.binds << trigramPhrase(QStringLiteral("name_key"), folded);
  } else {
    s.tail = QStringLiteral("a.name_key %1 ? ESCAPE '\\'").arg(likeOperator(engine));
    s.binds << likeContains(folded);
  }
  return s;
}

}  // namespace vlm::server
