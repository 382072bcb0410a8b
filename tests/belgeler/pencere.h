#pragma once
// The assembled main window on the reference server with the login record
// of a customer type, for the window tests of the account's documents.
#include <QTcpServer>
#include <QTest>

#include "anapencere.h"
#include "belgesunucu.h"
#include "connection.h"
#include "oturum.h"
#include "records.h"

namespace vlm::test {

struct Pencere {
  AnaPencere ana;
  TForm1& form;
  Oturum& oturum;

  Pencere(BelgeSunucusu& s, int tip) : form(ana.form()), oturum(ana.oturum()) {
    oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    oturum.bagc().setPort(s.h().rpc.port());
    oturum.bagc().setReadTimeout(20000);
    oturum.sbilgi().Kopyala(*s.giris(tip));
    form.GirisYap();
    form.resize(1200, 700);
    form.move(40, 30);
    form.show();
  }
};

// A port where nothing listens.
inline quint16 kapaliPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

}  // namespace vlm::test
