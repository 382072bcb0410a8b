/*
 * Runs a ServerHarness on loopback over the demo fixture and registers its own handlers for eight
 * content operations on the harness's RpcServer. Each handler first passes through gir, which
 * counts the call, appends it to the call order and throws when the test scripted a failure. The
 * handler then copies its scripted value under the one mutex and answers from that copy, or, when
 * nothing is scripted, forwards to the harness's reference methods. The setters and the readers
 * share that mutex with the handlers, and sifirla clears every script between tests.
 * AcilisREklamVer alone first waits at the gate.
 */
#pragma once
// The reference server on loopback over the demo fixture, whose content
// operations a test may script: the scrolling text, the counter rows, each
// banner's bytes and reported size, the count of opening screens, the
// screens themselves; any of them may raise instead. Unscripted operations
// answer as the reference server does. Calls of each operation are counted,
// and AcilisREklamVer may be held at a gate.
#include <QMap>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

#include "answergate.h"
#include "error.h"
#include "harness.h"

namespace vlm::test {

// One scripted screen holds its title, picture text and action text; its position in the list
// gives its SiraNo, counted from 1.
struct EkranTanimi {
  QString baslik, resim, arama;
};

class IcerikSunucusu {
 public:
  // The harness calls kaydet with its RpcServer, so the scripted handlers replace the reference
  // ones; they reach back into this object and into harness_->methods.
  IcerikSunucusu()
      : harness_(std::make_unique<server::test::ServerHarness>(
            true, server::DemoOptions::fixture(), [this](RpcServer& rpc) { kaydet(rpc); })) {}

  server::test::ServerHarness& h() { return *harness_; }
  AnswerGate& ekranKapisi() { return ekranKapisi_; }

  // Returns every operation to its reference answer and clears the failures, the counts and the
  // call order; the screen gate is left as it is.
  void sifirla() {
    std::lock_guard<std::mutex> k(m_);
    kayanYazi_.reset();
    balon_.reset();
    afis_.clear();
    adet_.reset();
    ekranlar_.reset();
    hatali_.clear();
    sayac_.clear();
    sira_.clear();
  }
  void kayanYazi(const QString& metin) {
    std::lock_guard<std::mutex> k(m_);
    kayanYazi_ = metin;
  }
  // Rows of the counters, each a list of values (ints, the last a double).
  void balon(const QList<QVariantList>& satirlar) {
    std::lock_guard<std::mutex> k(m_);
    balon_ = satirlar;
  }
  // A banner's bytes (1, 2, 3) and, when given, the size reported for them.
  void afis(int hangi, const QByteArray& veri, std::optional<qint64> boyut = std::nullopt) {
    // The key must be 1, 2 or 3, matching BannerResimVer, BannerResimVer2 and BannerResimVer3.
    // Without a size the handler sends the bytes alone.
    std::lock_guard<std::mutex> k(m_);
    afis_[hangi] = {veri, boyut};
  }
  void ekranlar(const QList<EkranTanimi>& l) {
    std::lock_guard<std::mutex> k(m_);
    ekranlar_ = l;
  }
  // The count of opening screens, apart from the screens scripted.
  void adet(int n) {
    // This count takes precedence over the scripted screens: with three screens and adet(0),
    // AcilisReklamAdet answers 0.
    std::lock_guard<std::mutex> k(m_);
    adet_ = n;
  }
  // The operation raises the server's error "<name> hatası".
  void hatali(const QString& islem) {
    // Failures accumulate until sifirla; listing the same operation twice changes nothing.
    std::lock_guard<std::mutex> k(m_);
    hatali_ << islem;
  }
  // QMap::value gives 0 for an operation never called.
  int cagri(const QString& islem) const {
    std::lock_guard<std::mutex> k(m_);
    return sayac_.value(islem);
  }
  // The operations called, in order.
  QStringList cagrilar() const {
    std::lock_guard<std::mutex> k(m_);
    return sira_;
  }

 private:
  // Counts the call and raises when the test asked for it.
  void gir(const QString& islem) {
    // The call is counted and recorded before the throw, so a failing operation still shows in
    // cagri and cagrilar.
    std::lock_guard<std::mutex> k(m_);
    ++sayac_[islem];
    sira_ << islem;
    // For example, hatali("BalonGetir") makes that operation throw Error("BalonGetir hatası").
    if (hatali_.contains(islem)) throw Error(islem + QStringLiteral(" hatası"));
  }

  void kaydet(RpcServer& rpc) {
    rpc.registerOperation(QStringLiteral("KayanYaziGetir"), [this](Call& c) {
      gir(QStringLiteral("KayanYaziGetir"));
      // The scripted value is copied inside the lock and used after it, so no harness call runs
      // while m_ is held.
      std::optional<QString> metin;
      {
        std::lock_guard<std::mutex> k(m_);
        metin = kayanYazi_;
      }
      c.setResult(metin ? *metin : harness_->methods->KayanYaziGetir());
    });
    rpc.registerOperation(QStringLiteral("BalonGetir"), [this](Call& c) {
      gir(QStringLiteral("BalonGetir"));
      // The argument record is read in both paths, but only the reference fallback passes it on.
      const auto bilgi = c.record<TSonucBilgisi>(0);
      std::optional<QList<QVariantList>> satirlar;
      {
        std::lock_guard<std::mutex> k(m_);
        satirlar = balon_;
      }
      if (!satirlar) {
        c.setReader(*harness_->methods->BalonGetir(bilgi.get()));
        return;
      }
      DataSet ds;
      const char* adlar[] = {"SEPET", "YENI", "KAMPANYA", "DUYURU", "BAKIYE"};
      // The column count comes from the first row: no rows give all five columns with no data, and
      // a first row {4, 5, 6} gives three integer columns.
      const int n = satirlar->isEmpty() ? 5 : int(satirlar->first().size());
      for (int i = 0; i < n; ++i)
        ds.addField(QString::fromLatin1(adlar[i]), i == 4 ? FieldType::Float : FieldType::Integer);
      for (const QVariantList& s : *satirlar) {
        const int r = ds.appendRow();
        for (int i = 0; i < n; ++i) {
          if (i == 4)
            ds.setFloat(r, i, s[i].toDouble());
          else
            ds.setInteger(r, i, s[i].toLongLong());
        }
      }
      c.setReader(ds);
    });
    // Registers one handler per banner. ad is a string literal, so the captured pointer stays
    // valid; gercek is the reference method used when the banner is not scripted.
    const auto afisIslemi = [this, &rpc](const char* ad, int hangi,
                                         QByteArray (server::TServerMethods1::*gercek)()) {
      rpc.registerOperation(QString::fromLatin1(ad), [this, ad, hangi, gercek](Call& c) {
        gir(QString::fromLatin1(ad));
        std::optional<std::pair<QByteArray, std::optional<qint64>>> a;
        {
          std::lock_guard<std::mutex> k(m_);
          if (afis_.contains(hangi)) a = afis_.value(hangi);
        }
        if (!a) {
          c.setStream((harness_->methods.get()->*gercek)());
          return;
        }
        // The size output is sent only when scripted, so a test can report a size that differs
        // from the bytes, such as gif.size() + 5.
        if (a->second) c.setOutput(0, *a->second);
        c.setStream(a->first);
      });
    };
    afisIslemi("BannerResimVer", 1, &server::TServerMethods1::BannerResimVer);
    afisIslemi("BannerResimVer2", 2, &server::TServerMethods1::BannerResimVer2);
    afisIslemi("BannerResimVer3", 3, &server::TServerMethods1::BannerResimVer3);
    rpc.registerOperation(QStringLiteral("AcilisReklamAdet"), [this](Call& c) {
      gir(QStringLiteral("AcilisReklamAdet"));
      std::optional<int> n;
      std::optional<QList<EkranTanimi>> l;
      {
        std::lock_guard<std::mutex> k(m_);
        n = adet_;
        l = ekranlar_;
      }
      // Precedence: the scripted count, then the number of scripted screens, then the reference
      // answer.
      c.setResult(qint32(n ? *n : l ? int(l->size()) : harness_->methods->AcilisReklamAdet()));
    });
    rpc.registerOperation(QStringLiteral("AcilisREklamVer"), [this](Call& c) {
      // The gate is passed before gir, so a call held at a closed gate is not yet counted or
      // recorded.
      ekranKapisi_.pass();
      gir(QStringLiteral("AcilisREklamVer"));
      // sira is zero-based; the screen answered for sira 0 carries SiraNo 1.
      const int sira = c.int32(0);
      std::optional<QList<EkranTanimi>> l;
      {
        std::lock_guard<std::mutex> k(m_);
        l = ekranlar_;
      }
      if (!l) {
        c.setResult(harness_->methods->AcilisREklamVer(sira).get());
        return;
      }
      TAcilisEkran e;
      // An index outside the scripted list answers a default TAcilisEkran with no fields set.
      if (sira >= 0 && sira < l->size()) {
        e.SetSiraNo(sira + 1);
        e.SetBaslik((*l)[sira].baslik);
        e.SetResim((*l)[sira].resim);
        e.SetArama((*l)[sira].arama);
      }
      c.setResult(&e);
    });
    rpc.registerOperation(QStringLiteral("AcilisEkranlarVer2"), [this](Call& c) {
      gir(QStringLiteral("AcilisEkranlarVer2"));
      std::optional<QList<EkranTanimi>> l;
      {
        std::lock_guard<std::mutex> k(m_);
        l = ekranlar_;
      }
      if (!l) {
        c.setResult(harness_->methods->AcilisEkranlarVer2().get());
        return;
      }
      TAcilisEkranlariki liste;
      int sira = 0;
      // Screens are numbered from 1 in list order.
      for (const EkranTanimi& t : *l) {
        auto e = std::make_unique<TAcilisEkran>();
        e->SetSiraNo(++sira);
        e->SetBaslik(t.baslik);
        e->SetResim(t.resim);
        e->SetArama(t.arama);
        liste.Ekranlar().push_back(std::move(e));
      }
      c.setResult(&liste);
    });
  }

  // Mutable so that the const readers cagri and cagrilar can lock it.
  mutable std::mutex m_;
  std::optional<QString> kayanYazi_;
  std::optional<QList<QVariantList>> balon_;
  QMap<int, std::pair<QByteArray, std::optional<qint64>>> afis_;
  std::optional<int> adet_;
  std::optional<QList<EkranTanimi>> ekranlar_;
  QStringList hatali_;
  QMap<QString, int> sayac_;
  QStringList sira_;
  AnswerGate ekranKapisi_;
  // Declared last, so it is constructed after, and destroyed before, the mutex, the scripts and
  // the gate that its registered handlers use.
  std::unique_ptr<server::test::ServerHarness> harness_;
};

}  // namespace vlm::test
