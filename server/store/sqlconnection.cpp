#include "sqlconnection.h"

#include <QSqlError>
#include <QSqlResult>
#include <QThread>
#include <atomic>
#include <set>
#include <unordered_map>

namespace vlm::server {

namespace {

std::mutex gLiveMutex;
std::set<QString> gLive;
std::atomic<quint64> gSerial{0};

void releaseConnection(const QString& name) {
  std::lock_guard lock(gLiveMutex);
  if (gLive.erase(name) == 0) return;
  QSqlDatabase::removeDatabase(name);
}

struct KeptStatement {
  std::unique_ptr<QSqlQuery> query;
  bool inUse = false;
};

// This thread's connections and the statements prepared on each; both are
// closed when the thread ends, the statements first.
struct ThreadConnections {
  std::unordered_map<quint64, QString> byPool;
  // Connections a failed statement found broken: opened again at the next
  // use, once no statement of theirs is running.
  std::set<QString> broken;
  // By connection name, then by the statement's text.
  std::unordered_map<QString, std::unordered_map<QString, KeptStatement>> statements;
  ~ThreadConnections() {
    statements.clear();
    for (auto& [serial, name] : byPool) releaseConnection(name);
  }
};
thread_local ThreadConnections tConnections;

// After a statement failed: a PostgreSQL connection that no longer answers
// is marked for opening again. (An SQLite connection is a file; it does not
// break that way.)
void checkConnection(const QSqlDatabase& db) {
  if (db.driverName() != QLatin1String("QPSQL")) return;
  QSqlQuery probe(db);
  if (db.isOpen() && probe.exec(QStringLiteral("SELECT 1"))) return;
  tConnections.broken.insert(db.connectionName());
}

bool statementRunning(const QString& name) {
  auto it = tConnections.statements.find(name);
  if (it == tConnections.statements.end()) return false;
  for (const auto& [text, kept] : it->second)
    if (kept.inUse) return true;
  return false;
}

}  // namespace

ConnectionPool::ConnectionPool(StoreTarget target)
    : target_(std::move(target)), serial_(++gSerial) {}

ConnectionPool::~ConnectionPool() {
  // This thread's statements go before the connection; other threads' kept
  // statements of this pool are closed with the connection and freed when
  // those threads end.
  auto mine = tConnections.byPool.find(serial_);
  if (mine != tConnections.byPool.end()) {
    tConnections.statements.erase(mine->second);
    tConnections.byPool.erase(mine);
  }
  std::lock_guard lock(mutex_);
  for (const QString& name : names_) releaseConnection(name);
}

QSqlDatabase ConnectionPool::database() {
  auto it = tConnections.byPool.find(serial_);
  if (it != tConnections.byPool.end()) {
    QSqlDatabase db = QSqlDatabase::database(it->second, false);
    if (tConnections.broken.count(it->second) && !statementRunning(it->second)) {
      // The statements prepared on the old session go with it.
      tConnections.statements.erase(it->second);
      db.close();
      open(db);
      tConnections.broken.erase(it->second);
    }
    return db;
  }

  const QString name = QStringLiteral("vlmstore-%1-%2")
                           .arg(serial_)
                           .arg(quintptr(QThread::currentThreadId()), 0, 16);
  QSqlDatabase db = addConnection(target_, name);
  if (target_.engine == Engine::Postgres) {
    // A server that does not answer is reported, not waited for.
    db.setConnectOptions(target_.options.isEmpty()
                             ? QStringLiteral("connect_timeout=10")
                             : QStringLiteral("connect_timeout=10;") + target_.options);
  } else {
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
  }
  {
    std::lock_guard lock(gLiveMutex);
    gLive.insert(name);
  }
  {
    std::lock_guard lock(mutex_);
    names_.push_back(name);
  }
  tConnections.byPool.emplace(serial_, name);
  open(db);
  return db;
}

QSqlDatabase addConnection(const StoreTarget& target, const QString& name) {
  if (target.engine == Engine::Sqlite) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(target.path);
    return db;
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
  db.setHostName(target.host);
  db.setPort(target.port);
  db.setUserName(target.user);
  db.setPassword(target.password);
  db.setDatabaseName(target.database);
  if (!target.options.isEmpty()) db.setConnectOptions(target.options);
  return db;
}

void ConnectionPool::open(QSqlDatabase& db) {
  if (!db.open()) {
    if (target_.engine == Engine::Postgres) tConnections.broken.insert(db.connectionName());
    throw StoreError("Veritabanı açılamadı: " + db.lastError().text().toStdString());
  }
  if (target_.engine == Engine::Postgres) {
    // Texts travel as UTF-8 whatever the server's default; the server's
    // notices ("already exists, skipping") stay out of our log.
    runStatement(db, QStringLiteral("SET client_encoding = 'UTF8'"));
    runStatement(db, QStringLiteral("SET client_min_messages = warning"));
    return;
  }
  // Reads through a memory map: a scan of the catalogue then copies no page
  // out of the system's cache (the map is address space, shared by every
  // connection, not memory of each). Sorts of large results stay in memory
  // instead of going through temporary files.
  for (const char* pragma :
       {"PRAGMA foreign_keys=ON", "PRAGMA synchronous=NORMAL", "PRAGMA mmap_size=1073741824",
        "PRAGMA temp_store=MEMORY"}) {
    QSqlQuery q(db);
    q.exec(QString::fromLatin1(pragma));
  }
}

std::size_t keptStatements() {
  std::size_t n = 0;
  for (const auto& [name, byText] : tConnections.statements) n += byText.size();
  return n;
}

Sql::Sql(const QSqlDatabase& db, const QString& text)
    : text_(text), connection_(db.connectionName()) {
  KeptStatement& kept = tConnections.statements[db.connectionName()][text];
  if (kept.query && !kept.inUse) {
    q_ = kept.query.get();
  } else {
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(text)) {
      const std::string why = q->lastError().text().toStdString();
      checkConnection(db);
      throw StoreError("SQL hazırlanamadı: " + why + " [" + text.left(200).toStdString() + "]");
    }
    q_ = q.get();
    if (kept.query)
      own_ = std::move(q);
    else
      kept.query = std::move(q);
  }
  if (!own_) {
    kept.inUse = true;
    inUse_ = &kept.inUse;
  }
}

Sql::~Sql() {
  if (inUse_) {
    // Ends a read at once (the reader's snapshot would hold the log back)
    // and keeps the prepared statement for the next call.
    q_->finish();
    *inUse_ = false;
  }
}

QVariant Sql::handle() const {
  return q_->result() ? q_->result()->handle() : QVariant();
}

Sql& Sql::bind(const QVariant& v) {
  // A null QString would be bound as SQL NULL; texts are never NULL here.
  if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
    q_->bindValue(bound_++, QStringLiteral(""));
  else
    q_->bindValue(bound_++, v);
  return *this;
}

Sql& Sql::exec() {
  bound_ = 0;
  if (!q_->exec()) {
    const std::string why = q_->lastError().text().toStdString();
    checkConnection(QSqlDatabase::database(connection_, false));
    throw StoreError("SQL çalıştırılamadı: " + why + " [" + text_.left(200).toStdString() + "]");
  }
  return *this;
}

void runStatement(const QSqlDatabase& db, const QString& text) {
  QSqlQuery q(db);
  if (!q.exec(text)) {
    const std::string why = q.lastError().text().toStdString();
    checkConnection(db);
    throw StoreError("SQL çalıştırılamadı: " + why + " [" + text.left(200).toStdString() + "]");
  }
}

Table selectTable(const QSqlDatabase& db, const QList<Col>& cols, const QString& tail,
                  const QVariantList& binds) {
  QStringList parts;
  parts.reserve(cols.size());
  Table t;
  t.columns.reserve(cols.size());
  for (const Col& c : cols) {
    parts << c.expr + QStringLiteral(" AS \"") + c.name + QLatin1Char('"');
    t.columns.append({c.name, c.type});
  }
  Sql q(db, QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QLatin1Char(' ') + tail);
  for (const QVariant& b : binds) q.bind(b);
  q.exec();
  const int n = int(cols.size());
  while (q.next()) {
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.append(coerce(q.value(i), cols[i].type));
    t.rows.append(std::move(row));
  }
  return t;
}

QString likeContains(const QString& text) {
  QString s = text;
  s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return QLatin1Char('%') + s + QLatin1Char('%');
}

}  // namespace vlm::server
