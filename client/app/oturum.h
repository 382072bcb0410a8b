#pragma once
// The session: what the whole program shares for the run. The main
// connection (every task works on a clone of it), the login record (every
// operation that takes it gets a copy), the server cart, and the signals the
// pages follow. Created by the composition root before the main window and
// handed to every module; it outlives them all.
#include <QObject>
#include <memory>

#include "dataset.h"
#include "musteritipi.h"

namespace vlm {

class Connection;
class TSonucBilgisi;

class Oturum : public QObject {
  Q_OBJECT
 public:
  Oturum();
  ~Oturum() override;

  // The main connection (bagc). Only the user-interface thread touches it;
  // a background task gets a clone made here (klon) and owns it.
  Connection& bagc() { return *bagc_; }
  const Connection& bagc() const { return *bagc_; }
  std::shared_ptr<Connection> klon() const;

  // The login record (sbilgi), for the whole run. A background task gets a
  // copy made on the user-interface thread (bilgiKopyasi).
  TSonucBilgisi& sbilgi() { return *sbilgi_; }
  const TSonucBilgisi& sbilgi() const { return *sbilgi_; }
  std::shared_ptr<const TSonucBilgisi> bilgiKopyasi() const;

  MusteriTipi musteriTipi() const;

  // The server cart (SepetVer2); no columns until its first load. Written on
  // the user-interface thread only.
  DataSet& sepet() { return sepet_; }
  const DataSet& sepet() const { return sepet_; }

  // Announces a change of the login record (a login, another customer
  // account chosen): the pages adapt and reload.
  void bilgiDegistiBildir();
  // Announces a completed login: the main connection takes the record's
  // identity, name and password for every hello from now on, and the pages
  // apply the customer type's rules.
  void girisYapildiBildir();

 Q_SIGNALS:
  // The login record changed (see bilgiDegistiBildir).
  void bilgiDegisti();
  // The login succeeded; musteriTipi() holds the account's type.
  void girisYapildi();
  // The cart dataset was loaded anew, by whichever flow; on the
  // user-interface thread.
  void sepetYenilendi();

 private:
  std::unique_ptr<Connection> bagc_;
  std::unique_ptr<TSonucBilgisi> sbilgi_;
  DataSet sepet_;
  int sepetIzleyici_ = -1;
};

}  // namespace vlm
