#pragma once
// A relay in front of a server on loopback, whose plug a test can pull: the
// client talks to the relay's port, the relay passes every byte on both
// ways. Kes() stops taking new connections (they are refused, as by a
// server that went away); the connections already open keep working. It
// runs on the thread that created it, which must run its event loop.
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace vlm::test {

class Gecit : public QObject {
 public:
  explicit Gecit(quint16 hedef) : hedef_(hedef) {
    connect(&dinleyici_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* gelen = dinleyici_.nextPendingConnection()) bagla(gelen);
    });
    dinleyici_.listen(QHostAddress::LocalHost, 0);
  }
  quint16 port() const { return port_ ? port_ : (port_ = dinleyici_.serverPort()); }
  // From any thread: waits until no new connection can get through.
  void Kes() {
    QMetaObject::invokeMethod(
        this, [this] { dinleyici_.close(); },
        thread() == QThread::currentThread() ? Qt::DirectConnection
                                             : Qt::BlockingQueuedConnection);
  }

 private:
  void bagla(QTcpSocket* gelen) {
    gelen->setParent(this);
    auto* giden = new QTcpSocket(this);
    const auto aktar = [](QTcpSocket* kimden, QTcpSocket* kime) {
      connect(kimden, &QTcpSocket::readyRead, kime, [kimden, kime] { kime->write(kimden->readAll()); });
      connect(kimden, &QTcpSocket::disconnected, kime, [kime] { kime->disconnectFromHost(); });
    };
    aktar(gelen, giden);
    aktar(giden, gelen);
    connect(giden, &QTcpSocket::connected, gelen, [gelen, giden] { giden->write(gelen->readAll()); });
    connect(giden, &QTcpSocket::errorOccurred, gelen, [gelen] { gelen->abort(); });
    giden->connectToHost(QHostAddress::LocalHost, hedef_);
  }

  QTcpServer dinleyici_;
  quint16 hedef_;
  mutable quint16 port_ = 0;
};

}  // namespace vlm::test
