#pragma once
// A tiny HTTP server for tests that need one scripted answer: each request is
// answered with the queued response (or the default one), then the
// connection is closed. While answers are held, requests are only noted and
// wait until releaseHeld(); a client that closes its connection before it got
// its answer is counted.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

namespace vlm::test {

struct HttpAnswer {
  int status = 200;
  QByteArray reason = "OK";
  QByteArray contentType = "application/octet-stream";
  QByteArray body;
  bool sendLength = true;  // without it the body runs to the end of the connection
  QByteArray headers{};    // more header lines, each ending in "\r\n"
};

class ScriptedHttp : public QTcpServer {
 public:
  // Listens on the loopback address given (IPv4 unless told otherwise).
  explicit ScriptedHttp(QObject* parent = nullptr,
                        const QHostAddress& address = QHostAddress(QHostAddress::LocalHost))
      : QTcpServer(parent) {
    listen(address, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          QByteArray buffer = s->property("request").toByteArray() + s->readAll();
          s->setProperty("request", buffer);
          if (!buffer.contains("\r\n\r\n") || s->property("noted").toBool()) return;
          s->setProperty("noted", true);
          requests_ << buffer;
          if (hold_)
            held_ << s;
          else
            answer(s);
        });
        connect(s, &QTcpSocket::disconnected, s, [this, s] {
          if (!s->property("answered").toBool()) ++droppedByClient_;
          s->deleteLater();
        });
      }
    });
  }

  QString url(const QString& path = QStringLiteral("/")) const {
    const QHostAddress a = serverAddress();
    const QString host = a.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + a.toString() + QLatin1Char(']')
                             : a.toString();
    return QStringLiteral("http://%1:%2%3").arg(host).arg(serverPort()).arg(path);
  }
  void queue(const HttpAnswer& a) { answers_.append(a); }
  const QList<QByteArray>& requests() const { return requests_; }

  // Requests that arrive from now on wait for releaseHeld().
  void holdAnswers() { hold_ = true; }
  // Requests waiting for their answer on a connection that is still open.
  int held() const {
    int n = 0;
    for (const QPointer<QTcpSocket>& s : held_)
      n += s && s->state() == QAbstractSocket::ConnectedState;
    return n;
  }
  // Answers the held requests whose connection is still open and stops
  // holding; returns how many were answered.
  int releaseHeld() {
    hold_ = false;
    int n = 0;
    for (const QPointer<QTcpSocket>& s : std::exchange(held_, {}))
      if (s && s->state() == QAbstractSocket::ConnectedState) {
        answer(s);
        ++n;
      }
    return n;
  }
  // Connections the client closed before they got their answer.
  int droppedByClient() const { return droppedByClient_; }

  HttpAnswer fallback;

 private:
  void answer(QTcpSocket* s) {
    const HttpAnswer a = answers_.isEmpty() ? fallback : answers_.takeFirst();
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
    out += "Content-Type: " + a.contentType + "\r\n";
    if (a.sendLength) out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    out += a.headers;
    out += "Connection: close\r\n\r\n" + a.body;
    s->setProperty("answered", true);
    s->write(out);
    s->disconnectFromHost();
  }

  bool hold_ = false;
  int droppedByClient_ = 0;
  QList<HttpAnswer> answers_;
  QList<QByteArray> requests_;
  QList<QPointer<QTcpSocket>> held_;
};

}  // namespace vlm::test
