#pragma once
// A reference server on loopback over the demo fixture, and the client
// side that talks to it: a connection and the operation proxy.
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "connection.h"
#include "content/demo.h"
#include "ops/registration.h"
#include "proxim.h"
#include "tablereader.h"
#include "testdb.h"

namespace vlm::server::test {

// One more operation, "Bos", that returns its whole-number argument: the
// floor of a round trip for the benchmarks.
inline void registerEmptyOperation(RpcServer& rpc) {
  static const ParamSpec param[] = {{"x", ValueKind::Int32}};
  static const OperationSpec empty{"Bos", std::span<const ParamSpec>(param, 1), true,
                                   ValueKind::Int32};
  rpc.registerOperation(empty, [](Call& c) { c.setResult(c.int32(0)); });
}

class Olarak;
class Dogrudan;

struct ServerHarness {
  QTemporaryDir dir;
  // Declared before the store: dropped after it is closed.
  TestDatabase database{dir.filePath(QStringLiteral("sunucu.db"))};
  std::unique_ptr<Store> store;
  QList<DemoUser> users;
  std::unique_ptr<TServerMethods1> methods;
  RpcServer rpc;

  // A server over the fixture (or `options`, or an empty database without
  // `seed`); `extra` may register more operations before it listens.
  explicit ServerHarness(bool seed = true, const DemoOptions& options = DemoOptions::fixture(),
                         const std::function<void(RpcServer&)>& extra = {}) {
    store = database.open();
    if (seed) users = generateDemo(*store, options);
    TServerMethods1::Options o;
    o.today = [today = options.today] { return today; };
    // Wrong logins on purpose are many here: none is made to wait (the
    // slow-down has a test of its own).
    o.giris.serbest = 1 << 20;
    methods = std::make_unique<TServerMethods1>(*store, o);
    registerOperations(rpc, *methods);
    if (extra) extra(rpc);
    rpc.listen(QStringLiteral("127.0.0.1"), 0);
  }

  // An open connection whose hello says this identity, name and password.
  std::unique_ptr<Connection> connectAs(const QString& kimlik, const QString& ad,
                                        const QString& sifre) const {
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(rpc.port());
    c->setReadTimeout(20000);
    c->setCredentials(kimlik, ad, sifre);
    c->open();
    return c;
  }
  // A connection that has said no user: only BuyukGetir answers on it.
  std::unique_ptr<Connection> connect() const { return connectAs({}, {}, {}); }
  // A connection of the user's workstation, with the user's name and password.
  std::unique_ptr<Connection> connect(const DemoUser& u) const {
    return connectAs(u.identity, u.login, u.password);
  }
  // A connection that speaks as the record's user (kimlikVer).
  std::unique_ptr<Connection> connect(const TSonucBilgisi& bilgi) const {
    return connectAs(bilgi.BILGISAYARID(), bilgi.ADI(), bilgi.SIFRE());
  }

  // The methods called straight from a test's thread, as the connection of
  // the record's (or the user's) user would call them; yonetici() as the
  // first manager, who may look at every account. Each lives for the
  // expression: h.as(*bilgi)->SepetVer2(...).
  Dogrudan as(const TSonucBilgisi& bilgi) const;
  Dogrudan as(const DemoUser& u) const;
  Dogrudan yonetici() const;

  // The first demo user of a customer type.
  const DemoUser& user(int customerType) const {
    for (const DemoUser& u : users)
      if (u.customerType == customerType) return u;
    throw std::runtime_error("no such user");
  }

  // The login record the server gives the user's workstation, as the
  // client keeps it; `c` speaks as that user from now on (the client's login
  // sends the typed name and password the same way).
  std::unique_ptr<TSonucBilgisi> login(Connection& c, const DemoUser& u) const {
    c.setCredentials(u.identity, u.login, u.password);
    c.open();
    TServerMethods1Client proxy(&c);
    auto own = std::make_unique<TSonucBilgisi>();
    own->Kopyala(*proxy.BuyukGetir(u.identity));
    return own;
  }
};

// Several users at once, each on a connection of his own (a connection
// speaks for one user, the one its hello named).
class Kullanicilar {
 public:
  explicit Kullanicilar(const ServerHarness& h) : h_(h) {}

  // The user's login record, fetched on his own connection.
  std::unique_ptr<TSonucBilgisi> giris(const DemoUser& u) {
    Kisi& k = kisi(u.identity, u.login, u.password);
    auto own = std::make_unique<TSonucBilgisi>();
    own->Kopyala(*k.proxy->BuyukGetir(u.identity));
    return own;
  }
  // The proxy on the connection of the record's user.
  TServerMethods1Client& operator()(const TSonucBilgisi& r) {
    return *kisi(r.BILGISAYARID(), r.ADI(), r.SIFRE()).proxy;
  }

 private:
  struct Kisi {
    std::unique_ptr<Connection> conn;
    std::unique_ptr<TServerMethods1Client> proxy;
  };
  Kisi& kisi(const QString& kimlik, const QString& ad, const QString& sifre) {
    const QString anahtar = kimlik + QChar(0) + ad + QChar(0) + sifre;
    auto it = kisiler_.find(anahtar);
    if (it == kisiler_.end()) {
      Kisi k;
      k.conn = h_.connectAs(kimlik, ad, sifre);
      k.proxy = std::make_unique<TServerMethods1Client>(k.conn.get());
      it = kisiler_.emplace(anahtar, std::move(k)).first;
    }
    return it->second;
  }
  const ServerHarness& h_;
  std::map<QString, Kisi> kisiler_;
};

// For tests that call TServerMethods1 straight, on their own thread: the
// methods run as the connection of the record's user (its identity, name and
// password, as the client's hello would say them) while this lives.
class Olarak {
 public:
  Olarak(TServerMethods1& m, const TSonucBilgisi& bilgi)
      : oturum_(std::any_cast<BaglantiOturumu>(m.merhaba(
            Hello{kProtocolVersion, bilgi.BILGISAYARID(), bilgi.ADI(), bilgi.SIFRE()},
            QStringLiteral("test")))),
        baglam_(&oturum_, "test") {}
  Olarak(TServerMethods1& m, const DemoUser& u)
      : oturum_(std::any_cast<BaglantiOturumu>(
            m.merhaba(Hello{kProtocolVersion, u.identity, u.login, u.password},
                      QStringLiteral("test")))),
        baglam_(&oturum_, "test") {}

 private:
  BaglantiOturumu oturum_;
  TServerMethods1::Baglam baglam_;
};

// What the client's login leaves on its main connection: the record's
// identity, name and password, said in every hello from now on.
inline void kimlikVer(Connection& c, const TSonucBilgisi& bilgi) {
  c.setCredentials(bilgi.BILGISAYARID(), bilgi.ADI(), bilgi.SIFRE());
}

class Dogrudan {
 public:
  Dogrudan(TServerMethods1& m, const TSonucBilgisi& bilgi) : olarak_(m, bilgi), m_(&m) {}
  Dogrudan(TServerMethods1& m, const DemoUser& u) : olarak_(m, u), m_(&m) {}
  TServerMethods1* operator->() const { return m_; }

 private:
  Olarak olarak_;
  TServerMethods1* m_;
};

inline Dogrudan ServerHarness::as(const TSonucBilgisi& bilgi) const {
  return Dogrudan(*methods, bilgi);
}
inline Dogrudan ServerHarness::as(const DemoUser& u) const {
  return Dogrudan(*methods, u);
}
inline Dogrudan ServerHarness::yonetici() const {
  return Dogrudan(*methods, user(2));
}

inline std::unique_ptr<TSonucBilgisi> copy(const TSonucBilgisi& r) {
  auto c = std::make_unique<TSonucBilgisi>();
  c->Kopyala(r);
  return c;
}

inline std::unique_ptr<DataSet> fromPacket(const QByteArray& packet) {
  auto ds = std::make_unique<DataSet>();
  ds->loadFromPacket(packet);
  return ds;
}

inline std::unique_ptr<DataSet> fromReader(TableReader* reader) {
  auto ds = std::make_unique<DataSet>();
  if (reader) ds->loadFromReader(*reader);
  return ds;
}

}  // namespace vlm::server::test
