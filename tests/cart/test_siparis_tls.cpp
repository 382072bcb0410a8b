// The typical order over TLS, through the client's own calls on the main
// connection set up as the program sets it (the client's TLS setting, a
// pinned certificate): the login record, a search, a product into the cart,
// its mark, the order. The server's database then holds the order; a plain
// connection to the same server is turned away with the server's reason.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dataset.h"
#include "harness.h"
#include "mesaj.h"
#include "seams.h"
#include "sepetislem.h"
#include "stokarama.h"
#include "tls.h"
#include "tlsayari.h"
#include "tlssertifika.h"

using namespace vlm;

TEST(SiparisTls, TheTypicalOrderRunsOverTls) {
  QTemporaryDir dir;
  const auto sertifika =
      test::SertifikaYap(dir.path(), QStringLiteral("sunucu"), "DNS:localhost,IP:127.0.0.1");
  server::test::ServerHarness h;
  h.rpc.close();
  h.rpc.setTls(TlsBaglami::sunucu(sertifika.sertifika, sertifika.anahtar));
  h.rpc.listen(QStringLiteral("127.0.0.1"), 0);
  ScriptedMessages mesajlar;
  setWaitHook([](int) {});

  qputenv("VLM_TLS", "1");
  qputenv("VLM_TLS_SERTIFIKA", sertifika.sertifika.toUtf8());
  Connection bagc;
  bagc.setHostName(QStringLiteral("127.0.0.1"));
  bagc.setPort(h.rpc.port());
  bagc.setReadTimeout(20000);
  TlsAyariniUygula(bagc);
  qunsetenv("VLM_TLS");
  qunsetenv("VLM_TLS_SERTIFIKA");

  // The login record, on a clone as the login takes it: the typed name and
  // password on the main connection first.
  const server::DemoUser& u = h.user(3);
  bagc.setCredentials(u.identity, u.login, u.password);
  std::unique_ptr<TSonucBilgisi> bilgi;
  {
    const auto c = bagc.clone();
    c->open();
    bilgi = h.login(*c, u);
  }
  ASSERT_EQ(bilgi->ADI(), u.login);
  ASSERT_EQ(bilgi->SIFRE(), u.password);
  const int carino = bilgi->CARINO();
  const int oncekiSiparis = h.yonetici()->OncekiSiparisler(carino)->rowCount();
  const int oncekiSatir = h.yonetici()->SepetVer2(carino)->rowCount();

  DataSet stok;
  ASSERT_FALSE(StokAra(bagc, *bilgi, QStringLiteral("FRE"), stok));
  ASSERT_GT(stok.rowCount(), 0);
  stok.first();

  DataSet sepet;
  {
    const auto c = bagc.clone();
    ASSERT_EQ(SepeteEkle(*c, *bilgi, stok, sepet, 2, SatirSayi(stok, u"FIYAT"), {}), 1);
  }
  ASSERT_EQ(sepet.rowCount(), oncekiSatir + 1);
  QList<int> satirlar;
  for (sepet.first(); !sepet.eof(); sepet.next()) satirlar << SatirTamsayi(sepet, u"SIRANO");
  ASSERT_EQ(SecimleriKaydet(bagc, satirlar, 1).size(), satirlar.size());

  const SiparisListeleri l = SiparisListeleriOku(bagc);
  ASSERT_FALSE(l.teslim.isEmpty());
  ASSERT_FALSE(l.kargoTurleri.isEmpty());
  DataSet kargo;
  {
    const auto c = bagc.clone();
    ASSERT_TRUE(KargolarOku(*c, l.kargoTurleri[0].kimlik, kargo));
  }
  ASSERT_GT(kargo.rowCount(), 0);
  kargo.first();
  {
    const auto c = bagc.clone();
    EXPECT_TRUE(SiparisGonder(*c, *bilgi, SatirTamsayi(kargo, u"SIRANO"), l.kargoTurleri[0].kimlik,
                              QStringLiteral("TLS ile"), l.teslim[0].kimlik));
  }
  EXPECT_TRUE(mesajlar.shown().isEmpty()) << mesajlar.texts().join('\n').toStdString();

  // What the server holds: one order more, the ordered lines out of the cart.
  EXPECT_EQ(h.yonetici()->OncekiSiparisler(carino)->rowCount(), oncekiSiparis + 1);
  EXPECT_EQ(h.yonetici()->SepetVer2(carino)->rowCount(), 0);

  // The same server refuses a plain connection with its reason.
  auto duz = bagc.clone();
  duz->setParam(QLatin1String(Connection::kTls), QStringLiteral("0"));
  try {
    duz->open();
    ADD_FAILURE() << "a plain connection was served";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8(kTlsGerekliMetni));
  }
  setWaitHook({});
}
