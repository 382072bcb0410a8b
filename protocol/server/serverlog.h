#pragma once
// The server's log: one line per event, with a level, to standard error (or
// to a sink a test gives). Under systemd (JOURNAL_STREAM set) each line
// starts with the journal's priority prefix ("<6>"), elsewhere with the time
// and the level's name.
//
// What is written: each connection opened and closed (with the peer's
// address), each operation (name, user, duration, outcome), each error.
// Never a parameter's value, a record or the content of a hello: they carry
// passwords.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vlm {

class Call;

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// "error", "warning", "info", "debug" (any case); nothing for another word.
std::optional<LogLevel> logLevelFromName(QStringView name);
QString logLevelName(LogLevel level);

class ServerLog {
 public:
  using Sink = std::function<void(LogLevel level, const QString& line)>;
  // An empty sink writes to standard error.
  explicit ServerLog(LogLevel level = LogLevel::Info, Sink sink = {});

  LogLevel level() const { return level_; }
  void setLevel(LogLevel level) { level_ = level; }
  bool enabled(LogLevel level) const { return int(level) <= int(level_.load()); }

  // One line; several threads may write at once. Line breaks inside the
  // text are written as "\n", so one event stays one line.
  void write(LogLevel level, const QString& text);
  void error(const QString& text) { write(LogLevel::Error, text); }
  void warning(const QString& text) { write(LogLevel::Warning, text); }
  void info(const QString& text) { write(LogLevel::Info, text); }
  void debug(const QString& text) { write(LogLevel::Debug, text); }

  // Routes Qt's own messages (qWarning, qCritical, ...) of the whole process
  // into this log until it is destroyed.
  void captureQtMessages();
  ~ServerLog();

 private:
  std::atomic<LogLevel> level_;
  Sink sink_;
  std::mutex mutex_;
  bool capturing_ = false;
};

// A connection's lines: "opened" when made, "closed" with its reason and
// the number of operations when it ends. A null log writes nothing.
class ConnectionLog {
 public:
  ConnectionLog(ServerLog* log, int id, QString peer);
  ~ConnectionLog();
  ConnectionLog(const ConnectionLog&) = delete;
  ConnectionLog& operator=(const ConnectionLog&) = delete;

  // Why the connection ended (the default: the client closed it).
  void setReason(const QString& reason) { reason_ = reason; }
  // The user the connection is bound to, once it is known (its name only).
  void setUser(const QString& user) { user_ = user; }
  const QString& user() const { return user_; }
  void countCall() { ++calls_; }

 private:
  ServerLog* log_;
  int id_;
  QString peer_, reason_, user_;
  int calls_ = 0;
};

// One operation's line, written when the object goes: the command, the
// user (the name in the call's login record, or the connection's user),
// the duration in milliseconds and the outcome ("ok", "error: text",
// "refused: text"). Mark the outcome before it goes; unmarked is "ok".
class CallLog {
 public:
  // `requestBytes`, the request's size, is written at level debug.
  CallLog(ServerLog* log, int connectionId, QString command, qint64 requestBytes = -1);
  ~CallLog();
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  // Takes the user's name from the call's login record, if it has one.
  void setCall(const Call& call);
  void failed(const QString& text) { outcome_ = QStringLiteral("error: ") + text; }
  void refused(const QString& text) { outcome_ = QStringLiteral("refused: ") + text; }

 private:
  ServerLog* log_;
  int connectionId_;
  QString command_, user_, outcome_;
  qint64 requestBytes_ = -1;
  std::chrono::steady_clock::time_point start_;
};

// The user of the connection whose operation this thread runs (set by the
// server's connection thread); the operation log falls back on it.
ConnectionLog*& currentConnectionLog();

}  // namespace vlm
