// The storage interface on SQLite or PostgreSQL through Qt Sql: one
// connection per thread, every value bound. The SQL is the same on both
// engines but for what the dialect words differently.
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

#include "store/schema.h"
#include "store/datasetread.h"
#include "store/productsearch.h"
#include "store/sqlconnection.h"
#include "store/store.h"

namespace vlm::server {

// Maps an order status code to its display text; only codes 2 through 7 have a text of their own,
// and any other value, such as 0, 1, 8 or a negative code, falls through to the default below.
// kStatusText repeats this mapping in SQL, so a code added or renamed here must be changed there
// as well, or lists built in SQL and texts built here will disagree.
QString orderStatusText(int status) {
  switch (status) {
    case 2: return QStringLiteral("Alındı");
    case 3: return QStringLiteral("Onaylandı");
    case 4: return QStringLiteral("Görüldü");
    case 5: return QStringLiteral("Parçalı Hazırlandı");
    case 6: return QStringLiteral("Hazırlandı");
    case 7: return QStringLiteral("Sevk Edildi");
  }
  return QStringLiteral("Bilinmiyor");
}

namespace {

// One- and two-letter aliases for the column types, so that the long column tables below stay one
// entry per line.
constexpr auto I = ColumnType::Integer;
constexpr auto F = ColumnType::Float;
constexpr auto T = ColumnType::Text;
constexpr auto M = ColumnType::Memo;
constexpr auto D = ColumnType::Date;
constexpr auto DT = ColumnType::DateTime;

// Formats a moment as text of the form yyyy-MM-ddTHH:mm:ss, which sorts in the same order as time.
// The substr(…, 1, 10) and substr(…, 12, 5) expressions below rely on this layout. An invalid
// value is replaced by the current time, so a default-constructed QDateTime stores "now" and never
// an empty string.
QString iso(const QDateTime& dt) {
  return (dt.isValid() ? dt : QDateTime::currentDateTime())
      .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}
// Dates are stored as ISO text. An invalid date becomes an empty string, unlike the QDateTime form
// above, which falls back to now.
QString iso(const QDate& d) {
  return d.isValid() ? d.toString(Qt::ISODate) : QString();
}
// Ids of zero or below are bound as a typed integer null, so that optional foreign keys store NULL
// and not a dangling 0. Reads use COALESCE(x, 0) to turn them back into 0.
QVariant nullIfZero(int id) {
  return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

// SQL of the status text of an order, in step with orderStatusText.
const QString kStatusText = QStringLiteral(
    "CASE o.status WHEN 2 THEN 'Alındı' WHEN 3 THEN 'Onaylandı' WHEN 4 THEN 'Görüldü' "
    "WHEN 5 THEN 'Parçalı Hazırlandı' WHEN 6 THEN 'Hazırlandı' WHEN 7 THEN 'Sevk Edildi' "
    "ELSE 'Bilinmiyor' END");

// Quantity still owed on received orders, per product.
QString receivedOrders(const Dialect& d) {
  // A correlated subquery on the outer alias `p`, so it can only be used where products are joined
  // as `p`. Each line's open quantity is clamped at 0 before summing. For example, lines of 10−4−0
  // and 5−7−0 give 6 + 0 = 6, not 4. A product with no lines gives 0 through COALESCE.
  return QStringLiteral("(SELECT COALESCE(SUM(") +
         d.greatest(QStringLiteral("r.quantity - r.delivered - r.cancelled"), QStringLiteral("0")) +
         QStringLiteral("), 0) FROM order_lines r WHERE r.product_id = p.id)");
}

// Quantity of an order line `l` still owed.
QString openQuantity(const Dialect& d) {
  // Open quantity of the line aliased `l`: ordered minus delivered minus cancelled, never below 0.
  // For example, 10 − 3 − 2 gives 5, and 4 − 5 − 0 gives 0. The same expression filters open lines
  // in orderLines and counters.
  return d.greatest(QStringLiteral("l.quantity - l.delivered - l.cancelled"), QStringLiteral("0"));
}

// Columns that every product list carries, before the account's prices.
QList<Col> productColumns(const Dialect& d) {
  // The order of this list is the column order of every product table, whether read into a Table
  // or a DataSet. Both RESIM and K are boolean expressions returned as Integer columns.
  // ALINANSIPARIS needs the alias `p`, which newSql, campaignSql and the product search tails
  // supply.
  return {
      {"DURUM", I, "p.state"},
      {"OEM1", M, "p.oem1"},
      {"OEM2", M, "p.oem2"},
      {"OEM3", M, "p.oem3"},
      {"OEM4", M, "p.oem4"},
      {"BARKOD", T, "p.code"},
      {"ADI", T, "p.name"},
      {"STOK_STOKNO", I, "p.id"},
      {"FINISHKOD", T, "p.finish_code"},
      {"URETICIKODU", T, "p.producer_code"},
      {"RESIM", I, "(p.picture_id IS NOT NULL)"},
      {"BARKOD_BARKODNO", T, "p.barcode_no"},
      {"DIGERADI", T, "p.other_name"},
      {"DPKOD", T, "p.dp_code"},
      {"OEMNO", T, "p.oem_no"},
      {"BIRIM", T, "p.unit"},
      {"MARKA", T, "p.make"},
      {"MODEL", T, "p.model"},
      {"ANAGRUP", T, "p.grp"},
      {"OZELKOD", T, "p.special_code"},
      {"KALAN", F, "p.stock"},
      {"PKOD", T, "p.p_code"},
      {"KDV", F, "p.vat"},
      {"ALINANSIPARIS", F, receivedOrders(d)},
      {"VERILENSIPARIS", F, "p.on_order"},
      {"LISTEFIYAT1", F, "p.list_price"},
      {"ESKIFIYAT", F, "p.list_price"},
      {"KAMPFIYAT", F, "p.campaign_price"},
      {"FIYAT", F, "p.list_price"},
      {"Y", I, "p.is_new"},
      {"K", I, "(p.campaign_price > 0)"},
  };
}

// Columns shared by cart lines and order lines. `l` is the line, `p` the
// product, `a` the account, `u` the placing user; `kind` tells which.
enum class LineKind { Cart, Order };
// Builds the column list for cart lines or order lines from the same table, so both lists share
// their leading columns and order. Cart lines take their time from l.created; order lines take it
// from o.created and need the aliases o, dm and ct, which orderJoins supplies.
QList<Col> lineColumns(LineKind kind, const Dialect& d) {
  // Where the two kinds differ, cart lines use a constant 0 or the line's own fields, while order
  // lines use order fields.
  const bool cart = kind == LineKind::Cart;
  // The created text has the form yyyy-MM-ddTHH:mm:ss. TARIH takes characters 1–10, the date, and
  // SAAT takes characters 12–16, the HH:mm part.
  const QString created = cart ? QStringLiteral("l.created") : QStringLiteral("o.created");
  // The four INDIRIMORANI columns must stay adjacent and in order, because fillRatesText reads
  // them as INDIRIMORANI1 plus 0 to 3. INDIRIMYAZI starts as an empty string and is filled in
  // afterwards from those rates.
  QList<Col> cols = {
      {"SEC", I, cart ? "l.selected" : "0"},
      {"VERILISTARIHI", DT, created},
      {"BARKOD", T, "p.code"},
      {"FINISHKOD", T, "p.finish_code"},
      {"OEMNO", T, "p.oem_no"},
      {"STOKADI", T, "p.name"},
      {"MIKTAR", F, "l.quantity"},
      {"BIRIMFIYAT", F, "l.price"},
      {"TUTAR", F, "l.gross"},
      {"INDIRIMYAZI", T, "''"},
      {"NETBIRIMFIYAT", F, "l.net_unit"},
      {"KDV", F, "l.vat"},
      {"VERGITUTARI", F, "l.vat_amount"},
      {"NETTUTAR", F, "l.net"},
      {"VEREN", T, "COALESCE(u.login, '')"},
      {"DURUM", I, "p.state"},
      {"SIPARISNO", I, cart ? "0" : "o.id"},
      {"TARIH", D, "substr(" + created + ", 1, 10)"},
      {"KUR", T, "'TL'"},
      {"SAAT", T, "substr(" + created + ", 12, 5)"},
      {"ACIKLAMA", T, "l.note"},
      {"OEM1", M, "p.oem1"},
      {"OEM2", M, "p.oem2"},
      {"OEM3", M, "p.oem3"},
      {"OEM4", M, "p.oem4"},
      {"DIGERADI", T, "p.other_name"},
      {"DPKOD", T, "p.dp_code"},
      {"MARKA", T, "p.make"},
      {"MODEL", T, "p.model"},
      {"ANAGRUP", T, "p.grp"},
      {"OZELKOD", T, "p.special_code"},
      {"PKOD", T, "p.p_code"},
      {"INDIRIMORANI1", F, "l.disc1"},
      {"INDIRIMORANI2", F, "l.disc2"},
      {"INDIRIMORANI3", F, "l.disc3"},
      {"INDIRIMORANI4", F, "l.disc4"},
      {"SIRANO", I, cart ? "l.id" : "l.cart_line_id"},
      {"CARINO", I, "a.id"},
      {"AKTAR", I, "0"},
      {"STOKNO", I, "p.id"},
      {"INDIRIMTUTAR", F, "l.discount"},
      {"KURTL", F, "1.0"},
      {"VERENIDNO", I, "COALESCE(u.id, 0)"},
      {"TESLIMID", I, cart ? "0" : "COALESCE(o.delivery_id, 0)"},
      {"KARGOID", I, cart ? "0" : "COALESCE(o.cargo_type_id, 0)"},
      {"IDNO", I, cart ? "l.id" : "o.id"},
      {"VERENSIRANO", I, "COALESCE(u.id, 0)"},
      {"CARIKOD", T, "a.code"},
      {"CARIADI", T, "a.name"},
      {"STOK_STOKNO", I, "p.id"},
      {"URETICIKODU", T, "p.producer_code"},
      {"K", I, "l.campaign"},
      {"KALAN", F, cart ? QStringLiteral("p.stock") : openQuantity(d)},
  };
  // Order lines get these extra columns at the end, so every column shared with cart lines keeps
  // the same index in both kinds. TESLIM and KARGO need the dm and ct joins from orderJoins.
  if (!cart) {
    cols += {
        {"ILKFIYAT", F, "l.first_price"},
        {"TESLIMEDILEN", F, "l.delivered"},
        {"ELDEKI", F, "p.stock"},
        {"ALINANSIPARIS", F, receivedOrders(d)},
        {"VERILENSIPARIS", F, "p.on_order"},
        {"TESLIM", T, "COALESCE(dm.name, '')"},
        {"KARGO", T, "COALESCE(ct.name, '')"},
        {"STOKHAR_NO", I, "l.id"},
    };
  }
  // The caller pairs this list with a FROM tail that binds the aliases l, p, a and u, plus o, dm
  // and ct for orders.
  return cols;
}

// INDIRIMYAZI from the four rate columns, row by row.
void fillRatesText(Table& t) {
  // Fills INDIRIMYAZI in each row from the four discount rates. It does nothing when either column
  // is missing, so it can be called on any line table.
  const int text = t.indexOf(QStringLiteral("INDIRIMYAZI"));
  // Only the first rate column is looked up; the next three are taken as r1+1 to r1+3, which
  // relies on the column order in lineColumns.
  const int r1 = t.indexOf(QStringLiteral("INDIRIMORANI1"));
  if (text < 0 || r1 < 0) return;
  for (QVariantList& row : t.rows) {
    const Rates r{row[r1].toDouble(), row[r1 + 1].toDouble(), row[r1 + 2].toDouble(),
                  row[r1 + 3].toDouble()};
    // The text is built by ratesText from the four rates and replaces the empty string placeholder
    // selected in SQL.
    row[text] = ratesText(r);
  }
}

// The same for a dataset read straight from the database.
void fillRatesText(DataSet& ds) {
  // Does the same work as the Table overload, but for a DataSet, whose INDIRIMYAZI column is
  // rebuilt through a DataSetFiller and not edited in place.
  const int text = ds.fieldIndex(u"INDIRIMYAZI");
  const int r1 = ds.fieldIndex(u"INDIRIMORANI1");
  if (text < 0 || r1 < 0) return;
  DataSetFiller fill(ds);
  // The column is cleared and then refilled by appending one value per row in row order, so the
  // appended texts line up with rows 0 to rowCount−1.
  fill.clearColumn(text);
  fill.reserve(text, ds.rowCount());
  for (int r = 0; r < ds.rowCount(); ++r) {
    const Rates rates{ds.floatValue(r, r1), ds.floatValue(r, r1 + 1), ds.floatValue(r, r1 + 2),
                      ds.floatValue(r, r1 + 3)};
    fill.appendUtf8(text, ratesText(rates).toUtf8());
  }
  // Closes the filling once every row has its text.
  fill.finish();
}

// The statement's running balance and debtor/creditor mark.
QString balanceSql() {
  // A running sum of debit minus credit over the rows in date order, with ties broken by id. It
  // uses the same order as the statement's ORDER BY, so each row shows the balance after that row.
  // For example, debit 100 and then credit 30 give 100 and then 70.
  return QStringLiteral("SUM(m.debit - m.credit) OVER (ORDER BY m.date, m.id)");
}

// Customers a scope covers, as an SQL condition on `a` with one bound value.
QString scopeCondition(const Scope& s) {
  // Each kind yields a condition with exactly one placeholder, so callers can always bind
  // scopeValue in the same position. The All case casts its bound value and tests it for non-null,
  // which is true for the 0 bound by scopeValue and keeps the placeholder count the same as in the
  // other cases.
  switch (s.kind) {
    case Scope::All: return QStringLiteral("(CAST(? AS INTEGER) IS NOT NULL)");
    case Scope::Seller: return QStringLiteral("a.seller_id = ?");
    case Scope::Account: return QStringLiteral("a.id = ?");
  }
  return QStringLiteral("1 = 0");
}
// The one value bound to scopeCondition's placeholder: 0 for All, otherwise the seller or account
// id.
QVariant scopeValue(const Scope& s) {
  return s.kind == Scope::All ? QVariant(0) : QVariant(s.id);
}

// The Store on top of Qt Sql. Each call takes its own thread's connection from pool_, and dialect_
// supplies the SQL words that differ between SQLite and PostgreSQL.
class SqlStore final : public Store {
 public:
  // pool_ is declared before dialect_, so it is built first. Migration runs in the body, after
  // both members exist, on the connection of the thread that constructs the store.
  explicit SqlStore(const StoreTarget& target) : pool_(target), dialect_(target.engine) {
    migrate();
  }

  // Returns the calling thread's connection, opened on first use. Methods call this per call and
  // do not keep the connection between calls.
  QSqlDatabase db() { return pool_.database(); }

  // ---- transactions ----
  void transaction(const std::function<void()>& work) override {
    // The nesting depth is thread_local, so it is per thread and shared by every store used on
    // that thread. Inner calls run inside the outer BEGIN and COMMIT without starting their own.
    thread_local int depth = 0;
    if (depth > 0) {
      work();
      return;
    }
    QSqlDatabase d = db();
    // The begin statement comes from the dialect, so each engine can start the transaction in its
    // own way for writing.
    runStatement(d, dialect_.beginWrite());
    ++depth;
    try {
      work();
      // The depth is lowered before COMMIT. If COMMIT itself throws, the handler below resets it
      // to 0 and rolls back.
      --depth;
      runStatement(d, QStringLiteral("COMMIT"));
    } catch (...) {
      // Any exception from any level ends the whole transaction. The depth goes back to 0 so the
      // next call on this thread starts fresh, and the exception propagates to the caller
      // unchanged.
      depth = 0;
      // The rollback uses a plain query with its result ignored, so a failed rollback cannot
      // replace the exception being rethrown.
      QSqlQuery rollback(d);
      rollback.exec(QStringLiteral("ROLLBACK"));
      throw;
    }
  }

  // Brings the schema up to the number of steps returned by migrations(), all in one transaction,
  // so either every pending step and its version bump commit together or nothing does.
  void migrate() {
    QSqlDatabase d = db();
    // The journal mode is set for SQLite only, and before the transaction begins.
    if (!dialect_.postgres()) {
      QSqlQuery q(d);
      q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    transaction([&] {
      // The dialect's lock statements run first inside the transaction, so two servers starting on
      // the same database take turns migrating.
      for (const QString& lock : dialect_.migrationLock()) runStatement(d, lock);
      runStatement(d, QStringLiteral(
                          "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)"));
      // -1 means the version table exists but has no row yet. A new database gets version 0 and
      // then runs every step from the first.
      int version = currentVersion(d);
      if (version < 0) {
        Sql(d, QStringLiteral("INSERT INTO schema_version(version) VALUES (0)")).exec();
        version = 0;
      }
      const auto& steps = migrations();
      // A database newer than this server's step list is refused. The throw rolls back the
      // transaction, so not even the version row is left changed.
      if (version > steps.size())
        throw StoreError("Veritabanı bu sunucudan yeni: şema sürümü " + std::to_string(version) +
                         ", bu sunucu en çok " + std::to_string(steps.size()) +
                         ". sürümü açar. Sunucunun yeni sürümünü kurun; veritabanı "
                         "değiştirilmedi.");
      // Step v upgrades version v to v+1. For example, version 2 with 5 steps runs steps 2, 3 and
      // 4 and leaves the version at 5.
      for (int v = version; v < steps.size(); ++v) {
        for (const QString& stmt : migrationStatements(steps[v], dialect_)) runStatement(d, stmt);
        Sql(d, QStringLiteral("UPDATE schema_version SET version = ?")).bind(v + 1).exec();
      }
    });
  }

  // Returns the stored version, or -1 when the table has no row.
  static int currentVersion(const QSqlDatabase& d) {
    Sql q(d, QStringLiteral("SELECT version FROM schema_version"));
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
  }

  // Reads the version again on each call, through the calling thread's connection.
  int schemaVersion() override { return currentVersion(db()); }

  // ---- settings ----
  QString setting(const QString& key, const QString& fallback) override {
    // Returns the stored value of a setting, or fallback when the key has no row.
    Sql q(db(), QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    q.bind(key).exec();
    return q.next() ? q.value(0).toString() : fallback;
  }
  void setSetting(const QString& key, const QString& value) override {
    // An upsert: writing an existing key replaces its value, so each key holds one row.
    Sql(db(), QStringLiteral("INSERT INTO settings(key, value) VALUES (?, ?) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"))
        .bind(key)
        .bind(value)
        .exec();
  }

  // Inserts one row and returns its number (both engines return it the
  // same way; PostgreSQL has no "last row" of a connection).
  int insert(const QString& text, const QVariantList& values) {
    // RETURNING id is appended to the caller's INSERT, so text must be one single-row INSERT with
    // exactly as many placeholders as values. Both engines return the new id as a result row.
    Sql q(db(), text + QStringLiteral(" RETURNING id"));
    for (const QVariant& v : values) q.bind(v);
    q.exec();
    // No returned row means the new id is unknown, so this throws and does not return a made-up
    // id.
    if (!q.next()) throw StoreError("Eklenen satırın numarası alınamadı");
    return q.value(0).toInt();
  }

  // ---- seeding ----
  int addSeller(const Seller& s) override {
    // The new seller's id is returned to the caller.
    return insert(QStringLiteral("INSERT INTO sellers(name, phone, mail) VALUES (?, ?, ?)"),
                  {s.name, s.phone, s.mail});
  }

  // The 33 placeholders match the 33 bound values in order; a column added to the list needs both
  // a placeholder and a value in the same place.
  int addAccount(const Account& a) override {
    // name_key is stored already folded with foldText from the code, name, contact and city, each
    // separated by a space, so searches by account name compare folded text. The account's seller
    // is bound through nullIfZero, so 0 stores NULL.
    return insert(
        QStringLiteral(
            "INSERT INTO accounts(code, name, name_key, special_code, main_group, sub_group, "
            "address1, address2, district, city, country, phone1, phone2, fax1, fax2, gsm, email, "
            "contact, tax_office, tax_number, kod1, kod2, kod3, kod4, kod5, seller_id, disc1, "
            "disc2, disc3, disc4, payment_days, overdue_days, overdue_months) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {a.code,
         a.name,
         foldText(a.code + QLatin1Char(' ') + a.name + QLatin1Char(' ') + a.contact +
                  QLatin1Char(' ') + a.city),
         a.specialCode,
         a.mainGroup,
         a.subGroup,
         a.address1,
         a.address2,
         a.district,
         a.city,
         a.country,
         a.phone1,
         a.phone2,
         a.fax1,
         a.fax2,
         a.gsm,
         a.email,
         a.contact,
         a.taxOffice,
         a.taxNumber,
         a.kod1,
         a.kod2,
         a.kod3,
         a.kod4,
         a.kod5,
         nullIfZero(a.sellerId),
         a.discounts[0],
         a.discounts[1],
         a.discounts[2],
         a.discounts[3],
         a.paymentDays,
         a.overdueCheckDays,
         a.overdueCheckMonths});
  }

  // active is stored as 1 or 0. Account and seller ids of 0 are stored as NULL.
  int addUser(const User& u) override {
    return insert(QStringLiteral("INSERT INTO users(login, password, mail, active, customer_type, "
                                 "account_id, seller_id) VALUES (?,?,?,?,?,?,?)"),
                  {u.login, u.password, u.mail, u.active ? 1 : 0, u.customerType,
                   nullIfZero(u.accountId), nullIfZero(u.sellerId)});
  }

  // Links a workstation identity to a user. Binding an identity again replaces its user, so each
  // identity has at most one row.
  void bindWorkstation(const QString& identity, int userId) override {
    Sql(db(), QStringLiteral("INSERT INTO workstations(identity, user_id) VALUES (?, ?) "
                             "ON CONFLICT(identity) DO UPDATE SET user_id = excluded.user_id"))
        .bind(identity)
        .bind(userId)
        .exec();
  }

  // Null account and seller ids come back as 0, the same convention nullIfZero uses on write.
  // active is true only for the stored value 1.
  std::optional<User> user(int userId) override {
    Sql q(db(), QStringLiteral("SELECT login, password, mail, active, customer_type, "
                               "COALESCE(account_id, 0), COALESCE(seller_id, 0) "
                               "FROM users WHERE id = ?"));
    q.bind(userId).exec();
    if (!q.next()) return std::nullopt;
    User u;
    u.login = q.value(0).toString();
    u.password = q.value(1).toString();
    u.mail = q.value(2).toString();
    u.active = q.value(3).toInt() == 1;
    u.customerType = q.value(4).toInt();
    u.accountId = q.value(5).toInt();
    u.sellerId = q.value(6).toInt();
    return u;
  }

  // The mime type is stored as text from its Latin-1 bytes, and pictureQuery reads it back with
  // toLatin1.
  int addPicture(const Picture& p) override {
    return insert(QStringLiteral("INSERT INTO pictures(mime, data) VALUES (?, ?)"),
                  {QString::fromLatin1(p.mime), p.data});
  }

  // Goes through the bulk path with a list of one product. value(0) returns 0 if no id came back.
  int addProduct(const Product& p) override { return addProducts({p}).value(0); }

  // Returns the new delivery mode's id.
  int addDeliveryMode(const QString& name) override {
    return insert(QStringLiteral("INSERT INTO delivery_modes(name) VALUES (?)"), {name});
  }
  int addCargoType(const QString& name) override {
    return insert(QStringLiteral("INSERT INTO cargo_types(name) VALUES (?)"), {name});
  }
  // Stores a cargo company under a cargo type, with its warning text; cargoCompanies lists them by
  // type.
  int addCargoCompany(int typeId, const QString& name, const QString& warning) override {
    return insert(
        QStringLiteral("INSERT INTO cargo_companies(cargo_type_id, name, warning) VALUES (?,?,?)"),
        {typeId, name, warning});
  }

  // Amounts are worked out here by lineAmounts and stored with the line, and later reads use the
  // stored figures. delivered is capped at quantity, so 12 delivered on a line of 10 stores 10.
  // first_price falls back to price when it is 0 or below.
  int insertOrderLine(int orderId, const OrderLineInput& l) {
    const LineAmounts a = lineAmounts(l.quantity, l.price, l.rates, l.vat);
    return insert(
        QStringLiteral("INSERT INTO order_lines(order_id, product_id, cart_line_id, quantity, "
                       "delivered, price, first_price, vat, disc1, disc2, disc3, disc4, gross, "
                       "discount, net, net_unit, vat_amount, campaign, note) VALUES "
                       "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {orderId, l.productId, l.cartLineId, l.quantity, std::min(l.delivered, l.quantity), l.price,
         l.firstPrice > 0 ? l.firstPrice : l.price, l.vat, l.rates[0], l.rates[1], l.rates[2],
         l.rates[3], a.gross, a.discount, a.net, a.netUnit, a.vat, l.campaign, l.note});
  }

  // The header and all its lines are written in one transaction, so a failed line leaves no
  // partial order behind.
  int addOrder(const Order& o) override {
    int id = 0;
    transaction([&] {
      // insert and insertOrderLine run on this thread's connection, which is the same connection
      // that holds the open transaction.
      id = insert(QStringLiteral("INSERT INTO orders(account_id, user_id, created, status, "
                                 "delivery_id, cargo_type_id, cargo_company_id, customer_note, "
                                 "our_note, seller_note) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                  {o.accountId, nullIfZero(o.userId), iso(o.created), o.status,
                   nullIfZero(o.deliveryId), nullIfZero(o.cargoTypeId),
                   nullIfZero(o.cargoCompanyId), o.customerNote, o.ourNote, o.sellerNote});
      for (const OrderLineInput& l : o.lines) insertOrderLine(id, l);
    });
    return id;
  }

  // The invoice header and its lines commit together. Each line's amounts are computed with
  // lineAmounts before it is stored.
  int addInvoice(const Invoice& inv) override {
    int id = 0;
    transaction([&] {
      id = insert(
          QStringLiteral("INSERT INTO invoices(account_id, date, kind, doc_no, "
                         "seller_name, payment_days, waybill_no, waybill_date, "
                         "order_doc_no, order_date) VALUES (?,?,?,?,?,?,?,?,?,?)"),
          {inv.accountId, iso(inv.date), inv.kind, inv.docNo, inv.sellerName, inv.paymentDays,
           inv.waybillNo, iso(inv.waybillDate), inv.orderDocNo, iso(inv.orderDate)});
      for (const InvoiceLine& l : inv.lines) {
        const LineAmounts a = lineAmounts(l.quantity, l.price, l.rates, l.vat);
        insert(
            QStringLiteral("INSERT INTO invoice_lines(invoice_id, product_id, quantity, price, "
                           "vat, disc1, disc2, disc3, disc4, expense, gross, discount, net, "
                           "net_unit, vat_amount, note) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {id, l.productId, l.quantity, l.price, l.vat, l.rates[0], l.rates[1], l.rates[2],
             l.rates[3], l.expense, a.gross, a.discount, a.net, a.netUnit, a.vat, l.note});
      }
    });
    return id;
  }

  // Dates are stored with iso. An invalid due date becomes an empty string, while an invalid QDate
  // in the date field does the same.
  int addCollection(const Collection& c) override {
    return insert(QStringLiteral("INSERT INTO collections(account_id, date, kind, type, doc_no, "
                                 "due, amount, description, ref) VALUES (?,?,?,?,?,?,?,?,?)"),
                  {c.accountId, iso(c.date), c.kind, c.type, c.docNo, iso(c.due), c.amount,
                   c.description, c.ref});
  }

  // The receipt bytes are stored with the payment, and posReceipt reads them back.
  int addPosPayment(const PosPayment& p) override {
    return insert(
        QStringLiteral("INSERT INTO pos_payments(collection_id, date, card_masked, "
                       "auth_code, amount, installments, receipt) VALUES (?,?,?,?,?,?,?)"),
        {p.collectionId, iso(p.date), p.cardMasked, p.authCode, p.amount, p.installments,
         p.receiptPdf});
  }

  // Movements carry the debit and credit amounts that statement, customers, monthlyTotals and
  // accountCard sum.
  int addMovement(const Movement& m) override {
    return insert(
        QStringLiteral("INSERT INTO movements(account_id, date, kind_name, doc_no, "
                       "debit, credit, description, doc_id) VALUES (?,?,?,?,?,?,?,?)"),
        {m.accountId, iso(m.date), m.kindName, m.docNo, m.debit, m.credit, m.description, m.docId});
  }

  // Each slot holds one banner; setting it again replaces its mime type and data.
  void setBanner(int slot, const Picture& p) override {
    Sql(db(),
        QStringLiteral("INSERT INTO banners(slot, mime, data) VALUES (?,?,?) ON CONFLICT(slot) "
                       "DO UPDATE SET mime = excluded.mime, data = excluded.data"))
        .bind(slot)
        .bind(QString::fromLatin1(p.mime))
        .bind(p.data)
        .exec();
  }

  int addAnnouncement(const Announcement& a) override {
    return insert(
        QStringLiteral("INSERT INTO announcements(position, title, action, jpeg) VALUES (?,?,?,?)"),
        {a.position, a.title, a.action, a.jpeg});
  }

  // Returns 0 only if the count query yields no row.
  qint64 productCount() override {
    Sql q(db(), QStringLiteral("SELECT COUNT(*) FROM products"));
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
  }

  // Account ids are returned in ascending order.
  QList<int> accountIds() override {
    Sql q(db(), QStringLiteral("SELECT id FROM accounts ORDER BY id"));
    q.exec();
    QList<int> ids;
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  }

  // ---- login ----
  std::optional<Login> loginQuery(const QString& from, const QString& where,
                                  const QVariantList& binds) {
    // Assembles one login query. from must start with the four workstation columns (13 to 16) and
    // then its FROM clause, joining users as `u`. The seller is the user's own seller if set,
    // otherwise the account's seller.
    Sql q(db(),
          QStringLiteral("SELECT u.id, u.login, u.password, u.mail, u.active, u.customer_type, "
                         "COALESCE(a.id, 0), COALESCE(a.code, ''), COALESCE(a.name, ''), "
                         "COALESCE(s.id, 0), COALESCE(s.name, ''), COALESCE(s.phone, ''), "
                         "COALESCE(s.mail, ''), ") +
              from +
              QStringLiteral(" LEFT JOIN accounts a ON a.id = u.account_id "
                             "LEFT JOIN sellers s ON s.id = "
                             "COALESCE(u.seller_id, a.seller_id) WHERE ") +
              where);
    // The caller's binds are applied in the order of their placeholders in where.
    for (const QVariant& b : binds) q.bind(b);
    q.exec();
    // Reads columns 0 to 16 in the order of the SELECT list and the from fragment.
    if (!q.next()) return std::nullopt;
    Login l;
    l.userId = q.value(0).toInt();
    l.login = q.value(1).toString();
    l.password = q.value(2).toString();
    l.userMail = q.value(3).toString();
    l.active = q.value(4).toInt() == 1;
    l.customerType = q.value(5).toInt();
    l.accountId = q.value(6).toInt();
    l.accountCode = q.value(7).toString();
    l.accountName = q.value(8).toString();
    l.sellerId = q.value(9).toInt();
    l.sellerName = q.value(10).toString();
    l.sellerPhone = q.value(11).toString();
    l.sellerMail = q.value(12).toString();
    l.computerName = q.value(13).toString();
    l.osUser = q.value(14).toString();
    l.localIp = q.value(15).toString();
    l.publicIp = q.value(16).toString();
    return l;
  }

  std::optional<Login> workstationLogin(const QString& identity) override {
    // An inner JOIN, so an identity with no workstation row, or whose user is gone, yields no
    // login.
    return loginQuery(QStringLiteral("w.computer_name, w.os_user, w.local_ip, w.public_ip "
                                     "FROM workstations w JOIN users u ON u.id = w.user_id"),
                      QStringLiteral("w.identity = ?"), {identity});
  }

  std::optional<Login> userLogin(const QString& login, const QString& password) override {
    // Four empty strings stand in for the workstation columns. If several users share a login and
    // password, the one with the lowest id is used, because where carries its own ORDER BY and
    // LIMIT.
    return loginQuery(QStringLiteral("'', '', '', '' FROM users u"),
                      QStringLiteral("u.login = ? AND u.password = ? ORDER BY u.id LIMIT 1"),
                      {login, password});
  }

  void noteWorkstation(const QString& identity, const QString& computerName, const QString& osUser,
                       const QString& localIp, const QString& publicIp) override {
    // Only updates: an identity with no row from bindWorkstation changes nothing. last_seen is set
    // to the current time.
    Sql(db(), QStringLiteral("UPDATE workstations SET computer_name = ?, os_user = ?, "
                             "local_ip = ?, public_ip = ?, last_seen = ? WHERE identity = ?"))
        .bind(computerName)
        .bind(osUser)
        .bind(localIp)
        .bind(publicIp)
        .bind(iso(QDateTime::currentDateTime()))
        .bind(identity)
        .exec();
  }

  // The account's card: its fields, its seller, its debit and credit totals from movements, and
  // the lowest-id user of type 3 or 4 on the account. LEFT JOINs keep the row when there is no
  // seller or user, with empty strings in their place.
  std::optional<AccountCard> accountCard(int accountId) override {
    Sql q(db(), QStringLiteral(
                    "SELECT a.code, a.name, a.special_code, a.main_group, a.sub_group, a.address1, "
                    "a.address2, a.district, a.city, a.country, a.phone1, a.phone2, a.fax1, "
                    "a.fax2, a.gsm, a.email, a.contact, a.tax_office, a.tax_number, "
                    "COALESCE(a.seller_id, 0), a.disc1, a.disc2, a.disc3, a.disc4, "
                    "a.payment_days, COALESCE(s.name, ''), COALESCE(s.phone, ''), "
                    "COALESCE(s.mail, ''), "
                    "(SELECT COALESCE(SUM(debit), 0) FROM movements WHERE account_id = a.id), "
                    "(SELECT COALESCE(SUM(credit), 0) FROM movements WHERE account_id = a.id), "
                    "COALESCE(u.login, ''), COALESCE(u.password, ''), COALESCE(u.mail, '') "
                    "FROM accounts a LEFT JOIN sellers s ON s.id = a.seller_id "
                    "LEFT JOIN users u ON u.id = (SELECT MIN(id) FROM users "
                    "  WHERE account_id = a.id AND customer_type IN (3, 4)) "
                    "WHERE a.id = ?"));
    q.bind(accountId).exec();
    if (!q.next()) return std::nullopt;
    AccountCard c;
    c.id = accountId;
    Account& a = c.account;
    // These 19 pointers follow the first 19 SELECT columns in order. Reading continues at index 19
    // with seller_id, so the list and the SELECT must change together.
    QString* texts[] = {&a.code,     &a.name,     &a.specialCode, &a.mainGroup, &a.subGroup,
                        &a.address1, &a.address2, &a.district,    &a.city,      &a.country,
                        &a.phone1,   &a.phone2,   &a.fax1,        &a.fax2,      &a.gsm,
                        &a.email,    &a.contact,  &a.taxOffice,   &a.taxNumber};
    int i = 0;
    for (QString* t : texts) *t = q.value(i++).toString();
    a.sellerId = q.value(i++).toInt();
    // Reads the four discount rates from columns 20 to 23.
    for (double& d : a.discounts) d = q.value(i++).toDouble();
    a.paymentDays = q.value(i++).toInt();
    c.sellerName = q.value(i++).toString();
    c.sellerPhone = q.value(i++).toString();
    c.sellerMail = q.value(i++).toString();
    c.debit = q.value(i++).toDouble();
    c.credit = q.value(i++).toDouble();
    c.login = q.value(i++).toString();
    c.password = q.value(i++).toString();
    c.userMail = q.value(i++).toString();
    return c;
  }

  std::optional<Rates> accountDiscounts(int accountId) override {
    // Returns the account's four discount rates, or nullopt when there is no such account.
    Sql q(db(), QStringLiteral("SELECT disc1, disc2, disc3, disc4 FROM accounts WHERE id = ?"));
    q.bind(accountId).exec();
    if (!q.next()) return std::nullopt;
    return Rates{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                 q.value(3).toDouble()};
  }

  // Finds the lowest-id active user of the given type whose only workstation is named "DEMO-"
  // followed by that user's login. A user bound to any other identity as well is skipped.
  std::optional<int> freeDemoUser(int customerType) override {
    Sql q(db(), QStringLiteral(
                    "SELECT u.id FROM users u WHERE u.customer_type = ? AND u.active = 1 "
                    "AND EXISTS (SELECT 1 FROM workstations w WHERE w.user_id = u.id "
                    "            AND w.identity = 'DEMO-' || u.login) "
                    "AND NOT EXISTS (SELECT 1 FROM workstations w WHERE w.user_id = u.id "
                    "                AND w.identity <> 'DEMO-' || u.login) "
                    "ORDER BY u.id LIMIT 1"));
    q.bind(customerType).exec();
    if (!q.next()) return std::nullopt;
    return q.value(0).toInt();
  }

  // Returns the type of the account's lowest-id user of type 3 or 4, or 3 when the account has no
  // such user.
  int accountCustomerType(int accountId) override {
    Sql q(db(), QStringLiteral("SELECT customer_type FROM users WHERE account_id = ? AND "
                               "customer_type IN (3, 4) ORDER BY id LIMIT 1"));
    q.bind(accountId).exec();
    return q.next() ? q.value(0).toInt() : 3;
  }

  // The binds go in the order of the placeholders: the account id for a.id, then the scope value
  // for the condition appended after it.
  bool accountInScope(int accountId, const Scope& scope) override {
    Sql q(db(),
          QStringLiteral("SELECT 1 FROM accounts a WHERE a.id = ? AND ") + scopeCondition(scope));
    q.bind(accountId).bind(scopeValue(scope)).exec();
    return q.next();
  }

  // ---- catalogue ----
  static QString newSql() {
    // A FROM tail for product lists, aliasing products as `p` as productColumns needs, with newest
    // ids first.
    return QStringLiteral("FROM products p WHERE p.is_new = 1 ORDER BY p.id DESC");
  }
  static QString campaignSql() {
    // Campaign products are those with a campaign price above 0, ordered by group and then code.
    return QStringLiteral("FROM products p WHERE p.campaign_price > 0 ORDER BY p.grp, p.code");
  }

  // productScan builds the tail and its binds from the folded and compact search text; the column
  // list is the same one the other product lists use.
  Table searchProducts(const QString& folded, const QString& compact, int limit) override {
    const auto [tail, binds] = productScan(dialect_.engine(), folded, compact, limit);
    return selectTable(db(), productColumns(dialect_), tail, binds);
  }
  Table newProducts() override { return selectTable(db(), productColumns(dialect_), newSql()); }
  Table campaignProducts() override { return selectTable(db(), productColumns(dialect_), campaignSql()); }

  // The DataSet form. Its search takes the connection itself, which productScan above does not.
  std::unique_ptr<DataSet> searchProductSet(const QString& folded, const QString& compact,
                                            int limit) override {
    QSqlDatabase d = db();
    const auto [tail, binds] = productSearch(d, dialect_.engine(), folded, compact, limit);
    return selectDataSet(d, productColumns(dialect_), tail, binds);
  }
  std::unique_ptr<DataSet> newProductSet() override {
    return selectDataSet(db(), productColumns(dialect_), newSql());
  }
  std::unique_ptr<DataSet> campaignProductSet() override {
    return selectDataSet(db(), productColumns(dialect_), campaignSql());
  }

  // Fields are passed in the order of ProductInfo's members: id, code, name, vat, list price,
  // campaign price.
  std::optional<ProductInfo> product(int productId) override {
    Sql q(db(), QStringLiteral("SELECT code, name, vat, list_price, campaign_price FROM products "
                               "WHERE id = ?"));
    q.bind(productId).exec();
    if (!q.next()) return std::nullopt;
    return ProductInfo{productId,
                       q.value(0).toString(),
                       q.value(1).toString(),
                       q.value(2).toDouble(),
                       q.value(3).toDouble(),
                       q.value(4).toDouble()};
  }

  // text must select the mime type and then the data, with one placeholder for id.
  std::optional<Picture> pictureQuery(const QString& text, int id) {
    Sql q(db(), text);
    q.bind(id).exec();
    if (!q.next()) return std::nullopt;
    // The mime type is turned back into Latin-1 bytes, as addPicture stored it.
    return Picture{q.value(0).toString().toLatin1(), q.value(1).toByteArray()};
  }

  // An inner join, so a product with no picture_id gives nullopt.
  std::optional<Picture> productPicture(int productId) override {
    return pictureQuery(QStringLiteral("SELECT pi.mime, pi.data FROM products p JOIN pictures pi "
                                       "ON pi.id = p.picture_id WHERE p.id = ?"),
                        productId);
  }

  std::optional<Picture> webPicture(int id) override {
    // A product's picture wins. Only when none is found do ids 900001 to 900003 map to banner
    // slots 1 to 3, so a product with one of those ids hides the banner.
    if (auto p = productPicture(id)) return p;
    constexpr int kBannerBase = 900000;
    if (id > kBannerBase && id <= kBannerBase + 3) return banner(id - kBannerBase);
    return std::nullopt;
  }

  // Lists the invoice lines of one product for one account, oldest first.
  Table stockMovements(int accountId, int productId) override {
    // EVRAKSERI and EVRAKSIRA split doc_no after its third character, so "ABC123" gives "ABC" and
    // "123".
    QList<Col> cols = {
        {"TARIH", D, "substr(i.date, 1, 10)"},
        {"TURU", T, "i.kind"},
        {"EVRAKSERI", T, "substr(i.doc_no, 1, 3)"},
        {"EVRAKSIRA", T, "substr(i.doc_no, 4)"},
        {"MIKTAR", F, "l.quantity"},
        {"TLBIRIMFIYAT", F, "l.price"},
        {"TLVERGI", F, "l.vat_amount"},
        {"TLTUTAR", F, "l.gross"},
        {"TOPLAMINDIRIM", F, "l.discount"},
        {"NETBIRIMFIYAT", F, "l.net_unit"},
        {"NETTLTUTAR", F, "l.net"},
        {"KDVDAHILBIRIMFIYAT", F, "ROUND(l.net_unit * (1 + l.vat / 100.0), 2)"},
        {"KDVDAHILTUTAR", F, "ROUND(l.net + l.vat_amount, 2)"},
        {"BARKOD", T, "p.code"},
    };
    // INDIRIM1 to INDIRIM4 come from the line's four discount rates, and INDIRIM5 to INDIRIM8 are
    // always 0.0.
    for (int k = 1; k <= 8; ++k)
      cols.append({QStringLiteral("INDIRIM%1").arg(k), F,
                   k <= 4 ? QStringLiteral("l.disc%1").arg(k) : QStringLiteral("0.0")});
    cols += {
        {"MASRAF1", F, "l.expense"},      {"MASRAF2", F, "0.0"},
        {"TOPLAMMASRAF", F, "l.expense"}, {"VADE", I, "i.payment_days"},
        {"STOKCARIKOD", T, "a.code"},     {"SATICI", T, "i.seller_name"},
    };
    // Binds the account and then the product, in the order of their placeholders in WHERE.
    return selectTable(db(), cols,
                       QStringLiteral("FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id "
                                      "JOIN products p ON p.id = l.product_id "
                                      "JOIN accounts a ON a.id = i.account_id "
                                      "WHERE i.account_id = ? AND l.product_id = ? "
                                      "ORDER BY i.date, l.id"),
                       {accountId, productId});
  }

  // ---- cart ----
  static QString cartSql() {
    // A FROM tail with one placeholder for the account id. Lines with no user stay in the list
    // through the LEFT JOIN, and VEREN shows an empty string for them.
    return QStringLiteral("FROM cart_lines l JOIN products p ON p.id = l.product_id "
                          "JOIN accounts a ON a.id = l.account_id "
                          "LEFT JOIN users u ON u.id = l.user_id "
                          "WHERE l.account_id = ? ORDER BY l.id");
  }

  // The rows come back with INDIRIMYAZI empty, and fillRatesText then fills it from the rates.
  Table cartLines(int accountId) override {
    Table t = selectTable(db(), lineColumns(LineKind::Cart, dialect_), cartSql(), {accountId});
    fillRatesText(t);
    return t;
  }

  // The DataSet form, with the same columns and the same filling step.
  std::unique_ptr<DataSet> cartLineSet(int accountId) override {
    auto ds = selectDataSet(db(), lineColumns(LineKind::Cart, dialect_), cartSql(), {accountId});
    fillRatesText(*ds);
    return ds;
  }

  // Returns one cart line's stored fields, or nullopt when the id has no row.
  std::optional<CartLine> cartLine(int lineId) override {
    Sql q(db(), QStringLiteral("SELECT account_id, product_id, quantity, price, vat, disc1, disc2, "
                               "disc3, disc4, selected FROM cart_lines WHERE id = ?"));
    q.bind(lineId).exec();
    if (!q.next()) return std::nullopt;
    CartLine l;
    l.id = lineId;
    l.accountId = q.value(0).toInt();
    l.productId = q.value(1).toInt();
    l.quantity = q.value(2).toDouble();
    l.price = q.value(3).toDouble();
    l.vat = q.value(4).toDouble();
    for (int i = 0; i < 4; ++i) l.rates[i] = q.value(5 + i).toDouble();
    // Any value other than 0 reads as selected, including mark 2 set by placeOrder while it runs.
    l.selected = q.value(9).toInt() != 0;
    return l;
  }

  // Stores the line with amounts from lineAmounts and its created time set to now. A userId of 0
  // or below stores a NULL user.
  int addCartLine(const CartLine& l, int userId, int campaign) override {
    const LineAmounts a = lineAmounts(l.quantity, l.price, l.rates, l.vat);
    return insert(QStringLiteral(
                      "INSERT INTO cart_lines(account_id, product_id, quantity, price, vat, disc1, "
                      "disc2, disc3, disc4, gross, discount, net, net_unit, vat_amount, campaign, "
                      "selected, user_id, created) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {l.accountId, l.productId, l.quantity, l.price, l.vat, l.rates[0], l.rates[1],
                   l.rates[2], l.rates[3], a.gross, a.discount, a.net, a.netUnit, a.vat, campaign,
                   l.selected ? 1 : 0, nullIfZero(userId), iso(QDateTime::currentDateTime())});
  }

  // Recomputes the amounts from the new quantity, price and rates. The row must belong to
  // l.accountId, so a line of another account is left alone and the call returns false.
  bool updateCartLine(const CartLine& l, int userId) override {
    const LineAmounts a = lineAmounts(l.quantity, l.price, l.rates, l.vat);
    // COALESCE(?, user_id) keeps the line's current user when userId is 0 or below, because that
    // binds NULL.
    Sql q(db(), QStringLiteral("UPDATE cart_lines SET quantity = ?, price = ?, disc1 = ?, "
                               "disc2 = ?, disc3 = ?, disc4 = ?, gross = ?, discount = ?, net = ?, "
                               "net_unit = ?, vat_amount = ?, user_id = COALESCE(?, user_id) "
                               "WHERE id = ? AND account_id = ?"));
    // The bound values follow the placeholders in order, ending with the line id and account id
    // for WHERE.
    for (const QVariant& v :
         QVariantList{l.quantity, l.price, l.rates[0], l.rates[1], l.rates[2], l.rates[3], a.gross,
                      a.discount, a.net, a.netUnit, a.vat, nullIfZero(userId), l.id, l.accountId})
      q.bind(v);
    q.exec();
    return q.affected() > 0;
  }

  // Deletes only when the line belongs to the account; returns whether a row was removed.
  bool deleteCartLine(int accountId, int lineId) override {
    Sql q(db(), QStringLiteral("DELETE FROM cart_lines WHERE id = ? AND account_id = ?"));
    q.bind(lineId).bind(accountId).exec();
    return q.affected() > 0;
  }

  // Returns the number of lines removed, which is 0 for an empty cart.
  int clearCart(int accountId) override {
    Sql q(db(), QStringLiteral("DELETE FROM cart_lines WHERE account_id = ?"));
    q.bind(accountId).exec();
    return q.affected();
  }

  // Sets or clears the selection mark by line id alone; returns whether a row was updated.
  bool markCartLine(int lineId, bool selected) override {
    Sql q(db(), QStringLiteral("UPDATE cart_lines SET selected = ? WHERE id = ?"));
    q.bind(selected ? 1 : 0).bind(lineId).exec();
    return q.affected() > 0;
  }

  // Turns the account's selected cart lines into one order with status 2. It returns nullopt when
  // no line is selected, in which case the transaction commits with nothing changed.
  std::optional<int> placeOrder(const OrderPlacement& p) override {
    std::optional<int> orderId;
    transaction([&] {
      QSqlDatabase d = db();
      // Another server process placing this account's order at the same
      // time waits here, then finds the lines gone.
      if (const QString lock = dialect_.lockAccount(); !lock.isEmpty())
        Sql(d, lock).bind(p.accountId).exec();
      // The marked lines are taken first (mark 2, seen by no other
      // connection; their rows stay locked to the end), and only they are
      // copied and removed: a line marked, changed or deleted meanwhile
      // through another connection is in this order or in the cart, never
      // in both or in neither.
      int marked = 0;
      {
        Sql q(d, QStringLiteral(
                     "UPDATE cart_lines SET selected = 2 WHERE account_id = ? AND selected = 1"));
        q.bind(p.accountId).exec();
        marked = q.affected();
      }
      // No lines were marked, so no order header is written and orderId stays empty.
      if (marked == 0) return;
      // The header takes the current time, status 2 and the placement's note. Ids of 0 or below
      // become NULL.
      const int id =
          insert(QStringLiteral(
                     "INSERT INTO orders(account_id, user_id, created, status, delivery_id, "
                     "cargo_type_id, cargo_company_id, customer_note) VALUES (?,?,?,2,?,?,?,?)"),
                 {p.accountId, nullIfZero(p.userId), iso(QDateTime::currentDateTime()),
                  nullIfZero(p.deliveryId), nullIfZero(p.cargoTypeId), nullIfZero(p.cargoCompanyId),
                  p.note});
      // Copies each line marked 2 in id order. Its id goes into cart_line_id, and first_price
      // starts equal to price. The order id is cast to INTEGER so that, in the select list, the
      // bound value has a definite type on both engines.
      Sql(d,
          QStringLiteral(
              "INSERT INTO order_lines(order_id, product_id, cart_line_id, quantity, price, "
              "first_price, vat, disc1, disc2, disc3, disc4, gross, discount, net, net_unit, "
              "vat_amount, campaign, note) SELECT CAST(? AS INTEGER), product_id, id, quantity, price, price, "
              "vat, disc1, disc2, disc3, disc4, gross, discount, net, net_unit, vat_amount, "
              "campaign, note FROM cart_lines WHERE account_id = ? AND selected = 2 ORDER BY id"))
          .bind(id)
          .bind(p.accountId)
          .exec();
      // Removes exactly the lines that were copied, and leaves lines still marked 1 or 0 in the
      // cart.
      Sql(d, QStringLiteral("DELETE FROM cart_lines WHERE account_id = ? AND selected = 2"))
          .bind(p.accountId)
          .exec();
      orderId = id;
    });
    return orderId;
  }

  // ---- reference lists ----
  Table deliveryModes() override {
    // Returns the delivery modes as ID and name, in id order.
    return selectTable(db(), {{"ID", I, "id"}, {"ADI", T, "name"}},
                       QStringLiteral("FROM delivery_modes ORDER BY id"));
  }
  Table cargoTypes() override {
    return selectTable(db(), {{"ID", I, "id"}, {"ADI", T, "name"}},
                       QStringLiteral("FROM cargo_types ORDER BY id"));
  }
  // Lists the companies of one cargo type in id order.
  Table cargoCompanies(int typeId) override {
    return selectTable(db(),
                       {{"ADI", T, "name"},
                        {"SIRANO", I, "id"},
                        {"UYARI", T, "warning"},
                        {"KARGOTURU", I, "cargo_type_id"}},
                       QStringLiteral("FROM cargo_companies WHERE cargo_type_id = ? ORDER BY id"),
                       {typeId});
  }

  // ---- orders ----
  // Per-order sums of the lines, joined as `s`.
  static QString orderSums() {
    // Sums the lines per order. The join is LEFT, so an order with no lines has NULL sums, which
    // orderTotals turns into 0.
    return QStringLiteral(
        "LEFT JOIN (SELECT order_id, SUM(vat_amount) AS vat, SUM(net) AS net, "
        "SUM(gross) AS gross FROM order_lines GROUP BY order_id) s ON s.order_id = o.id ");
  }
  static QString orderJoins() {
    // Every join but the account's is LEFT, so an order with no user, delivery mode, cargo type or
    // cargo company still appears, and the COALESCE in the columns shows an empty text or 0 for
    // it.
    return QStringLiteral(
        "JOIN accounts a ON a.id = o.account_id LEFT JOIN users u ON u.id = o.user_id "
        "LEFT JOIN delivery_modes dm ON dm.id = o.delivery_id "
        "LEFT JOIN cargo_types ct ON ct.id = o.cargo_type_id "
        "LEFT JOIN cargo_companies cc ON cc.id = o.cargo_company_id ");
  }

  // Columns of an order's header and totals; `s` holds the line sums.
  static QList<Col> orderParties() {
    // Header columns that read the aliases from orderJoins; KUR and KURTL are constants.
    return {{"KUR", T, "'TL'"},
            {"KURTL", F, "1.0"},
            {"VERENIDNO", I, "COALESCE(u.id, 0)"},
            {"KARGO", T, "COALESCE(ct.name, '')"},
            {"TESLIM", T, "COALESCE(dm.name, '')"},
            {"VEREN", T, "COALESCE(u.login, '')"},
            {"CARIKOD", T, "a.code"},
            {"CARIADI", T, "a.name"}};
  }
  static QList<Col> orderTotals() {
    // The totals are rounded to 2 places, and TUTAR is net plus VAT. For example, net 100 and VAT
    // 20 give 120.00.
    return {{"VERGI", F, "ROUND(COALESCE(s.vat, 0), 2)"},
            {"NETTUTAR", F, "ROUND(COALESCE(s.net, 0), 2)"},
            {"TUTAR", F, "ROUND(COALESCE(s.net, 0) + COALESCE(s.vat, 0), 2)"}};
  }
  static QList<Col> orderState() {
    // DURUM is built by kStatusText in SQL, so unknown codes show the same default text as
    // orderStatusText.
    return {{"DURUM", T, kStatusText}, {"KARGOADI", T, "COALESCE(cc.name, '')"}};
  }

  // Lists the account's orders with their totals, newest first, and by id when two share a
  // creation time.
  Table previousOrders(int accountId) override {
    return selectTable(
        db(),
        QList<Col>{{"CARINO", I, "a.id"}, {"IDNO", I, "o.id"}, {"TARIH", DT, "o.created"}} +
            orderParties() + orderTotals() + orderState() +
            QList<Col>{{"VERENINNOTU", M, "o.customer_note"}, {"ALANNOTU", M, "o.our_note"}},
        QStringLiteral("FROM orders o ") + orderJoins() + orderSums() +
            QStringLiteral("WHERE o.account_id = ? ORDER BY o.created DESC, o.id DESC"),
        {accountId});
  }

  // An orderId of 0 means every order of the account, and a productId of 0 or below means every
  // product. The binds are added in the same order as their placeholders in where.
  Table orderLines(int accountId, int orderId, int productId, bool openOnly) override {
    QString where = QStringLiteral("WHERE o.account_id = ?");
    QVariantList binds{accountId};
    if (orderId != 0) {
      where += QStringLiteral(" AND o.id = ?");
      binds << orderId;
    }
    if (productId > 0) {
      where += QStringLiteral(" AND l.product_id = ?");
      binds << productId;
    }
    // openOnly keeps lines with some quantity still owed. This adds no placeholder, so binds stays
    // unchanged.
    if (openOnly) where += QStringLiteral(" AND ") + openQuantity(dialect_) + QStringLiteral(" > 0");
    Table t = selectTable(db(), lineColumns(LineKind::Order, dialect_),
                          QStringLiteral("FROM order_lines l JOIN orders o ON o.id = l.order_id "
                                         "JOIN products p ON p.id = l.product_id ") +
                              orderJoins() + where +
                              QStringLiteral(" ORDER BY o.created DESC, o.id DESC, l.id"),
                          binds);
    // Fills INDIRIMYAZI from the four rate columns, which lineColumns keeps adjacent.
    fillRatesText(t);
    return t;
  }

  // Returns the footer texts of one order. A missing delivery mode, cargo or user reads as an
  // empty string.
  std::optional<OrderFooter> orderFooter(int orderId) override {
    Sql q(db(), QStringLiteral("SELECT ") + kStatusText +
                    QStringLiteral(", COALESCE(dm.name, ''), COALESCE(ct.name, ''), "
                                   "COALESCE(cc.name, ''), COALESCE(u.login, ''), o.customer_note, "
                                   "o.our_note, o.seller_note FROM orders o ") +
                    orderJoins() + QStringLiteral("WHERE o.id = ?"));
    q.bind(orderId).exec();
    if (!q.next()) return std::nullopt;
    OrderFooter f;
    f.status = q.value(0).toString();
    f.deliveryKind = q.value(1).toString();
    f.cargoKind = q.value(2).toString();
    f.cargoCompany = q.value(3).toString();
    f.placedBy = q.value(4).toString();
    f.customerNote = q.value(5).toString();
    f.ourNote = q.value(6).toString();
    f.sellerNote = q.value(7).toString();
    return f;
  }

  // The account id comes from the line's order, so callers can check ownership of a line.
  std::optional<OrderLineInfo> orderLine(int lineId) override {
    Sql q(db(), QStringLiteral("SELECT l.order_id, o.account_id, l.product_id, l.quantity, "
                               "l.delivered, l.cancelled, l.price, l.vat, l.disc1, l.disc2, "
                               "l.disc3, l.disc4 FROM order_lines l "
                               "JOIN orders o ON o.id = l.order_id WHERE l.id = ?"));
    q.bind(lineId).exec();
    if (!q.next()) return std::nullopt;
    OrderLineInfo l;
    l.id = lineId;
    l.orderId = q.value(0).toInt();
    l.accountId = q.value(1).toInt();
    l.productId = q.value(2).toInt();
    l.quantity = q.value(3).toDouble();
    l.delivered = q.value(4).toDouble();
    l.cancelled = q.value(5).toDouble();
    l.price = q.value(6).toDouble();
    l.vat = q.value(7).toDouble();
    for (int i = 0; i < 4; ++i) l.rates[i] = q.value(8 + i).toDouble();
    return l;
  }

  // Stores the cancelled quantity as given; returns whether the line exists.
  bool setOrderLineCancelled(int lineId, double cancelled) override {
    Sql q(db(), QStringLiteral("UPDATE order_lines SET cancelled = ? WHERE id = ?"));
    q.bind(cancelled).bind(lineId).exec();
    return q.affected() > 0;
  }

  // The line is read inside the transaction so that the amounts use its current quantity and VAT.
  // The quantity is kept; only price, rates and the derived amounts change. A missing line leaves
  // done as false.
  bool setOrderLinePrice(int lineId, double price, const Rates& rates) override {
    bool done = false;
    transaction([&] {
      const auto line = orderLine(lineId);
      if (!line) return;
      const LineAmounts a = lineAmounts(line->quantity, price, rates, line->vat);
      Sql q(db(), QStringLiteral("UPDATE order_lines SET price = ?, disc1 = ?, disc2 = ?, "
                                 "disc3 = ?, disc4 = ?, gross = ?, discount = ?, net = ?, "
                                 "net_unit = ?, vat_amount = ? WHERE id = ?"));
      // The bound values follow the SET placeholders in order, ending with the id for WHERE.
      for (const QVariant& v : QVariantList{price, rates[0], rates[1], rates[2], rates[3], a.gross,
                                            a.discount, a.net, a.netUnit, a.vat, lineId})
        q.bind(v);
      q.exec();
      done = q.affected() > 0;
    });
    return done;
  }

  // ---- account documents ----
  Table statement(int accountId) override {
    // BAKIYE and D use the same window expression, so the mark always agrees with the rounded
    // balance: above 0 gives 'B', below 0 gives 'A', and 0 gives a space.
    return selectTable(
        db(),
        {{"CARINO", I, "m.account_id"},
         {"TARIH", D, "substr(m.date, 1, 10)"},
         {"TURADI", T, "m.kind_name"},
         {"EVRAK", T, "m.doc_no"},
         {"BORC", F, "m.debit"},
         {"ALACAK", F, "m.credit"},
         {"KUR", T, "'TL'"},
         {"BAKIYE", F, "ROUND(" + balanceSql() + ", 2)"},
         {"D", T,
          "CASE WHEN ROUND(" + balanceSql() + ", 2) > 0 THEN 'B' WHEN ROUND(" + balanceSql() +
              ", 2) < 0 THEN 'A' ELSE ' ' END"},
         {"IDNO", I, "m.doc_id"},
         {"ACIKLAMA", T, "m.description"}},
        QStringLiteral("FROM movements m WHERE m.account_id = ? ORDER BY m.date, m.id"),
        {accountId});
  }

  // Both the account and the invoice must match, so an invoice of another account gives an empty
  // table.
  Table invoiceLines(int accountId, int invoiceId) override {
    QList<Col> cols = {
        {"OEMNO", T, "p.oem_no"},
        {"STOKADI", T, "p.name"},
        {"FINISHKOD", T, "p.finish_code"},
        {"MARKA", T, "p.make"},
        {"MODEL", T, "p.model"},
        {"ANAGRUP", T, "p.grp"},
        {"BIRIM", T, "p.unit"},
        {"STOKHAR_MIKTAR", F, "l.quantity"},
        {"STOKHAR_TLBIRIMFIYATI", F, "l.price"},
        {"STOKHAR_TLTUTAR", F, "l.gross"},
    };
    // STOKHAR_INDIRIM1 to STOKHAR_INDIRIM4 come from the line's rates, and STOKHAR_INDIRIM5 to
    // STOKHAR_INDIRIM8 are always 0.0.
    for (int k = 1; k <= 8; ++k)
      cols.append({QStringLiteral("STOKHAR_INDIRIM%1").arg(k), F,
                   k <= 4 ? QStringLiteral("l.disc%1").arg(k) : QStringLiteral("0.0")});
    cols += {
        {"KDV", F, "l.vat"},
        {"STOKHAR_TOPLAMINDIRIM", F, "l.discount"},
        {"STOKHAR_TOPLAMMASRAF", F, "l.expense"},
        {"STOKHAR_NETTLBIRIMFIYATI", F, "l.net_unit"},
        {"STOKHAR_NETTLTUTAR", F, "l.net"},
        {"OZELKOD", T, "p.special_code"},
        {"BARKOD", T, "p.code"},
        {"STOKHAR_HAREKETTARIHI", D, "substr(i.date, 1, 10)"},
        {"STOKHAR_HAREKETTIPI2", T, "i.kind"},
        {"EVRAKNO", T, "i.doc_no"},
        {"STOKHAR_TLVERGI", F, "l.vat_amount"},
        {"IRSALIYEEVRAKNO", T, "i.waybill_no"},
        {"STOKHAR_IRSTARIHI", D, "i.waybill_date"},
        {"SATIRACIKLMASI", T, "l.note"},
        {"STOKHAR_SAAT", T, "substr(i.date, 12, 5)"},
        {"STOKHAR_VADE", I, "i.payment_days"},
        {"SIPARISEVRAKNO", T, "i.order_doc_no"},
        {"SIPARISTARIHI", D, "i.order_date"},
        {"IRSALIYETIP2", T, "'Satış İrsaliyesi'"},
        {"STOKHAR_DOVIZBIRIMFIYATI", F, "0.0"},
        {"STOKHAR_DOVIZVERGI", F, "0.0"},
        {"STOKHAR_DOVIZTUTAR", F, "0.0"},
        {"STOKHAR_PARTI", T, "''"},
        {"STOKHAR_BEDEN", T, "''"},
        {"STOKHAR_RENK", T, "''"},
        {"STOKHAR_MASRAF1", F, "l.expense"},
        {"STOKHAR_MASRAF2", F, "0.0"},
        {"STOKHAR_DOVIZTOPLAMINDIRIM", F, "0.0"},
        {"STOKHAR_DOVIZTOPLAMMASRAF", F, "0.0"},
        {"STOKHAR_NETDOVIZBIRIMFIYATI", F, "0.0"},
        {"STOKHAR_NETDOVIZTUTAR", F, "0.0"},
        {"STOKHAR_KURTL", F, "1.0"},
        {"SIPARISTIPI", T, "'Alınan Sipariş'"},
        {"IRSALIYETIPINO", I, "1"},
        {"STOKCARIKOD", T, "a.code"},
        {"SUBE_NO", I, "0"},
        {"STOKHAR_CARINO", I, "a.id"},
        {"KUR_KURSIMGE", T, "'TL'"},
        {"SATICIADI", T, "i.seller_name"},
        {"URETICIKODU", T, "p.producer_code"},
        {"DPKOD", T, "p.dp_code"},
        {"ENADI", T, "p.other_name"},
        {"PKOD", T, "p.p_code"},
        {"BELGENO", T, "i.doc_no"},
        {"IDNO", I, "i.id"},
    };
    return selectTable(db(), cols,
                       QStringLiteral("FROM invoice_lines l JOIN invoices i ON i.id = l.invoice_id "
                                      "JOIN products p ON p.id = l.product_id "
                                      "JOIN accounts a ON a.id = i.account_id "
                                      "WHERE i.account_id = ? AND i.id = ? ORDER BY l.id"),
                       {accountId, invoiceId});
  }

  // The LEFT JOIN with GROUP BY i.id gives one row per invoice, with zeros for an invoice that has
  // no lines, and no row when the invoice does not exist. MATRAH is net plus expense, and KDVDAHIL
  // adds VAT to that.
  Table invoiceTotals(int invoiceId) override {
    return selectTable(
        db(),
        {{"IDNO", I, "i.id"},
         {"EVRAKNO", T, "i.doc_no"},
         {"TOPLAM", F, "ROUND(COALESCE(SUM(l.gross), 0), 2)"},
         {"TOPLAMINDIRIM", F, "ROUND(COALESCE(SUM(l.discount), 0), 2)"},
         {"TOPLAMMASRAF", F, "ROUND(COALESCE(SUM(l.expense), 0), 2)"},
         {"MATRAH", F, "ROUND(COALESCE(SUM(l.net + l.expense), 0), 2)"},
         {"KDVTUTAR", F, "ROUND(COALESCE(SUM(l.vat_amount), 0), 2)"},
         {"KDVDAHIL", F, "ROUND(COALESCE(SUM(l.net + l.expense + l.vat_amount), 0), 2)"}},
        QStringLiteral("FROM invoices i LEFT JOIN invoice_lines l ON l.invoice_id = i.id "
                       "WHERE i.id = ? GROUP BY i.id"),
        {invoiceId});
  }

  // One collection as a single-row table, or an empty table when the id has no row.
  Table collection(int collectionId) override {
    return selectTable(db(),
                       {{"Tarih", D, "substr(c.date, 1, 10)"},
                        {"Türü", T, "c.kind"},
                        {"Cins", T, "c.type"},
                        {"EvrakNo", T, "c.doc_no"},
                        {"Vade", D, "c.due"},
                        {"Tutar", F, "c.amount"},
                        {"Kur", T, "'TL'"},
                        {"KurTL", F, "1.0"},
                        {"Açıklama", T, "c.description"},
                        {"Döviz Tutar", F, "0.0"},
                        {"Ref", T, "c.ref"},
                        {"Saat", T, "substr(c.date, 12, 5)"}},
                       QStringLiteral("FROM collections c WHERE c.id = ?"), {collectionId});
  }

  // Finds the account that owns a document of the given kind. Lines and POS payments reach their
  // account through their order or collection.
  std::optional<int> documentAccount(Document kind, int id) override {
    QString sql;
    switch (kind) {
      case Document::Order: sql = QStringLiteral("SELECT account_id FROM orders WHERE id = ?"); break;
      case Document::OrderLine:
        sql = QStringLiteral(
            "SELECT o.account_id FROM order_lines l JOIN orders o ON o.id = l.order_id "
            "WHERE l.id = ?");
        break;
      case Document::CartLine:
        sql = QStringLiteral("SELECT account_id FROM cart_lines WHERE id = ?");
        break;
      case Document::Invoice:
        sql = QStringLiteral("SELECT account_id FROM invoices WHERE id = ?");
        break;
      case Document::Collection:
        sql = QStringLiteral("SELECT account_id FROM collections WHERE id = ?");
        break;
      case Document::PosPayment:
        sql = QStringLiteral(
            "SELECT c.account_id FROM pos_payments p JOIN collections c ON c.id = p.collection_id "
            "WHERE p.id = ?");
        break;
    }
    Sql q(db(), sql);
    q.bind(id).exec();
    if (!q.next()) return std::nullopt;
    return q.value(0).toInt();
  }

  // Returns the id of a POS payment on the collection, or 0 when there is none.
  int posPaymentOf(int collectionId) override {
    Sql q(db(), QStringLiteral("SELECT id FROM pos_payments WHERE collection_id = ?"));
    q.bind(collectionId).exec();
    return q.next() ? q.value(0).toInt() : 0;
  }

  // A payment with no stored receipt gives nullopt, the same as a missing payment.
  std::optional<QByteArray> posReceipt(int posPaymentId) override {
    Sql q(db(), QStringLiteral("SELECT receipt FROM pos_payments WHERE id = ?"));
    q.bind(posPaymentId).exec();
    if (!q.next() || q.value(0).isNull()) return std::nullopt;
    return q.value(0).toByteArray();
  }

  // ---- desk and reports ----
  Table customers(const Scope& scope, int kind, const QString& folded) override {
    // Turns a discount rate into a price factor, leaving rates of 0 or below as 1. INDIRIM chains
    // all four factors. For example, rates 10 and 5 give 100 − 100 × 0.9 × 0.95 = 14.5.
    auto rate = [](int k) {
      return QStringLiteral("(CASE WHEN a.disc%1 > 0 THEN 1 - a.disc%1 / 100.0 ELSE 1 END)").arg(k);
    };
    // SEPET counts cart lines, and ALINDI to SEVKEDILDI count orders by status from the subquery
    // `o`. Each falls back to 0 through COALESCE.
    QList<Col> cols = {
        {"CARIKOD", T, "a.code"},
        {"CARIADI", T, "a.name"},
        {"SATICISI", T, "COALESCE(s.name, '')"},
        {"TLBAKIYE", F, "ROUND(COALESCE(b.balance, 0), 2)"},
        {"DURUM", T,
         "CASE WHEN ROUND(COALESCE(b.balance, 0), 2) > 0 THEN 'B' "
         "WHEN ROUND(COALESCE(b.balance, 0), 2) < 0 THEN 'A' ELSE '' END"},
        {"SEPET", I, "COALESCE(c.n, 0)"},
        {"ALINDI", I, "COALESCE(o.s2, 0)"},
        {"ONAYLANDI", I, "COALESCE(o.s3, 0)"},
        {"GORULDU", I, "COALESCE(o.s4, 0)"},
        {"HAZIRLANDI", I, "COALESCE(o.s6, 0)"},
        {"PARCALIHAZIRLANDI", I, "COALESCE(o.s5, 0)"},
        {"SEVKEDILDI", I, "COALESCE(o.s7, 0)"},
        {"CARINO", I, "a.id"},
        {"OZELKOD", T, "a.special_code"},
        {"KOD1", T, "a.kod1"},
        {"KOD2", T, "a.kod2"},
        {"KOD3", T, "a.kod3"},
        {"KOD4", T, "a.kod4"},
        {"KOD5", T, "a.kod5"},
        {"TEL1", T, "a.phone1"},
        {"TEL2", T, "a.phone2"},
        {"ILCE", T, "a.district"},
        {"IL", T, "a.city"},
        {"GSM", T, "a.gsm"},
        {"YETKILI", T, "a.contact"},
        {"INDIRIM", F,
         "ROUND(100.0 - 100.0 * " + rate(1) + " * " + rate(2) + " * " + rate(3) + " * " + rate(4) +
             ", 2)"},
        {"VADE", I, "a.payment_days"},
        {"VADEKONTROLGUN", I, "a.overdue_days"},
        {"VADEKONTROLAY", I, "a.overdue_months"},
        {"VERGIDAIRESI", T, "a.tax_office"},
        {"VERGINO", T, "a.tax_number"},
        {"ADRES1", T, "a.address1"},
        {"ADRES2", T, "a.address2"},
        {"ANAGRUP", T, "a.main_group"},
        {"ALTGRUP", T, "a.sub_group"},
        {"FAX1", T, "a.fax1"},
        {"FAX2", T, "a.fax2"},
        {"EMAIL", T, "a.email"},
    };
    // The scope's placeholder comes first in WHERE, so its value is bound first. None of the
    // joined subqueries has a placeholder.
    QString where = QStringLiteral("WHERE ") + scopeCondition(scope);
    QVariantList binds{scopeValue(scope)};
    // kind 0 with text filters by account name and adds that condition's binds. kind 1 keeps
    // accounts with cart lines, and kinds 2 to 7 keep accounts with orders of that status. Any
    // other kind matches nothing.
    if (kind == 0 && !folded.isEmpty()) {
      const SearchStatement name = accountNameCondition(dialect_.engine(), folded);
      where += QStringLiteral(" AND ") + name.tail;
      binds << name.binds;
    } else if (kind == 1) {
      where += QStringLiteral(" AND COALESCE(c.n, 0) > 0");
    } else if (kind >= 2 && kind <= 7) {
      where += QStringLiteral(" AND COALESCE(o.s%1, 0) > 0").arg(kind);
    } else if (kind != 0) {
      where += QStringLiteral(" AND 1 = 0");
    }
    return selectTable(
        db(), cols,
        QStringLiteral(
            "FROM accounts a LEFT JOIN sellers s ON s.id = a.seller_id "
            "LEFT JOIN (SELECT account_id, SUM(debit - credit) AS balance FROM movements "
            "  GROUP BY account_id) b ON b.account_id = a.id "
            "LEFT JOIN (SELECT account_id, COUNT(*) AS n FROM cart_lines GROUP BY account_id) c "
            "  ON c.account_id = a.id "
            "LEFT JOIN (SELECT account_id, "
            "  SUM(CASE WHEN status = 2 THEN 1 ELSE 0 END) AS s2, "
            "  SUM(CASE WHEN status = 3 THEN 1 ELSE 0 END) AS s3, "
            "  SUM(CASE WHEN status = 4 THEN 1 ELSE 0 END) AS s4, "
            "  SUM(CASE WHEN status = 5 THEN 1 ELSE 0 END) AS s5, "
            "  SUM(CASE WHEN status = 6 THEN 1 ELSE 0 END) AS s6, "
            "  SUM(CASE WHEN status = 7 THEN 1 ELSE 0 END) AS s7 "
            "  FROM orders GROUP BY account_id) o ON o.account_id = a.id ") +
            where + QStringLiteral(" ORDER BY a.code"),
        binds);
  }

  // Counts the accounts in scope that have at least one cart line.
  int customersWithCart(const Scope& scope) override {
    Sql q(db(), QStringLiteral("SELECT COUNT(*) FROM accounts a WHERE ") + scopeCondition(scope) +
                    QStringLiteral(" AND EXISTS (SELECT 1 FROM cart_lines c "
                                   "WHERE c.account_id = a.id)"));
    q.bind(scopeValue(scope)).exec();
    return q.next() ? q.value(0).toInt() : 0;
  }

  StatusCounts statusCounts(const Scope& scope) override {
    // Each count defaults to 0 through COALESCE, so a scope with no orders still returns one row
    // of zeros.
    Sql q(db(), QStringLiteral("SELECT COALESCE(SUM(CASE WHEN o.status = 2 THEN 1 ELSE 0 END), 0), "
                               "COALESCE(SUM(CASE WHEN o.status = 3 THEN 1 ELSE 0 END), 0), COALESCE(SUM(CASE WHEN o.status = 4 THEN 1 ELSE 0 END), 0), "
                               "COALESCE(SUM(CASE WHEN o.status = 5 THEN 1 ELSE 0 END), 0), COALESCE(SUM(CASE WHEN o.status = 6 THEN 1 ELSE 0 END), 0), "
                               "COALESCE(SUM(CASE WHEN o.status = 7 THEN 1 ELSE 0 END), 0) FROM orders o "
                               "JOIN accounts a ON a.id = o.account_id WHERE ") +
                    scopeCondition(scope));
    q.bind(scopeValue(scope)).exec();
    StatusCounts c;
    if (q.next()) {
      c.received = q.value(0).toInt();
      c.approved = q.value(1).toInt();
      c.seen = q.value(2).toInt();
      c.partlyPrepared = q.value(3).toInt();
      c.prepared = q.value(4).toInt();
      c.dispatched = q.value(5).toInt();
    }
    return c;
  }

  // Dates are compared as yyyy-MM-dd text, which sorts like the dates themselves. BETWEEN includes
  // both ends, so the whole of the to day counts. The binds follow the placeholders: scope, from,
  // to.
  Table ordersTaken(const Scope& scope, const QDate& from, const QDate& to) override {
    return selectTable(db(),
                       QList<Col>{{"SATICIADI", T, "COALESCE(sl.name, '')"},
                                  {"IDNO", F, "o.id"},
                                  {"CARINO", I, "a.id"},
                                  {"TARIH", D, "substr(o.created, 1, 10)"}} +
                           orderParties() + orderState() + orderTotals(),
                       QStringLiteral("FROM orders o ") + orderJoins() + orderSums() +
                           QStringLiteral("LEFT JOIN sellers sl ON sl.id = a.seller_id WHERE ") +
                           scopeCondition(scope) +
                           QStringLiteral(" AND substr(o.created, 1, 10) BETWEEN ? AND ? "
                                          "ORDER BY sl.name, o.created, o.id"),
                       {scopeValue(scope), iso(from), iso(to)});
  }

  // Sums the lines per product within the scope and dates, and keeps the 500 products with the
  // largest quantity, with ties broken by code.
  Table bestSellers(const Scope& scope, const QDate& from, const QDate& to) override {
    return selectTable(
        db(),
        {{"BARKOD", T, "p.code"},
         {"KOD", T, "p.producer_code"},
         {"ADI", T, "p.name"},
         {"DEPARTMAN", T, "p.department"},
         {"MIKTAR", F, "SUM(l.quantity)"},
         {"NETTUTAR", F, "ROUND(SUM(l.net), 2)"},
         {"TLVERGI", F, "ROUND(SUM(l.vat_amount), 2)"},
         {"TUTAR", F, "ROUND(SUM(l.net + l.vat_amount), 2)"}},
        QStringLiteral("FROM order_lines l JOIN orders o ON o.id = l.order_id "
                       "JOIN accounts a ON a.id = o.account_id "
                       "JOIN products p ON p.id = l.product_id WHERE ") +
            scopeCondition(scope) +
            QStringLiteral(" AND substr(o.created, 1, 10) BETWEEN ? AND ? "
                           "GROUP BY p.id ORDER BY SUM(l.quantity) DESC, p.code LIMIT 500"),
        {scopeValue(scope), iso(from), iso(to)});
  }

  // Groups movements by the yyyy-MM prefix of their date. ORDER BY 1 sorts the months in time
  // order.
  Table monthlyTotals(int accountId, const QDate& from, const QDate& to) override {
    return selectTable(
        db(),
        {{"AY", T, "substr(m.date, 1, 7)"},
         {"BORC", F, "ROUND(SUM(m.debit), 2)"},
         {"ALACAK", F, "ROUND(SUM(m.credit), 2)"},
         {"ADET", I, "COUNT(*)"}},
        QStringLiteral("FROM movements m WHERE m.account_id = ? AND substr(m.date, 1, 10) "
                       "BETWEEN ? AND ? GROUP BY substr(m.date, 1, 7) ORDER BY 1"),
        {accountId, iso(from), iso(to)});
  }

  // The two placeholders are both the account id: one for the cart count and one for the open
  // order lines.
  Counters counters(int accountId) override {
    Sql q(db(),
          QStringLiteral("SELECT (SELECT COUNT(*) FROM cart_lines WHERE account_id = ?), "
                         "(SELECT COUNT(*) FROM products WHERE is_new = 1), "
                         "(SELECT COUNT(*) FROM products WHERE campaign_price > 0), "
                         "(SELECT COUNT(*) FROM announcements), "
                         "(SELECT COUNT(*) FROM order_lines l JOIN orders o ON o.id = l.order_id "
                         "  WHERE o.account_id = ? AND ") +
              openQuantity(dialect_) + QStringLiteral(" > 0)"));
    // Binds the account id twice, once for each of its two placeholders.
    q.bind(accountId).bind(accountId).exec();
    Counters c;
    if (q.next()) {
      c.cartLines = q.value(0).toInt();
      c.newProducts = q.value(1).toInt();
      c.campaignProducts = q.value(2).toInt();
      c.announcements = q.value(3).toInt();
      c.openBalances = q.value(4).toDouble();
    }
    return c;
  }

  // ---- content ----
  std::optional<Picture> banner(int slot) override {
    // The mime type and data of one banner slot, or nullopt when the slot is empty.
    return pictureQuery(QStringLiteral("SELECT mime, data FROM banners WHERE slot = ?"), slot);
  }

  // Announcements come in position order, with ties broken by id.
  QList<Announcement> announcements() override {
    Sql q(db(), QStringLiteral("SELECT id, title, action, jpeg FROM announcements "
                               "ORDER BY position, id"));
    q.exec();
    QList<Announcement> list;
    while (q.next())
      list.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toByteArray()});
    return list;
  }

  // ---- outbox ----
  int addOutbox(const OutboxEntry& e) override {
    // New entries always start unsent.
    return insert(QStringLiteral("INSERT INTO outbox(created, kind, identity, recipient, subject, "
                                 "body, sent) VALUES (?,?,?,?,?,?,0)"),
                  {iso(e.created), e.kind, e.identity, e.recipient, e.subject, e.body});
  }

  // unsentOnly leaves out entries already marked sent; either way they come in id order.
  QList<OutboxEntry> outbox(bool unsentOnly) override {
    Sql q(db(), QStringLiteral("SELECT id, created, kind, identity, recipient, subject, body, sent "
                               "FROM outbox ") +
                    (unsentOnly ? QStringLiteral("WHERE sent = 0 ") : QString()) +
                    QStringLiteral("ORDER BY id"));
    q.exec();
    QList<OutboxEntry> list;
    while (q.next()) {
      OutboxEntry e;
      e.id = q.value(0).toInt();
      // created is parsed back from the ISO text written by iso.
      e.created = QDateTime::fromString(q.value(1).toString(), Qt::ISODate);
      e.kind = q.value(2).toString();
      e.identity = q.value(3).toString();
      e.recipient = q.value(4).toString();
      e.subject = q.value(5).toString();
      e.body = q.value(6).toString();
      e.sent = q.value(7).toInt() != 0;
      list.append(e);
    }
    return list;
  }

  // Marks one outbox entry as sent, so outbox(true) no longer returns it.
  void markSent(int outboxId) override {
    Sql(db(), QStringLiteral("UPDATE outbox SET sent = 1 WHERE id = ?")).bind(outboxId).exec();
  }

  // Takes the entry for this process: the dialect's lock statement must return a true first value,
  // or the claim fails. When the dialect has no lock statement, only the sent check below applies.
  bool claimOutbox(int outboxId) override {
    if (const QString lock = dialect_.tryLockOutbox(); !lock.isEmpty()) {
      Sql q(db(), lock);
      q.bind(outboxId).exec();
      if (!q.next() || !q.value(0).toBool()) return false;
    }
    // Looked at again under the lock: another process may have sent it
    // between this one's reading of the outbox and now.
    bool unsent = false;
    {
      Sql q(db(), QStringLiteral("SELECT sent FROM outbox WHERE id = ?"));
      q.bind(outboxId).exec();
      unsent = q.next() && q.value(0).toInt() == 0;
    }
    // The entry was already sent or is missing, so the lock is given back at once and the caller
    // gets false.
    if (!unsent) releaseOutbox(outboxId);
    return unsent;
  }

  // Releases the lock taken by claimOutbox. It does nothing when the dialect has no unlock
  // statement.
  void releaseOutbox(int outboxId) override {
    if (const QString unlock = dialect_.unlockOutbox(); !unlock.isEmpty())
      Sql(db(), unlock).bind(outboxId).exec();
  }

  // ---- catalogue in bulk ----
  // Rows go in many to a statement: a statement of 64 rows while that many
  // are left, then of 32, 16, ... 1, so a handful of statement texts serve
  // any count. Numbers come back with RETURNING; within one statement they
  // grow in row order, so sorted they are the rows' numbers in order.
  QList<int> addProducts(const QList<Product>& products) override {
    // The column list and the row of placeholders are built once. kRow has 29 placeholders,
    // matching the 29 values bindProduct binds.
    static const QString kColumns = QStringLiteral(
        "INSERT INTO products(code, name, other_name, barcode_no, finish_code, producer_code, "
        "oem_no, oem1, oem2, oem3, oem4, unit, make, model, grp, special_code, dp_code, "
        "p_code, department, vat, list_price, campaign_price, is_new, state, stock, on_order, "
        "picture_id, search_key, compact_key) VALUES ");
    static const QString kRow =
        QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Each statement holds at most 64 rows. For example, 100 products go in as statements of 64,
    // then 32, then 4.
    constexpr qsizetype kMostRows = 64;
    QList<int> ids;
    ids.reserve(products.size());
    // All statements run in one transaction, so a failure leaves none of the products stored.
    transaction([&] {
      const QSqlDatabase d = db();
      qsizetype at = 0;
      while (at < products.size()) {
        qsizetype rows = kMostRows;
        while (rows > products.size() - at) rows /= 2;
        QString text = kColumns;
        text.reserve(kColumns.size() + rows * (kRow.size() + 1) + 16);
        for (qsizetype r = 0; r < rows; ++r) {
          if (r) text += QLatin1Char(',');
          text += kRow;
        }
        text += QStringLiteral(" RETURNING id");
        Sql q(d, text);
        for (qsizetype r = at; r < at + rows; ++r) bindProduct(q, products[r]);
        q.exec();
        QList<int> got;
        got.reserve(rows);
        while (q.next()) got << q.value(0).toInt();
        // Every row must return its id; a shorter result throws, which rolls back the whole batch.
        if (got.size() != rows)
          throw StoreError("Ürünler eklenemedi: " + std::to_string(got.size()) + " / " +
                           std::to_string(rows) + " satır");
        // Sorting makes the ids follow the input order within the statement, since ids grow in row
        // order.
        std::sort(got.begin(), got.end());
        ids << got;
        at += rows;
      }
    });
    return ids;
  }

  // Binds the 29 values of one product in column order. search_key is the folded text of 11 fields
  // joined by spaces, and compact_key holds the compacted form of each non-empty code field.
  static void bindProduct(Sql& q, const Product& p) {
    const QString all =
        QStringList{p.code,  p.name, p.otherName, p.barcodeNo, p.finishCode, p.producerCode,
                    p.oemNo, p.oem1, p.oem2,      p.oem3,      p.oem4}
            .join(QLatin1Char(' '));
    QStringList compact;
    for (const QString& s : {p.code, p.barcodeNo, p.producerCode, p.oemNo, p.oem1, p.oem2, p.oem3,
                             p.oem4, p.finishCode})
      if (!s.isEmpty()) compact << compactText(s);
    q.bind(p.code)
        .bind(p.name)
        .bind(p.otherName)
        .bind(p.barcodeNo)
        .bind(p.finishCode)
        .bind(p.producerCode)
        .bind(p.oemNo)
        .bind(p.oem1)
        .bind(p.oem2)
        .bind(p.oem3)
        .bind(p.oem4)
        .bind(p.unit)
        .bind(p.make)
        .bind(p.model)
        .bind(p.group)
        .bind(p.specialCode)
        .bind(p.dpCode)
        .bind(p.pCode)
        .bind(p.department)
        .bind(p.vat)
        .bind(p.listPrice)
        .bind(p.campaignPrice)
        .bind(p.isNew ? 1 : 0)
        .bind(p.state)
        .bind(p.stock)
        .bind(p.onOrder)
        .bind(nullIfZero(p.pictureId))
        .bind(foldText(all))
        .bind(compact.join(QLatin1Char(' ')));
  }

 private:
  // Gives each thread its own connection to the one target.
  ConnectionPool pool_;
  // Supplies the engine-specific SQL used throughout the store.
  Dialect dialect_;
};

}  // namespace

// Creates the file's parent folder if it is missing, and throws when that fails, before the SQLite
// store opens and migrates the file.
std::unique_ptr<Store> openSqliteStore(const QString& path) {
  // Only the folder is created here; the database file itself is created when the connection opens
  // it.
  const QFileInfo info(path);
  if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath()))
    throw StoreError("Veritabanı klasörü oluşturulamadı: " + info.absolutePath().toStdString());
  return std::make_unique<SqlStore>(StoreTarget::sqlite(path));
}

// Parses the target text, throwing the parse error when it is invalid. SQLite targets go through
// openSqliteStore so their folder is created first; PostgreSQL targets open directly.
std::unique_ptr<Store> openStore(const QString& target) {
  QString error;
  const auto t = StoreTarget::parse(target, &error);
  if (!t) throw StoreError(error.toStdString());
  if (t->engine == Engine::Sqlite) return openSqliteStore(t->path);
  return std::make_unique<SqlStore>(*t);
}

}  // namespace vlm::server
