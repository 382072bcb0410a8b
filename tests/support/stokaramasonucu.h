#pragma once
// The fields of the product search result (StokAraGetir) as the reference
// server sends them: asked once per process of a server on loopback over the
// demo fixture and read from the packet the client receives, so that the
// samples of the tests and the benchmarks follow the server and cannot drift
// from it.
#include <QList>
#include <QString>
#include <stdexcept>

#include "dataset.h"
#include "harness.h"

namespace vlm::test {

struct SonucAlani {
  QString ad;
  FieldType tur;
};

// The result's fields in the server's order. Throws when the server does not
// answer with a table of found products.
inline const QList<SonucAlani>& StokAramaAlanlari() {
  static const QList<SonucAlani> alanlar = [] {
    server::test::ServerHarness sunucu;
    const auto baglanti = sunucu.connect();
    TServerMethods1Client proxy(baglanti.get());
    // A dealer's search that finds products: the fields of a real answer.
    const auto sonuc = server::test::fromPacket(
        proxy.StokAraGetir(QStringLiteral("FREN"), sunucu.login(*baglanti, sunucu.user(3))));
    if (sonuc->fieldCount() == 0 || sonuc->rowCount() == 0)
      throw std::runtime_error("StokAraGetir found nothing on the fixture");
    QList<SonucAlani> a;
    for (int i = 0; i < sonuc->fieldCount(); ++i)
      a.append({sonuc->field(i)->fieldName(), sonuc->field(i)->dataType()});
    return a;
  }();
  return alanlar;
}

// Adds the result's fields to `ds`.
inline void StokAramaAlanlariniEkle(DataSet& ds) {
  for (const SonucAlani& a : StokAramaAlanlari()) ds.addField(a.ad, a.tur);
}

// An empty result: the fields, no rows.
inline DataSet StokAramaSonucu() {
  DataSet ds;
  StokAramaAlanlariniEkle(ds);
  return ds;
}

}  // namespace vlm::test
