#pragma once
// The assembled main window logged in on a reference server: the session's
// connection pointed at `port`, the login record given, the customer-type
// rules applied, the window shown. For the window tests of every module.
#include <QSize>

#include "anapencere.h"
#include "connection.h"
#include "oturum.h"
#include "records.h"

namespace vlm::test {

struct AcikAnaPencere {
  AnaPencere ana;
  TForm1& form;
  Oturum& oturum;

  AcikAnaPencere(quint16 port, const TSonucBilgisi& bilgi, QSize boyut = QSize(1200, 700))
      : form(ana.form()), oturum(ana.oturum()) {
    oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    oturum.bagc().setPort(port);
    oturum.bagc().setReadTimeout(20000);
    oturum.sbilgi().Kopyala(bilgi);
    form.GirisYap();
    form.resize(boyut);
    form.move(40, 30);
    form.show();
  }
};

}  // namespace vlm::test
