#pragma once
// A vlm-server started by a test: the port it says it listens on.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

namespace vlm::server::test {

// Reads the server's standard output into `output` until it has printed
// its addresses ("Web: …" is the last line of them); returns the
// application port, or 0 when it stopped or `timeoutMs` passed first.
inline int waitForServerPort(QProcess& server, int timeoutMs, QString& output) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!output.contains(QStringLiteral("Web:")) && !deadline.hasExpired() &&
         server.waitForReadyRead(int(deadline.remainingTime())))
    output += QString::fromUtf8(server.readAllStandardOutput());
  return output.section(QStringLiteral("Uygulama sunucusu: 127.0.0.1:"), 1)
      .section('\n', 0, 0)
      .toInt();
}

}  // namespace vlm::server::test
