#pragma once
// The reference server on loopback over the demo fixture, with the desk's
// operations noted as they arrive (who asked, for which customer, with what
// text, kind or report) and answered by the server's own methods unless a
// test scripts an answer: a customer table of its own, the counters, a
// report's bytes and announced size.
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

#include "harness.h"

namespace vlm::test {

// One desk operation as the server received it.
struct MasaCagrisi {
  QString islem;      // "CariAra", "CariSepetVer", "SepetSayisi", "TusSonuclariVer",
                      // "RaporGetir", "SepetVer2"
  QString kullanici;  // ADI of the login record sent
  qint32 carino = 0;  // the record's CARINO (SepetVer2, RaporGetir: the parameter)
  QString metin;      // CariAra's text; RaporGetir's saticiadi
  qint32 n = 0;       // CariSepetVer's kind; RaporGetir's raporno
  qint32 bolum = 0, idno = 0;
  double tarih1 = 0, tarih2 = 0;
};

class MasaSunucusu {
 public:
  MasaSunucusu()
      : h_(true, server::DemoOptions::fixture(), [this](RpcServer& rpc) { kaydet(rpc); }) {}

  server::test::ServerHarness& h() { return h_; }

  // The login record of the first demo user of a type, as the server gives it.
  std::unique_ptr<TSonucBilgisi> giris(int musteriTipi) {
    auto c = h_.connect();
    auto bilgi = h_.login(*c, h_.user(musteriTipi));
    sonGiris_ = server::test::copy(*bilgi);
    return bilgi;
  }
  // A closed client connection to this server, speaking as the user of the
  // last giris() (as the login leaves the main connection).
  std::unique_ptr<Connection> baglanti() const {
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(h_.rpc.port());
    c->setReadTimeout(20000);
    if (sonGiris_) server::test::kimlikVer(*c, *sonGiris_);
    return c;
  }

  QList<MasaCagrisi> cagrilar() {
    std::lock_guard<std::mutex> k(m_);
    return cagrilar_;
  }
  // Only those of one operation.
  QList<MasaCagrisi> cagrilar(const QString& islem) {
    QList<MasaCagrisi> s;
    for (const MasaCagrisi& c : cagrilar())
      if (c.islem == islem) s << c;
    return s;
  }
  void sifirla() {
    std::lock_guard<std::mutex> k(m_);
    cagrilar_.clear();
    cariTablosu_ = nullptr;
    sepetSayisi_.reset();
    sayaclar_.reset();
    rapor_.reset();
  }
  // CariAra and CariSepetVer answer this table.
  void cariTablosu(std::function<std::unique_ptr<DataSet>()> f) {
    std::lock_guard<std::mutex> k(m_);
    cariTablosu_ = std::move(f);
  }
  void sepetSayisi(int n) {
    std::lock_guard<std::mutex> k(m_);
    sepetSayisi_ = n;
  }
  // The six counters in the order of TTusSonuclari's setters below.
  void sayaclar(std::array<int, 6> s) {
    std::lock_guard<std::mutex> k(m_);
    sayaclar_ = s;
  }
  // RaporGetir answers these bytes and announces `boy` (-1: their length).
  void rapor(QByteArray bayt, qint64 boy = -1) {
    std::lock_guard<std::mutex> k(m_);
    rapor_ = std::make_pair(std::move(bayt), boy);
  }

 private:
  void not_(MasaCagrisi c) {
    std::lock_guard<std::mutex> k(m_);
    cagrilar_ << std::move(c);
  }
  static MasaCagrisi kimden(const Call& c, const char* islem) {
    MasaCagrisi m;
    m.islem = QString::fromLatin1(islem);
    if (const auto b = c.record<TSonucBilgisi>(0)) {
      m.kullanici = b->ADI();
      m.carino = b->CARINO();
    }
    return m;
  }
  std::function<std::unique_ptr<DataSet>()> tablo() {
    std::lock_guard<std::mutex> k(m_);
    return cariTablosu_;
  }

  void kaydet(RpcServer& rpc) {
    rpc.registerOperation(QStringLiteral("CariAra"), [this](Call& c) {
      MasaCagrisi m = kimden(c, "CariAra");
      m.metin = c.text(1);
      not_(m);
      const auto b = c.record<TSonucBilgisi>(0);
      const auto f = tablo();
      c.setReader(f ? *f() : *h_.methods->CariAra(b.get(), m.metin));
    });
    rpc.registerOperation(QStringLiteral("CariSepetVer"), [this](Call& c) {
      MasaCagrisi m = kimden(c, "CariSepetVer");
      m.n = c.int32(1);
      not_(m);
      const auto b = c.record<TSonucBilgisi>(0);
      const auto f = tablo();
      c.setReader(f ? *f() : *h_.methods->CariSepetVer(b.get(), m.n));
    });
    rpc.registerOperation(QStringLiteral("SepetSayisi"), [this](Call& c) {
      not_(kimden(c, "SepetSayisi"));
      const auto b = c.record<TSonucBilgisi>(0);
      std::optional<int> n;
      {
        std::lock_guard<std::mutex> k(m_);
        n = sepetSayisi_;
      }
      c.setResult(qint32(n ? *n : h_.methods->SepetSayisi(b.get())));
    });
    rpc.registerOperation(QStringLiteral("TusSonuclariVer"), [this](Call& c) {
      not_(kimden(c, "TusSonuclariVer"));
      const auto b = c.record<TSonucBilgisi>(0);
      std::optional<std::array<int, 6>> s;
      {
        std::lock_guard<std::mutex> k(m_);
        s = sayaclar_;
      }
      if (!s) {
        c.setResult(h_.methods->TusSonuclariVer(b.get()).get());
        return;
      }
      TTusSonuclari t;
      t.SetAlindi((*s)[0]);
      t.SetOnaylandi((*s)[1]);
      t.SetGoruldu((*s)[2]);
      t.SetParcaliHazirlandi((*s)[3]);
      t.SetHazirlandi((*s)[4]);
      t.SetSevkEdildi((*s)[5]);
      c.setResult(&t);
    });
    rpc.registerOperation(QStringLiteral("RaporGetir"), [this](Call& c) {
      MasaCagrisi m;
      m.islem = QStringLiteral("RaporGetir");
      m.n = c.int32(0);
      m.bolum = c.int32(1);
      m.idno = c.int32(2);
      m.carino = c.int32(3);
      m.metin = c.text(4);
      m.tarih1 = c.real(5);
      m.tarih2 = c.real(6);
      not_(m);
      std::optional<std::pair<QByteArray, qint64>> r;
      {
        std::lock_guard<std::mutex> k(m_);
        r = rapor_;
      }
      if (!r) {
        c.setStream(h_.methods->RaporGetir(m.n, m.bolum, m.idno, m.carino, m.metin, m.tarih1,
                                           m.tarih2));
        return;
      }
      if (r->second >= 0) c.setOutput(7, r->second);
      c.setStream(r->first);
    });
    rpc.registerOperation(QStringLiteral("SepetVer2"), [this](Call& c) {
      MasaCagrisi m;
      m.islem = QStringLiteral("SepetVer2");
      m.carino = c.int32(0);
      not_(m);
      c.setPacket(*h_.methods->SepetVer2(m.carino));
    });
  }

  std::mutex m_;
  std::unique_ptr<TSonucBilgisi> sonGiris_;
  QList<MasaCagrisi> cagrilar_;
  std::function<std::unique_ptr<DataSet>()> cariTablosu_;
  std::optional<int> sepetSayisi_;
  std::optional<std::array<int, 6>> sayaclar_;
  std::optional<std::pair<QByteArray, qint64>> rapor_;
  server::test::ServerHarness h_;
};

}  // namespace vlm::test
