#pragma once
// The reference server on loopback over the demo fixture, with the calls of
// the order windows noted as they arrive: the lists (OncekiSiparisler,
// SiparisAyrintisi2, BakiyelerVer2), the footers (SiparisAytintisiDip) and
// the three balance changes with every value sent. A test may script the
// footer, the result of the changes, or make a list raise.
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

#include "harness.h"

namespace vlm::test {

// One call as the server received it: the operation and its values in order
// (whole numbers and reals as doubles, texts as they came; the login record
// by the user's name).
struct SiparisCagrisi2 {
  QString islem;
  QVariantList degerler;
};

class SiparisSunucusu {
 public:
  SiparisSunucusu()
      : h_(true, server::DemoOptions::fixture(), [this](RpcServer& rpc) { kaydet(rpc); }) {}

  server::test::ServerHarness& h() { return h_; }

  // The login record of the first demo user of a type; types 1 and 2 work
  // on the account of the first dealer.
  std::unique_ptr<TSonucBilgisi> giris(int tip) {
    auto c = h_.connect();
    auto bilgi = h_.login(*c, h_.user(tip));
    if (tip <= 2) bilgi->SetCARINO(h_.user(3).accountId);
    return bilgi;
  }
  int hesap() const { return h_.user(3).accountId; }

  QList<SiparisCagrisi2> cagrilar(const QString& islem = QString()) {
    std::lock_guard<std::mutex> k(m_);
    if (islem.isEmpty()) return cagrilar_;
    QList<SiparisCagrisi2> r;
    for (const auto& c : cagrilar_)
      if (c.islem == islem) r << c;
    return r;
  }
  void sifirla() {
    std::lock_guard<std::mutex> k(m_);
    cagrilar_.clear();
    dipCevabi_ = nullptr;
    degisiklikSonucu_.reset();
    hataVer_.clear();
  }
  // SiparisAytintisiDip answers this.
  void dipCevabi(std::function<void(TSiparisDipAyrinti&)> f) {
    std::lock_guard<std::mutex> k(m_);
    dipCevabi_ = std::move(f);
  }
  // The three changes answer this without changing anything.
  void degisiklikSonucu(int sonuc) {
    std::lock_guard<std::mutex> k(m_);
    degisiklikSonucu_ = sonuc;
  }
  // The operation raises the server's error instead of answering.
  void hataVer(const QString& islem) {
    std::lock_guard<std::mutex> k(m_);
    hataVer_ << islem;
  }

 private:
  // Notes the call; true when it should raise.
  bool not_(const QString& islem, QVariantList degerler) {
    std::lock_guard<std::mutex> k(m_);
    cagrilar_.append({islem, std::move(degerler)});
    return hataVer_.contains(islem);
  }

  void kaydet(RpcServer& rpc) {
    rpc.registerOperation(QStringLiteral("OncekiSiparisler"), [this](Call& c) {
      if (not_(QStringLiteral("OncekiSiparisler"), {c.int32(0)}))
        throw std::runtime_error("Sipariş listesi okunamadı");
      c.setReader(*h_.methods->OncekiSiparisler(c.int32(0)));
    });
    rpc.registerOperation(QStringLiteral("SiparisAyrintisi2"), [this](Call& c) {
      if (not_(QStringLiteral("SiparisAyrintisi2"), {c.int32(0), c.int32(1)}))
        throw std::runtime_error("Sipariş satırları okunamadı");
      c.setReader(*h_.methods->SiparisAyrintisi2(c.int32(0), c.int32(1)));
    });
    rpc.registerOperation(QStringLiteral("BakiyelerVer2"), [this](Call& c) {
      if (not_(QStringLiteral("BakiyelerVer2"), {c.int32(0)}))
        throw std::runtime_error("Bakiyeler okunamadı");
      c.setReader(*h_.methods->BakiyelerVer2(c.int32(0)));
    });
    rpc.registerOperation(QStringLiteral("SiparisAytintisiDip"), [this](Call& c) {
      not_(QStringLiteral("SiparisAytintisiDip"), {c.int32(0), c.int32(1)});
      std::function<void(TSiparisDipAyrinti&)> f;
      {
        std::lock_guard<std::mutex> k(m_);
        f = dipCevabi_;
      }
      auto dip = h_.methods->SiparisAytintisiDip(c.int32(0), c.int32(1));
      if (f) f(*dip);
      c.setResult(dip.get());
    });
    for (const char* ad : {"BakiyeDuzenle", "BakiyeDegistir", "BakiyeFiyatDegistir"}) {
      const QString islem = QString::fromLatin1(ad);
      rpc.registerOperation(islem, [this, islem](Call& c) {
        const auto bilgi = c.record<TSonucBilgisi>(0);
        QVariantList d{bilgi ? bilgi->ADI() : QString(), c.int32(1), c.int32(2), c.int32(3),
                       c.real(4), c.real(5), c.text(6)};
        const bool fiyat = islem == u"BakiyeFiyatDegistir";
        if (fiyat) d << c.real(7) << c.real(8);
        not_(islem, d);
        std::optional<int> sonuc;
        {
          std::lock_guard<std::mutex> k(m_);
          sonuc = degisiklikSonucu_;
        }
        if (!sonuc) {
          auto& m = *h_.methods;
          if (islem == u"BakiyeDuzenle")
            sonuc = m.BakiyeDuzenle(bilgi.get(), c.int32(1), c.int32(2), c.int32(3), c.real(4),
                                    c.real(5), c.text(6));
          else if (islem == u"BakiyeDegistir")
            sonuc = m.BakiyeDegistir(bilgi.get(), c.int32(1), c.int32(2), c.int32(3), c.real(4),
                                     c.real(5), c.text(6));
          else
            sonuc = m.BakiyeFiyatDegistir(bilgi.get(), c.int32(1), c.int32(2), c.int32(3),
                                          c.real(4), c.real(5), c.text(6), c.real(7), c.real(8));
        }
        c.setResult(qint32(*sonuc));
      });
    }
  }

  std::mutex m_;
  QList<SiparisCagrisi2> cagrilar_;
  std::function<void(TSiparisDipAyrinti&)> dipCevabi_;
  std::optional<int> degisiklikSonucu_;
  QStringList hataVer_;
  server::test::ServerHarness h_;
};

}  // namespace vlm::test
