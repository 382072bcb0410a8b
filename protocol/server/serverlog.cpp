/*
 * Formats and writes the server's log lines, and links each operation to the connection it runs
 * on. ServerLog filters by level, folds line breaks and serializes calls to its sink. The default
 * sink prefixes each line with a journal priority or a timestamp and writes it to standard error.
 * Each ConnectionLog stores itself in a thread-local pointer when it is built. Each CallLog made
 * later on that thread counts itself there and copies the connection's user. Both classes write
 * their summary line from their destructors, so the line appears when the object goes out of
 * scope.
 */
#include "serverlog.h"

#include <QDateTime>
#include <QtGlobal>
#include <cstdio>

#include "rpcserver.h"

namespace vlm {

namespace {

// The journal's priority of each level (syslog's err, warning, info, debug).
int journalPriority(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return 3;
    case LogLevel::Warning: return 4;
    case LogLevel::Info: return 6;
    case LogLevel::Debug: return 7;
  }
  // Reached only when level holds a value outside the enum; such a line gets info's priority.
  return 6;
}

void writeToStderr(LogLevel level, const QString& line) {
  // Read once, on the first line written; a JOURNAL_STREAM set later is not seen.
  static const bool journal = qEnvironmentVariableIsSet("JOURNAL_STREAM");
  // Outside the journal, the level name is padded to 8 characters so columns line up: "info" gets
  // four trailing spaces and "warning" gets one.
  const QString prefix =
      journal ? QStringLiteral("<%1>").arg(journalPriority(level))
              : QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")) +
                    logLevelName(level).leftJustified(8);
  const QString out = prefix + line + QLatin1Char('\n');
  std::fputs(out.toUtf8().constData(), stderr);
  std::fflush(stderr);
}

// Set by captureQtMessages and cleared only by the captured log's destructor, which also puts
// g_previousHandler back.
ServerLog* g_qtLog = nullptr;
QtMessageHandler g_previousHandler = nullptr;

// Messages that arrive while no log is captured are dropped. Critical and fatal both map to error,
// the only level above warning.
void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  ServerLog* log = g_qtLog;
  if (!log) return;
  switch (type) {
    case QtDebugMsg: log->debug(text); break;
    case QtInfoMsg: log->info(text); break;
    case QtWarningMsg: log->warning(text); break;
    case QtCriticalMsg:
    case QtFatalMsg: log->error(text); break;
  }
}

// Each thread has its own pointer. ConnectionLog's constructor sets it, and CallLog's constructor
// reads it on the same thread.
thread_local ConnectionLog* t_connection = nullptr;

}  // namespace

std::optional<LogLevel> logLevelFromName(QStringView name) {
  // The input is trimmed and compared without case, so " Debug " gives LogLevel::Debug; an empty
  // or unknown word gives nullopt.
  for (LogLevel l : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug})
    if (name.trimmed().compare(logLevelName(l), Qt::CaseInsensitive) == 0) return l;
  return std::nullopt;
}

QString logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return QStringLiteral("error");
    case LogLevel::Warning: return QStringLiteral("warning");
    case LogLevel::Info: return QStringLiteral("info");
    case LogLevel::Debug: return QStringLiteral("debug");
  }
  return QString();
}

ServerLog::ServerLog(LogLevel level, Sink sink)
    : level_(level), sink_(sink ? std::move(sink) : Sink(writeToStderr)) {}

ServerLog::~ServerLog() {
  // The handler is restored only when this object is still the captured log, so a log displaced by
  // a later capture leaves the handler alone.
  if (capturing_ && g_qtLog == this) {
    qInstallMessageHandler(g_previousHandler);
    g_qtLog = nullptr;
  }
}

void ServerLog::write(LogLevel level, const QString& text) {
  if (!enabled(level)) return;
  QString line = text;
  // "\r\n" is replaced first so that a CRLF becomes one \n, not two: "a\r\nb" is written as a\nb.
  line.replace(QLatin1String("\r\n"), QLatin1String("\\n"))
      .replace(QLatin1Char('\n'), QLatin1String("\\n"))
      .replace(QLatin1Char('\r'), QLatin1String("\\n"));
  // The lock covers only the sink call, so the sink never runs on two threads at once and lines
  // never interleave.
  std::lock_guard lock(mutex_);
  sink_(level, line);
}

void ServerLog::captureQtMessages() {
  capturing_ = true;
  g_qtLog = this;
  g_previousHandler = qInstallMessageHandler(qtMessage);
}

ConnectionLog*& currentConnectionLog() {
  return t_connection;
}

// ---------------------------------------------------------------------------

ConnectionLog::ConnectionLog(ServerLog* log, int id, QString peer)
    : log_(log), id_(id), peer_(std::move(peer)) {
  // Registers this object as the thread's connection even when log is null, so CallLogs made
  // afterwards on this thread count their calls here.
  t_connection = this;
  if (peer_.isEmpty()) peer_ = QStringLiteral("an unknown address");
  if (log_) log_->info(QStringLiteral("connection %1 opened from %2").arg(id_).arg(peer_));
}

ConnectionLog::~ConnectionLog() {
  // Cleared only if this object is still registered, so a newer ConnectionLog on the thread keeps
  // its entry.
  if (t_connection == this) t_connection = nullptr;
  if (!log_) return;
  // Example: id 3, a user, two calls and no reason give "connection 3 closed from <peer>, user u,
  // 2 operation(s), closed by the client".
  QString line = QStringLiteral("connection %1 closed from %2").arg(id_).arg(peer_);
  if (!user_.isEmpty()) line += QStringLiteral(", user ") + user_;
  line += QStringLiteral(", %1 operation(s), ").arg(calls_) +
          (reason_.isEmpty() ? QStringLiteral("closed by the client") : reason_);
  log_->info(line);
}

// ---------------------------------------------------------------------------

CallLog::CallLog(ServerLog* log, int connectionId, QString command, qint64 requestBytes)
    : log_(log),
      connectionId_(connectionId),
      command_(std::move(command)),
      requestBytes_(requestBytes),
      start_(std::chrono::steady_clock::now()) {
  // "TServerMethods1.SepetVer2" is written as the operation's name.
  if (const QString cls = QLatin1String(kServerClass) + QLatin1Char('.'); command_.startsWith(cls))
    command_.remove(0, cls.size());
  // The user is copied now, so a user set on the ConnectionLog afterwards reaches this line only
  // through setCall.
  if (auto* c = t_connection) {
    c->countCall();
    user_ = c->user();
  }
}

void CallLog::setCall(const Call& call) {
  if (!log_) return;
  // Only the record's user name is read: the record also carries the
  // password.
  const OperationSpec& op = call.operation();
  for (size_t i = 0; i < op.params.size(); ++i) {
    // Only the first JSON input parameter is tried. The break ends the search whether that record
    // held a name, an empty name or failed to parse.
    if (op.params[i].kind != ValueKind::Json || op.params[i].output) continue;
    try {
      if (auto record = call.record<TSonucBilgisi>(int(i)); record && !record->ADI().isEmpty())
        user_ = record->ADI();
    } catch (const std::exception&) {
      // An unreadable record is the operation's to refuse.
    }
    break;
  }
}

CallLog::~CallLog() {
  if (!log_) return;
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            start_)
                      .count();
  // Any marked outcome, whether failed or refused, raises the line to warning; at level error it
  // is then skipped.
  const LogLevel level = outcome_.isEmpty() ? LogLevel::Info : LogLevel::Warning;
  if (!log_->enabled(level)) return;
  QString line = QStringLiteral("connection %1 %2").arg(connectionId_).arg(command_);
  if (!user_.isEmpty()) line += QStringLiteral(" user ") + user_;
  // One decimal place: 12.345 ms is written as "12.3 ms", e.g. "connection 5 Op user u 12.3 ms
  // ok".
  line += QStringLiteral(" %1 ms ").arg(ms, 0, 'f', 1) +
          (outcome_.isEmpty() ? QStringLiteral("ok") : outcome_);
  if (requestBytes_ >= 0 && log_->enabled(LogLevel::Debug))
    line += QStringLiteral(" (request %1 bytes)").arg(requestBytes_);
  log_->write(level, line);
}

}  // namespace vlm
