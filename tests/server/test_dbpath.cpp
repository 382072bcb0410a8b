// The database's place: a folder the server may not use and a database of a
// newer schema are refused with a message that names the path (and the
// user), and nothing is changed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>

#include "store/dbpath.h"
#include "store/schema.h"
#include "store/store.h"

using namespace vlm::server;

namespace {

void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

int schemaVersionOf(const QString& db, int set = -1) {
  int v = -1;
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
    d.setDatabaseName(db);
    EXPECT_TRUE(d.open());
    QSqlQuery q(d);
    if (set >= 0) EXPECT_TRUE(q.exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(set)));
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT version FROM schema_version")));
    if (q.next()) v = q.value(0).toInt();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("probe"));
  return v;
}

}  // namespace

TEST(DatabasePath, FoldersTheServerCannotUseAreNamed) {
  QTemporaryDir dir;
  touch(dir.filePath("dosya"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath("klasor.db")));
  struct Case {
    const char* what;
    QString db;
    QString expected;  // empty: usable
  };
  const Case cases[] = {
      {"a missing folder is made", dir.filePath("yeni/alt/v.db"), QString()},
      {"an existing folder", dir.filePath("v.db"), QString()},
      {"the folder is a file", dir.filePath("dosya/v.db"),
       "Veritabanı klasörü bir klasör değil: " + dir.filePath("dosya")},
      {"a folder under a file cannot be made", dir.filePath("dosya/alt/v.db"),
       "Veritabanı klasörü oluşturulamadı: " + dir.filePath("dosya/alt") +
           " (sunucu \"" + processUserName() + "\" kullanıcısıyla çalışıyor): "},
      {"the database is a folder", dir.filePath("klasor.db"),
       "Veritabanı dosyası bir klasör: " + dir.filePath("klasor.db")},
      {"no path", QString(), "Veritabanı dosyası verilmedi (--db)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString problem = prepareDatabasePath(c.db);
    if (c.expected.isEmpty()) {
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
      EXPECT_TRUE(QFileInfo(c.db).absoluteDir().exists());
      EXPECT_NO_THROW(openSqliteStore(c.db)->productCount());
    } else {
      EXPECT_TRUE(problem.startsWith(c.expected)) << problem.toStdString();
    }
  }
}

// A folder the server's user may not enter: as root the check runs the
// program as "nobody" (root passes every permission check), otherwise as
// the user on a folder without permissions.
TEST(DatabasePath, AFolderWithoutPermissionNamesPathAndUser) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("kapali");  // 0700 below a folder anyone may enter
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
  QString program = QStringLiteral(VLM_SERVER_EXE), user = processUserName();
  QStringList args{"--db", folder + "/v.db", "--no-demo", "--port", "0", "--web-port", "0"};
  if (::geteuid() == 0) {
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) GTEST_SKIP() << "setpriv is not installed";
    // The program's own folders must be open to "nobody" for it to start.
    if (!QFileInfo(program).isExecutable() || ::access(QFile::encodeName(program), X_OK) != 0)
      GTEST_SKIP();
    args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} + args;
    program = setpriv;
    user = QStringLiteral("nobody");
  } else {
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions()));
  }
  QProcess p;
  p.start(program, args);
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  if (err.contains("Permission denied") && err.contains(QStringLiteral(VLM_SERVER_EXE)))
    GTEST_SKIP() << "the build folder is closed to nobody";
  EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral("Veritabanı klasörüne erişilemiyor: ") + folder +
                           QStringLiteral(" (sunucu \"") + user +
                           QStringLiteral("\" kullanıcısıyla çalışıyor): Permission denied")))
      << err.toStdString();
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
  EXPECT_FALSE(QFile::exists(folder + "/v.db"));
}

TEST(DatabasePath, ADatabaseOfANewerSchemaIsRefusedAndKept) {
  QTemporaryDir dir;
  const QString db = dir.filePath("v.db");
  {
    auto store = openSqliteStore(db);
    store->setSetting(QStringLiteral("version"), QStringLiteral("9"));
  }
  const int newer = int(migrations().size()) + 1;
  ASSERT_EQ(schemaVersionOf(db, newer), newer);

  // The store, and the program with its message naming the file.
  try {
    openSqliteStore(db);
    ADD_FAILURE() << "a newer database was opened";
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              QStringLiteral("Veritabanı bu sunucudan yeni: şema sürümü %1, bu sunucu en çok %2. "
                             "sürümü açar. Sunucunun yeni sürümünü kurun; veritabanı değiştirilmedi.")
                  .arg(newer)
                  .arg(newer - 1));
  }
  QProcess p;
  p.start(QStringLiteral(VLM_SERVER_EXE), {"--db", db, "--port", "0", "--web-port", "0"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 1);
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_TRUE(err.contains(db + QStringLiteral(": Veritabanı bu sunucudan yeni: şema sürümü ")))
      << err.toStdString();
  // Still the newer version, its data as it was.
  EXPECT_EQ(schemaVersionOf(db), newer);
  auto check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
  {
    check.setDatabaseName(db);
    ASSERT_TRUE(check.open());
    QSqlQuery q(check);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'version'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("9"));
  }
  check = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

// A PostgreSQL address the server cannot use stops the start with a
// message that names it, never with its password, and never hangs.
TEST(DatabasePath, DatabaseAddressesTheServerCannotUseAreNamedWithoutThePassword) {
  struct Case {
    const char* what;
    QString db;
    QString expected;  // in the standard error
  };
  const Case cases[] = {
      {"nothing listens there", "postgresql://vlm:gizli@127.0.0.1:1/velmora",
       "postgresql://vlm@127.0.0.1:1/velmora: Veritabanı açılamadı: "},
      {"no host", "postgresql://vlm:gizli@/velmora", "Veritabanı adresinde sunucu yok"},
      {"no database", "postgresql://vlm:gizli@127.0.0.1:5432/",
       "Veritabanı adresinde veritabanı adı yok"},
      {"an option that smuggles another", "postgres://vlm:gizli@127.0.0.1/v?sslmode=a;host=b",
       "Veritabanı adresinde geçersiz seçenek: sslmode"},
      {"a port out of range", "postgresql://vlm:gizli@127.0.0.1:70000/velmora",
       "Geçersiz veritabanı adresi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcess p;
    p.start(QStringLiteral(VLM_SERVER_EXE), {"--db", c.db, "--port", "0", "--web-port", "0"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString out = QString::fromUtf8(p.readAllStandardError() + p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("gizli"))) << out.toStdString();
  }
}
