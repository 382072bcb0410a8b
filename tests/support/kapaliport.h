#pragma once
// A loopback port where nothing listens: taken and given back at once.
#include <QHostAddress>
#include <QTcpServer>

namespace vlm::test {

inline quint16 kapaliPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();  // closed again when `s` goes
}

}  // namespace vlm::test
