// The product and customer searches against the rule worked out here, in
// plain C++, over the rows of a reference catalogue on SQLite: the same
// rows, in the same order, as many as the limit lets through, whichever way
// the store answers (trigram index, walk in code order, scan) and on either
// engine (the test runs again on PostgreSQL as test_server_search_pg).
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "content/demo.h"
#include "datapacket.h"
#include "ops/pricing.h"
#include "store/sqlconnection.h"
#include "store/store.h"
#include "testdb.h"

using namespace vlm;
using namespace vlm::server;

namespace {

// Products whose keys hold the signs of LIKE and of the full-text query
// language, each beside a decoy that a sign taken for a wildcard or an
// operator would also find.
const QList<Product>& trickyProducts() {
  static const QList<Product> products = [] {
    QList<Product> list;
    const auto add = [&](const char* code, const char* name, const char* oem = "") {
      Product p;
      p.code = QString::fromUtf8(code);
      p.name = QString::fromUtf8(name);
      p.oemNo = QString::fromUtf8(oem);
      list << p;
    };
    add("ÖZ-001", "İndirim %50 yüzde");
    add("ÖZ-002", "İndirim 150 yüzde");         // "%50" read as a wildcard
    add("ÖZ-003", "Yağ_Filtre alt çizgi");
    add("ÖZ-004", "YağXFiltre harf");            // "G_F" read as a wildcard
    add("ÖZ-005", "Ters \\Özel\\ çizgi");
    add("ÖZ-006", "Ters Özel çizgi");            // the backslashes dropped
    add("ÖZ-007", "Tek 'Tırnak' işareti");
    add("ÖZ-008", "Çift \"Tırnak\" işareti");
    add("ÖZ-009", "Tırnak yok");
    add("ÖZ-010", "Kärcher ölçer");              // a letter outside ASCII kept by the fold
    add("öz-011", "küçük harfli kod", "AB-12.345/6");
    add("ÖZ-012", "Tırnak OR NEAR yıldız*");     // words of the query language
    return list;
  }();
  return products;
}

// One catalogue, filled the same way in every store that takes part.
DemoOptions catalogueOptions() {
  DemoOptions o = DemoOptions::fixture();
  o.products = 3000;
  return o;
}

void fill(Store& s) {
  generateDemo(s, catalogueOptions());
  for (const Product& p : trickyProducts()) s.addProduct(p);
}

struct Row {
  int id;
  QByteArray code, searchKey, compactKey;
};

// A copy of the catalogue on SQLite whose rows are read back raw.
struct Reference {
  QTemporaryDir dir;
  std::vector<Row> rows;
  QList<QPair<int, QString>> accounts;  // number, name key
  Reference() {
    const QString path = dir.filePath(QStringLiteral("referans.db"));
    fill(*openSqliteStore(path));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ref"));
      db.setDatabaseName(path);
      if (!db.open()) throw std::runtime_error("referans açılamadı");
      QSqlQuery q(db);
      q.exec(QStringLiteral("SELECT id, code, search_key, compact_key FROM products"));
      while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toString().toUtf8(),
                        q.value(2).toString().toUtf8(), q.value(3).toString().toUtf8()});
      q.exec(QStringLiteral("SELECT id, name_key FROM accounts"));
      while (q.next()) accounts.append({q.value(0).toInt(), q.value(1).toString()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ref"));
  }
};

Reference& reference() {
  static Reference r;
  return r;
}

// The store under test, on the engine the test runs on, filled like the
// reference.
struct Subject {
  QTemporaryDir dir;
  test::TestDatabase database{dir.filePath(QStringLiteral("veri.db"))};
  std::unique_ptr<Store> store;
  Subject() {
    store = database.open();
    fill(*store);
  }
};

Subject& subject() {
  static Subject s;
  return s;
}

QByteArray upperAscii(QByteArray s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// LIKE '%text%': ASCII letters without case, every other byte as it is.
bool holds(const QByteArray& key, const QByteArray& text) {
  return upperAscii(key).contains(upperAscii(text));
}

std::vector<int> expectedProducts(const QString& folded, const QString& compact, int limit) {
  if (folded.isEmpty()) return {};
  const QByteArray f = folded.toUtf8(), c = compact.toUtf8();
  std::vector<const Row*> found;
  for (const Row& r : reference().rows)
    if (holds(r.searchKey, f) || (!c.isEmpty() && holds(r.compactKey, c))) found.push_back(&r);
  std::sort(found.begin(), found.end(), [](const Row* a, const Row* b) {
    const int order = std::memcmp(a->code.constData(), b->code.constData(),
                                  size_t(std::min(a->code.size(), b->code.size())));
    if (order != 0) return order < 0;
    if (a->code.size() != b->code.size()) return a->code.size() < b->code.size();
    return a->id < b->id;
  });
  if (limit >= 0 && found.size() > size_t(limit)) found.resize(size_t(limit));
  std::vector<int> ids;
  for (const Row* r : found) ids.push_back(r->id);
  return ids;
}

// The three letters or digits the most search keys hold.
QString commonestTrigram() {
  std::map<QByteArray, int> held;
  for (const Row& r : reference().rows) {
    std::set<QByteArray> seen;
    for (qsizetype i = 0; i + 3 <= r.searchKey.size(); ++i) {
      const QByteArray t = r.searchKey.mid(i, 3);
      if (std::all_of(t.begin(), t.end(), [](char c) { return std::isalnum(uchar(c)); }))
        seen.insert(t);
    }
    for (const QByteArray& t : seen) ++held[t];
  }
  const auto top = std::max_element(held.begin(), held.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
  return QString::fromLatin1(top->first);
}

std::vector<int> ids(const DataSet& ds, const char16_t* column) {
  std::vector<int> out;
  const int col = ds.fieldIndex(column);
  for (int r = 0; r < ds.rowCount(); ++r) out.push_back(ds.intValue(r, col));
  return out;
}

std::vector<int> ids(const Table& t, const QString& column) {
  std::vector<int> out;
  for (int r = 0; r < t.rowCount(); ++r) out.push_back(t.value(r, column).toInt());
  return out;
}

}  // namespace

TEST(Search, ProductsFoundAreThoseOfTheRuleInCodeOrderUpToTheLimit) {
  Store& s = *subject().store;
  struct Case {
    const char* typed;  // as the user types it; folded as the operation does
    int limit;
    int atLeast;        // rows the rule finds, so that no case compares empty lists
  } cases[] = {
      {"FIL", 5000, 200},           // a common text, every row of it
      {"FIL", 100, 100},            // the limit reached
      {"FIL", 7, 7},
      {"FIL", 0, 0},
      {"fil", -1, 200},             // no limit
      {"BALATA", 5000, 50},         // six letters
      {"FREN BALATA", 5000, 10},    // a blank inside
      {"ZZQ", 5000, 0},             // nothing
      {"FI", 5000, 200},            // two letters: no trigram
      {"A", 50, 50},
      {"%50", 5000, 1},             // the signs of LIKE are letters
      {"%", 5000, 1},
      {"G_F", 5000, 1},
      {"_", 5000, 1},
      {"\\ÖZEL\\", 5000, 1},
      {"\\", 5000, 1},
      {"'TIRNAK'", 5000, 1},        // quotes
      {"\"TIRNAK\"", 5000, 1},
      {"\"", 5000, 1},
      {"çift \"tırnak", 5000, 1},    // one quote alone
      {"OR NEAR YILDIZ*", 5000, 1}, // the query language's words and signs
      {"yağ_filtre", 5000, 1},      // Turkish letters typed lower and upper
      {"YAĞ_FİLTRE", 5000, 1},
      {"ölçer", 5000, 1},
      {"ÖLÇER", 5000, 1},
      {"kärcher", 5000, 1},         // "ä" is upper-cased by the fold, then kept
      {"AB-12.345/6", 5000, 1},     // an OEM number with its punctuation
      {"ab12345/6", 5000, 1},       // without: the compact key holds it
      {"1-2", 5000, 1},             // three characters, two of them in the compact text
      {"öz-0", 5000, 12},           // codes, folded
      {"", 5000, 0},
  };
  for (const Case& c : cases) {
    const QString typed = QString::fromUtf8(c.typed);
    const QString folded = foldText(typed).trimmed(), compact = compactText(typed);
    const std::vector<int> expected = expectedProducts(folded, compact, c.limit);
    EXPECT_GE(int(expected.size()), c.atLeast) << c.typed;
    EXPECT_EQ(ids(*s.searchProductSet(folded, compact, c.limit), u"STOK_STOKNO"), expected)
        << c.typed << " " << c.limit;
    // The plain statement of the rule, too.
    EXPECT_EQ(ids(s.searchProducts(folded, compact, c.limit), QStringLiteral("STOK_STOKNO")),
              expected)
        << c.typed << " " << c.limit;
  }
}

TEST(Search, ATextManyProductsHoldFindsTheRowsOfTheRule) {
  // With a small limit the catalogue is walked in code order instead of
  // sorting the candidates: the same rows.
  Store& s = *subject().store;
  const QString common = commonestTrigram();
  ASSERT_GT(expectedProducts(common, common, -1).size(), reference().rows.size() / 4)
      << common.toStdString();
  for (int limit : {20, 100, 5000, -1}) {
    const std::vector<int> expected = expectedProducts(common, common, limit);
    EXPECT_EQ(ids(*s.searchProductSet(common, common, limit), u"STOK_STOKNO"), expected)
        << common.toStdString() << " " << limit;
  }
}

TEST(Search, KeysAreComparedAsTheyAreOutsideAscii) {
  // Texts the store is given as they are, not folded: ASCII letters match
  // without case, other letters only in the case of the key ("KÄRCHER").
  Store& s = *subject().store;
  struct Case {
    const char* folded;
    int rows;
  } cases[] = {{"KÄRCHER", 1}, {"kÄrcher", 1}, {"KäRCHER", 0}, {"kär", 0}, {"KÄR", 1},
               {"öz-0", 0},    {"ÖZ-011", 0}};
  for (const Case& c : cases) {
    const QString folded = QString::fromUtf8(c.folded);
    const std::vector<int> expected = expectedProducts(folded, {}, 5000);
    EXPECT_EQ(int(expected.size()), c.rows) << c.folded;
    EXPECT_EQ(ids(*s.searchProductSet(folded, {}, 5000), u"STOK_STOKNO"), expected) << c.folded;
  }
}

TEST(Search, ProductSetIsTheListOfThePlainStatement) {
  // Every column, not only the numbers: the packet sent is that of the
  // generic path.
  Store& s = *subject().store;
  for (const char* typed : {"FIL", "BALATA", "AB-12.345/6", "FI"}) {
    const QString text = QString::fromUtf8(typed);
    const QString folded = foldText(text), compact = compactText(text);
    EXPECT_EQ(encodeDataPacket(*s.searchProductSet(folded, compact, 300)),
              encodeDataPacket(*toDataSet(s.searchProducts(folded, compact, 300))))
        << typed;
  }
}

TEST(Search, CustomersFoundByNameAreThoseOfTheRule) {
  Store& s = *subject().store;
  const Scope all{Scope::All, 0};
  QStringList texts;
  // Three letters and more of every account's key, two letters, nothing.
  for (const auto& [id, key] : reference().accounts) texts << key.mid(2, 4) << key.left(3);
  texts << "A" << "ZZQ" << "%" << "_" << "%_\\";
  int found = 0;
  for (const QString& text : texts) {
    std::vector<int> expected;
    for (const auto& [id, key] : reference().accounts)
      if (holds(key.toUtf8(), text.toUtf8())) expected.push_back(id);
    const Table t = s.customers(all, 0, text);
    std::vector<int> got = ids(t, QStringLiteral("CARINO"));
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << text.toStdString();
    found += int(got.size());
  }
  EXPECT_GT(found, texts.size());
}

namespace {

// Runs statements on a database beside the store, as another program on
// the same database would.
void runSql(const QString& target, const QStringList& statements) {
  for (const QString& s : statements) test::runOn(target, s);
}

QStringList codesFound(Store& s, const char* folded) {
  const auto ds = s.searchProductSet(QString::fromUtf8(folded), {}, 100);
  QStringList codes;
  for (int r = 0; r < ds->rowCount(); ++r) codes << ds->stringValue(r, ds->fieldIndex(u"BARKOD"));
  return codes;
}

}  // namespace

TEST(Search, TheIndexFollowsRowsChangedAndRemovedByAnyWriter) {
  QTemporaryDir dir;
  test::TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  const QString path = database.target();
  auto s = database.open();
  Product p;
  for (const char* name : {"Yağ Filtresi", "Hava Filtresi", "Yakıt Filtresi"}) {
    p.code = QStringLiteral("KOD-%1").arg(s->productCount() + 1);
    p.name = QString::fromUtf8(name);
    s->addProduct(p);
  }
  EXPECT_EQ(codesFound(*s, "FILTRE"), (QStringList{"KOD-1", "KOD-2", "KOD-3"}));
  // A key written by another program in letters of either case: ASCII
  // letters match without case, as LIKE matches them.
  runSql(path, {"UPDATE products SET search_key = 'kod-1 Yağ Pompası', compact_key = 'KOD1' "
                "WHERE code = 'KOD-1'",
                "DELETE FROM products WHERE code = 'KOD-2'"});
  EXPECT_EQ(codesFound(*s, "FILTRE"), (QStringList{"KOD-3"}));
  EXPECT_EQ(codesFound(*s, "POMPA"), (QStringList{"KOD-1"}));
  EXPECT_EQ(codesFound(*s, "KOD-"), (QStringList{"KOD-1", "KOD-3"}));

  // On SQLite the searches of three characters and more read the index,
  // not the rows: emptied behind the store's back, it finds nothing;
  // shorter texts still scan.
  if (database.postgres()) return;
  runSql(path, {"INSERT INTO product_search(product_search) VALUES ('delete-all')"});
  EXPECT_EQ(codesFound(*s, "POMPA"), QStringList());
  EXPECT_EQ(codesFound(*s, "PO"), (QStringList{"KOD-1"}));
}

TEST(Search, ADatabaseOfTheFirstSchemaGetsItsRowsIndexedWhenOpened) {
  QTemporaryDir dir;
  test::TestDatabase database(dir.filePath(QStringLiteral("veri.db")));
  const QString path = database.target();
  {
    auto s = database.open();
    Product p;
    p.code = QStringLiteral("ESKİ-1");
    p.name = QStringLiteral("Debriyaj Seti");
    s->addProduct(p);
    Account a;
    a.code = QStringLiteral("120.01");
    a.name = QStringLiteral("Öztürk Otomotiv");
    s->addAccount(a);
  }
  // Back to the first schema, the rows kept.
  QStringList back{"UPDATE schema_version SET version = 1"};
  if (database.postgres()) {
    back << "DROP INDEX products_search_key_trgm" << "DROP INDEX products_compact_key_trgm"
         << "DROP INDEX accounts_name_key_trgm";
  } else {
    back << "DROP TABLE product_search" << "DROP TABLE account_search"
         << "DROP INDEX products_id_code";
    for (const char* table : {"product", "account"})
      for (const char* when : {"insert", "update", "delete"})
        back << QStringLiteral("DROP TRIGGER %1_search_%2").arg(table, when);
  }
  runSql(path, back);
  auto s = database.open();
  EXPECT_EQ(codesFound(*s, "DEBRIYAJ"), (QStringList{"ESKİ-1"}));
  EXPECT_EQ(s->customers({Scope::All, 0}, 0, QStringLiteral("OZTURK")).rowCount(), 1);
}
