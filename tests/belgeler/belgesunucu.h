#pragma once
// The reference server on loopback over the demo fixture, with the
// operations of the account's documents and the reports noted as they
// arrive (name and plain parameters) and, on request, answered by the test
// instead of the server.
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <mutex>

#include "harness.h"

namespace vlm::test {

// One call as the server received it.
struct Istek {
  QString islem;
  QVariantList degerler;  // the whole-number and real parameters in order
  QString kullanici;      // ADI of the login record sent, if any
  bool operator==(const Istek&) const = default;
};

class BelgeSunucusu {
 public:
  BelgeSunucusu()
      : h_(std::make_unique<server::test::ServerHarness>(
            true, server::DemoOptions::fixture(), [this](RpcServer& rpc) { kaydet(rpc); })) {}

  server::test::ServerHarness& h() { return *h_; }
  server::TServerMethods1& methods() { return *h_->methods; }

  QList<Istek> istekler() const {
    std::lock_guard<std::mutex> k(m_);
    return istekler_;
  }
  QStringList islemler() const {
    QStringList s;
    for (const Istek& i : istekler()) s << i.islem;
    return s;
  }
  void sifirla() {
    std::lock_guard<std::mutex> k(m_);
    istekler_.clear();
    cevaplar_.clear();
  }
  // The operation answers through `cevap` from now on (it may throw: the
  // client gets the error's text).
  void cevap(const QString& islem, std::function<void(Call&)> cevap) {
    std::lock_guard<std::mutex> k(m_);
    cevaplar_[islem] = std::move(cevap);
  }
  // A table as the operation's answer.
  void tablo(const QString& islem, std::function<DataSet()> yap) {
    cevap(islem, [yap](Call& c) { c.setReader(yap()); });
  }

  // The login record of the first demo user of a type; types 1 and 2 work
  // on the account of the first dealer.
  std::unique_ptr<TSonucBilgisi> giris(int tip) {
    auto c = h_->connect();
    auto bilgi = h_->login(*c, h_->user(tip));
    if (tip <= 2) bilgi->SetCARINO(h_->user(3).accountId);
    return bilgi;
  }

 private:
  void kaydet(RpcServer& rpc) {
    using S = server::TServerMethods1;
    const auto tablo = [](Call& c, const S::Tablo& t) { c.setReader(*t); };
    using R = TSonucBilgisi;
    const std::map<QString, std::function<void(Call&)>> gercek = {
        {"CariEkstreVer", [this, tablo](Call& c) { tablo(c, methods().CariEkstreVer(c.int32(0))); }},
        {"FaturaGetir",
         [this, tablo](Call& c) { tablo(c, methods().FaturaGetir(c.int32(0), c.int32(1))); }},
        {"FaturaAltGetir",
         [this, tablo](Call& c) { tablo(c, methods().FaturaAltGetir(c.int32(0))); }},
        {"Tahsilat", [this, tablo](Call& c) { tablo(c, methods().Tahsilat(c.int32(0))); }},
        {"SanalposSiranoVer",
         [this](Call& c) { c.setResult(qint32(methods().SanalposSiranoVer(c.int32(0)))); }},
        {"SAnalPosPdfVer",
         [this](Call& c) { c.setStream(methods().SAnalPosPdfVer(c.int32(0))); }},
        {"RaporAlinanSiparisler",
         [this, tablo](Call& c) {
           tablo(c, methods().RaporAlinanSiparisler(c.record<R>(0).get(), c.real(1), c.real(2)));
         }},
        {"RaporEnCokSatilanStoklar",
         [this, tablo](Call& c) {
           tablo(c,
                 methods().RaporEnCokSatilanStoklar(c.record<R>(0).get(), c.real(1), c.real(2)));
         }},
    };
    for (const auto& [ad, islem] : gercek) {
      rpc.registerOperation(ad, [this, ad = ad, islem = islem](Call& c) {
        Istek i{ad, {}, {}};
        for (const ParamSpec& p : c.operation().params) {
          const int n = int(&p - c.operation().params.data());
          if (p.output) continue;
          if (p.kind == ValueKind::Int32) i.degerler << c.int32(n);
          if (p.kind == ValueKind::Double) i.degerler << c.real(n);
          if (p.kind == ValueKind::Json)
            if (auto b = c.record<TSonucBilgisi>(n)) i.kullanici = b->ADI();
        }
        std::function<void(Call&)> ozel;
        {
          std::lock_guard<std::mutex> k(m_);
          istekler_ << i;
          const auto it = cevaplar_.find(ad);
          if (it != cevaplar_.end()) ozel = it->second;
        }
        (ozel ? ozel : islem)(c);
      });
    }
  }

  mutable std::mutex m_;
  QList<Istek> istekler_;
  std::map<QString, std::function<void(Call&)>> cevaplar_;
  std::unique_ptr<server::test::ServerHarness> h_;
};

}  // namespace vlm::test
