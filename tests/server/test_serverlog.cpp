// The server's log: levels, the lines of a connection and of its
// operations, and that no password reaches it: neither through the
// in-process server nor through the program's standard error.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <chrono>
#include <mutex>
#include <thread>

#include "command.h"
#include "harness.h"
#include "serverlog.h"
#include "serverport.h"

using namespace vlm;
using namespace vlm::server;
using vlm::server::test::ServerHarness;

namespace {

// What a log wrote, line by line; any thread.
struct Captured {
  // Guards the captured lines: the sink can be called on the server's threads while the test
  // thread reads them.
  std::mutex mutex;
  QStringList lines;
  // The returned sink captures this, so the Captured must outlive the log and every thread that
  // may still call it. Each line is prefixed with the level name and a space, which is what
  // patterns such as "^info connection" rely on.
  ServerLog::Sink sink() {
    return [this](LogLevel level, const QString& line) {
      std::lock_guard lock(mutex);
      lines << logLevelName(level) + QLatin1Char(' ') + line;
    };
  }
  // Returns a copy taken under the lock, so callers can filter it without holding the mutex.
  QStringList all() {
    std::lock_guard lock(mutex);
    return lines;
  }
  // Waits (at most 10 s) until a line matches.
  bool waitFor(const QString& pattern) {
    const QRegularExpression re(pattern);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls a fresh copy of the lines each round and yields instead of sleeping; it gives false
    // once the deadline passes without a match.
    while (std::chrono::steady_clock::now() < end) {
      if (!all().filter(re).isEmpty()) return true;
      std::this_thread::yield();
    }
    return false;
  }
};

// Used as the failure message, so a failed expectation prints the whole log.
std::string joined(const QStringList& lines) {
  return lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// Names are trimmed and compared without regard to case, so " DEBUG " and "Info" are accepted.
// Abbreviations, unknown words, digits and the empty text give nullopt.
TEST(ServerLog, LevelNames) {
  struct Case {
    const char* text;
    std::optional<LogLevel> level;
  };
  const Case cases[] = {{"error", LogLevel::Error},   {"warning", LogLevel::Warning},
                        {"info", LogLevel::Info},     {"debug", LogLevel::Debug},
                        {" DEBUG ", LogLevel::Debug}, {"Info", LogLevel::Info},
                        {"verbose", std::nullopt},    {"", std::nullopt},
                        {"warn", std::nullopt},       {"3", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(logLevelFromName(QString::fromUtf8(c.text)), c.level);
  }
}

TEST(ServerLog, ALevelLetsThroughItselfAndWhatIsMoreSevere) {
  // Configured level → the lines of error, warning, info, debug written.
  const std::pair<LogLevel, const char*> cases[] = {{LogLevel::Error, "e"},
                                                    {LogLevel::Warning, "ew"},
                                                    {LogLevel::Info, "ewi"},
                                                    {LogLevel::Debug, "ewid"}};
  for (const auto& [level, expected] : cases) {
    SCOPED_TRACE(expected);
    QString written;
    // The sink ignores the level and appends each line's text, so the resulting string spells out
    // which calls got through. For example, at Warning only "e" and "w" pass, giving "ew".
    ServerLog log(level, [&](LogLevel, const QString& line) { written += line; });
    log.error("e");
    log.warning("w");
    log.info("i");
    log.debug("d");
    EXPECT_EQ(written, QString::fromLatin1(expected));
  }
}

TEST(ServerLog, AnEventIsOneLine) {
  QStringList written;
  ServerLog log(LogLevel::Info, [&](LogLevel, const QString& line) { written << line; });
  // The embedded "\n", the "\r\n" pair and the trailing lone "\r" each become a backslash and an
  // n. The expected text shows that the pair collapses into one escape and that the non-ASCII
  // letters are kept.
  log.warning("SQL çalıştırılamadı:\nno such table\r\nSELECT 1\r");
  ASSERT_EQ(written.size(), 1);
  EXPECT_EQ(written[0], "SQL çalıştırılamadı:\\nno such table\\nSELECT 1\\n");
}

TEST(ServerLog, QtMessagesOfTheProcessGoToTheLog) {
  Captured got;
  {
    // The log lives only in this block. qDebug is dropped at level Info, and qCritical arrives
    // with the level name "error".
    ServerLog log(LogLevel::Info, got.sink());
    log.captureQtMessages();
    qWarning("StokAraGetir: disk I/O error");
    qCritical("out of memory");
    qDebug("not at level info");
  }
  // With the log gone, this message must not reach the captured lines, which the expectation below
  // checks.
  qWarning("after the log has gone");  // back to Qt's own handler
  EXPECT_EQ(got.all(), (QStringList{"warning StokAraGetir: disk I/O error", "error out of memory"}));
}

// A session against the in-process server: the lines it leaves, and no
// password among them, the right one or a wrong one.
TEST(ServerLog, ConnectionsAndOperationsAreLoggedWithoutPasswords) {
  Captured got;
  // Declared before the harness, so it is destroyed after it: the server's connections may still
  // write while they shut down.
  ServerLog log(LogLevel::Debug, got.sink());  // outlives the server's connections
  ServerHarness h;
  h.rpc.setLog(&log);
  const DemoUser& u = h.user(3);
  // The wrong password begins with the right one. A later check for either text therefore also
  // catches a log line that holds only a part of the wrong one.
  const QString wrongPassword = u.password + QStringLiteral("Q9");
  {
    auto c = h.connect(u);
    auto own = h.login(*c, u);
    ASSERT_EQ(own->SIFRE(), u.password);  // the record does carry the password
    TServerMethods1Client proxy(c.get());
    proxy.StokAraGetir(QStringLiteral("FIL"), test::copy(*own));
    auto forged = test::copy(*own);
    forged->SetSIFRE(wrongPassword);
    // The record with the altered password is refused with an Error, and this leaves the warning
    // line expected below.
    EXPECT_THROW(proxy.StokAraGetir(QStringLiteral("FIL"), std::move(forged)), Error);
    c->close();
  }
  // The server logs the close on its own side after the client closes, so the test waits for that
  // line before it takes the lines.
  ASSERT_TRUE(got.waitFor(QStringLiteral("^info connection \\d+ closed")));
  const QStringList lines = got.all();
  struct Expected {
    const char* what;
    QString pattern;
  };
  // Each pattern must match exactly one line. The close line counts 3 operations: the login's
  // BuyukGetir and the two StokAraGetir calls, including the refused one.
  const Expected expected[] = {
      {"opened, with the peer", QStringLiteral("^info connection (\\d+) opened from 127\\.0\\.0\\.1$")},
      {"the login's operation, with the user its hello named",
       QStringLiteral("^info connection \\d+ BuyukGetir user %1 [\\d.]+ ms ok \\(request \\d+ bytes\\)$")
           .arg(u.login)},
      {"an operation with its user",
       QStringLiteral("^info connection \\d+ StokAraGetir user %1 [\\d.]+ ms ok").arg(u.login)},
      {"a refused login record",
       QStringLiteral("^warning connection \\d+ StokAraGetir user %1 [\\d.]+ ms error: Oturum bilgisi "
                      "geçersiz \\(request \\d+ bytes\\)$")
           .arg(u.login)},
      {"closed, with the count",
       QStringLiteral("^info connection \\d+ closed from 127\\.0\\.0\\.1, user %1, 3 operation\\(s\\), "
                      "closed by the client$")
           .arg(u.login)},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    EXPECT_EQ(lines.filter(QRegularExpression(e.pattern)).size(), 1) << joined(lines);
  }
  // QStringList::filter with a QString keeps the lines that contain it as a substring,
  // case-sensitively.
  for (const QString& secret : {u.password, wrongPassword})
    EXPECT_TRUE(lines.filter(secret).isEmpty()) << joined(lines);
}

TEST(ServerLog, AnUnknownOperationIsLoggedAsRefused) {
  Captured got;
  // Declared before the harness so that it outlives the connections that write to it.
  ServerLog log(LogLevel::Info, got.sink());  // outlives the server's connections
  ServerHarness h;
  h.rpc.setLog(&log);
  auto c = h.connect();
  // A request for an operation the server does not have, as a newer client
  // might send it.
  static const ParamSpec param[] = {{"x", ValueKind::Int32}};
  // The spec exists only on the client side. The server has no such method, so execution throws,
  // and the expected warning names no user.
  static const OperationSpec unknown{"YokBoyle", std::span<const ParamSpec>(param, 1), true,
                                     ValueKind::Int32};
  Command cmd(c.get());
  cmd.setText(QStringLiteral("TServerMethods1.YokBoyle"));
  cmd.prepare(unknown);
  cmd.param(0).setInt32(7);
  EXPECT_THROW(cmd.executeUpdate(), Error);
  EXPECT_TRUE(got.waitFor(QStringLiteral(
      "^warning connection \\d+ YokBoyle [\\d.]+ ms refused: Server method "
      "TServerMethods1\\.YokBoyle not found$")))
      << joined(got.all());
}

// The program itself: its standard error at each level, after a login and
// operations with the password in their records.
TEST(ServerLog, TheProgramsStandardErrorHasNoPassword) {
  QTemporaryDir dir;
  const QString db = dir.filePath(QStringLiteral("v.db"));
  QProcess reg;
  // Creates the database with its demo data and registers the workstation. Its standard output
  // carries the login and password, which are cut out below, each from its label to the end of
  // that line.
  reg.start(QStringLiteral(VLM_SERVER_EXE), {"--db", db, "--register-workstation", "LOG-TEST-1"});
  ASSERT_TRUE(reg.waitForFinished(180000));  // the demo data: seconds, more under the sanitizers
  ASSERT_EQ(reg.exitCode(), 0) << reg.readAllStandardError().toStdString();
  const QString out = QString::fromUtf8(reg.readAllStandardOutput());
  const QString login = out.section(QStringLiteral("Kullanıcı adı: "), 1).section('\n', 0, 0);
  const QString password = out.section(QStringLiteral("Şifre: "), 1).section('\n', 0, 0);
  ASSERT_FALSE(login.isEmpty());
  // A password of at least four characters keeps the check that it does not appear in the log
  // meaningful.
  ASSERT_GE(password.size(), 4);

  struct Case {
    const char* level;
    bool operationsLogged;
  };
  // At error level none of the checked lines may appear. This includes the refused record, which
  // is logged as a warning, and the info lines for the open and the operations.
  for (const Case& c : {Case{"debug", true}, Case{"info", true}, Case{"error", false}}) {
    SCOPED_TRACE(c.level);
    QProcess server;
    server.start(QStringLiteral(VLM_SERVER_EXE),
                 {"--db", db, "--no-demo", "--listen", "127.0.0.1", "--port", "0", "--web-port",
                  "0", "--log-level", QString::fromLatin1(c.level)});
    ASSERT_TRUE(server.waitForStarted());
    QString started;
    const int port = test::waitForServerPort(server, 30000, started);
    ASSERT_GT(port, 0) << started.toStdString();
    {
      Connection con;
      con.setHostName(QStringLiteral("127.0.0.1"));
      con.setPort(port);
      con.setCredentials(QStringLiteral("LOG-TEST-1"), login, password);
      con.open();
      TServerMethods1Client proxy(&con);
      auto own = test::copy(*proxy.BuyukGetir(QStringLiteral("LOG-TEST-1")));
      ASSERT_EQ(own->SIFRE(), password);
      proxy.SepetVer2(own->CARINO());
      proxy.StokAraGetir(QStringLiteral("ABC"), test::copy(*own));
      // Makes the next call carry a wrong password, so the refusal line is produced too.
      own->SetSIFRE(password + QStringLiteral("X"));
      EXPECT_THROW(proxy.StokAraGetir(QStringLiteral("ABC"), test::copy(*own)), Error);
      con.close();
    }
    server.terminate();  // SIGTERM: the server stops as after a quit
    ASSERT_TRUE(server.waitForFinished(30000));
    EXPECT_EQ(server.exitCode(), 0);
    // Read only after the process has finished, so it holds everything the run wrote.
    const QString err = QString::fromUtf8(server.readAllStandardError());
    EXPECT_FALSE(err.contains(password)) << err.toStdString();
    EXPECT_EQ(err.contains(QStringLiteral("StokAraGetir user ") + login), c.operationsLogged)
        << err.toStdString();
    EXPECT_EQ(err.contains(QStringLiteral("error: Oturum bilgisi geçersiz")), c.operationsLogged);
    EXPECT_EQ(err.contains(QRegularExpression(QStringLiteral("connection \\d+ opened from 127\\.0\\.0\\.1"))),
              c.operationsLogged);
  }

  // A level the program does not know: a clear message, no start.
  QProcess bad;
  // Rejected before the server starts. Exit code 2 and a message naming the value are expected.
  bad.start(QStringLiteral(VLM_SERVER_EXE), {"--db", db, "--log-level", "verbose"});
  ASSERT_TRUE(bad.waitForFinished(30000));
  EXPECT_EQ(bad.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(bad.readAllStandardError())
                  .contains(QStringLiteral("Geçersiz günlük düzeyi: verbose")));
}
