/*
 * Binds every remote operation name to a TServerMethods1 method. The authenticator turns each
 * connection's hello into its session through merhaba. The call wrapper puts that session and the
 * operation's name into a Baglam for the time of one call. Each handler reads the arguments by
 * position from the Call, calls the method and writes back a scalar, a record, a byte stream or a
 * table. The local helper `on` wraps every handler, so vlm::Error reaches the caller unchanged and
 * any other exception becomes a warning plus a fixed text.
 */
#include "registration.h"

#include <QtGlobal>

#include "error.h"

namespace vlm::server {

namespace {

// A table result as the operation sends it.
void table(Call& c, const std::unique_ptr<DataSet>& t) {
  // The operation's declared result kind decides whether a table goes as a packet or through a
  // reader, so the same method serves both kinds.
  if (c.operation().result == ValueKind::Packet)
    c.setPacket(*t);
  else
    c.setReader(*t);
}

}  // namespace

void registerOperations(RpcServer& server, TServerMethods1& m) {
  // The operations' own errors (vlm::Error) go to the caller as they are;
  // anything else (the database's error with its statement, a path) is
  // logged here and the caller gets a short text.
  // Each connection's hello says who calls; the methods see it for the
  // time of each call.
  server.setAuthenticator(
      [&m](const Hello& hello, const QString& adres) { return m.merhaba(hello, adres); });
  // The pointer form of std::any_cast gives null when the session holds no BaglantiOturumu, and
  // the methods then refuse the call as not logged in. Baglam lives only as long as h(c), so the
  // thread's earlier session and name come back when the handler returns or throws.
  server.setCallWrapper([](Call& c, const Handler& h) {
    const TServerMethods1::Baglam baglam(std::any_cast<BaglantiOturumu>(&c.peer().session),
                                         c.operation().name);
    h(c);
  });
  auto on = [&server](const char* name, Handler h) {
    // The name is kept as a pointer. Every call here passes a string literal, which stays valid
    // for the life of the program.
    server.registerOperation(QString::fromLatin1(name), [name, h = std::move(h)](Call& c) {
      try {
        h(c);
      } catch (const Error&) {
        // The operations' own errors are rethrown as they are, so the caller sees their text.
        throw;
      } catch (const std::exception& e) {
        // The full detail goes only to the log, tagged with the operation's name; the caller gets
        // the fixed text below.
        qWarning("%s: %s", name, e.what());
        throw Error(QStringLiteral("Sunucuda bir hata oluştu, işlem yapılamadı."));
      }
    });
  };
  using R = TSonucBilgisi;

  // The record comes back through the raw pointer of the method's unique_ptr, which is destroyed
  // once the full expression has run.
  on("BuyukGetir", [&m](Call& c) { c.setResult(m.BuyukGetir(c.text(0)).get()); });
  // Arguments are read by their position in the operation: here the search text is at 0 and the
  // session record at 1.
  on("StokAraGetir", [&m](Call& c) { table(c, m.StokAraGetir(c.text(0), c.record<R>(1).get())); });
  on("YenilerVer2", [&m](Call& c) { table(c, m.YenilerVer2(c.int32(0))); });
  on("KampanyaliVer2", [&m](Call& c) { table(c, m.KampanyaliVer2(c.int32(0), c.int32(1))); });

  on("SepetVer2", [&m](Call& c) { table(c, m.SepetVer2(c.int32(0))); });
  // Fourteen arguments by position. The method's int is sent back as a 32-bit integer, as in every
  // qint32 result below.
  on("SepetEkle2", [&m](Call& c) {
    c.setResult(qint32(m.SepetEkle2(c.record<R>(0).get(), c.int32(1), c.int32(2), c.text(3),
                                    c.text(4), c.real(5), c.real(6), c.real(7), c.real(8),
                                    c.int32(9), c.int32(10), c.real(11), c.real(12), c.real(13))));
  });
  on("SepetGuncelle2", [&m](Call& c) {
    c.setResult(qint32(m.SepetGuncelle2(
        c.record<R>(0).get(), c.int32(1), c.int32(2), c.text(3), c.text(4), c.real(5), c.real(6),
        c.real(7), c.real(8), c.int32(9), c.int32(10), c.real(11), c.real(12), c.real(13))));
  });
  on("SepetSatirSil", [&m](Call& c) {
    c.setResult(qint32(m.SepetSatirSil(c.record<R>(0).get(), c.int32(1), c.text(2))));
  });
  on("SepetHepsiniSil",
     [&m](Call& c) { c.setResult(qint32(m.SepetHepsiniSil(c.record<R>(0).get()))); });
  // This operation sets no result; the method itself ignores a cart line the caller may not see.
  on("SepetSecimGuncelle", [&m](Call& c) { m.SepetSecimGuncelle(c.int32(0), c.int32(1)); });
  on("CariVadeGunGecmismiBul",
     [&m](Call& c) { c.setResult(m.CariVadeGunGecmismiBul(c.int32(0))); });
  on("TeslimVer", [&m](Call& c) { table(c, m.TeslimVer()); });
  on("KargoVer", [&m](Call& c) { table(c, m.KargoVer()); });
  on("KargolarVer", [&m](Call& c) { table(c, m.KargolarVer(c.int32(0))); });
  // Seven arguments by position, and the method's bool is sent back as it is.
  on("SiparisKaydet", [&m](Call& c) {
    c.setResult(m.SiparisKaydet(c.record<R>(0).get(), c.int32(1), c.int32(2), c.int32(3), c.text(4),
                                c.int32(5), c.int32(6)));
  });
  on("BakiyelerVer2", [&m](Call& c) { table(c, m.BakiyelerVer2(c.int32(0))); });
  // BakiyeDuzenle, BakiyeDegistir and BakiyeFiyatDegistir share the same first seven arguments;
  // the last adds a price and a rate at 7 and 8.
  on("BakiyeDuzenle", [&m](Call& c) {
    c.setResult(qint32(m.BakiyeDuzenle(c.record<R>(0).get(), c.int32(1), c.int32(2), c.int32(3),
                                       c.real(4), c.real(5), c.text(6))));
  });
  on("BakiyeDegistir", [&m](Call& c) {
    c.setResult(qint32(m.BakiyeDegistir(c.record<R>(0).get(), c.int32(1), c.int32(2), c.int32(3),
                                        c.real(4), c.real(5), c.text(6))));
  });
  on("BakiyeFiyatDegistir", [&m](Call& c) {
    c.setResult(
        qint32(m.BakiyeFiyatDegistir(c.record<R>(0).get(), c.int32(1), c.int32(2), c.int32(3),
                                     c.real(4), c.real(5), c.text(6), c.real(7), c.real(8))));
  });
  // Seven of the seven-argument operations above and this one keep the registered names as clients
  // send them; the name must match the client's text exactly.
  on("SiparisAytintisiDip",
     [&m](Call& c) { c.setResult(m.SiparisAytintisiDip(c.int32(0), c.int32(1)).get()); });
  on("TumSiparislerVer", [&m](Call& c) { table(c, m.TumSiparislerVer(c.int32(0), c.int32(1))); });
  on("StokHareketVer", [&m](Call& c) { table(c, m.StokHareketVer(c.int32(0), c.int32(1))); });
  // Pictures and documents go back as a byte stream, not as a table.
  on("ResimVer5", [&m](Call& c) { c.setStream(m.ResimVer5(c.int32(0))); });

  on("OncekiSiparisler", [&m](Call& c) { table(c, m.OncekiSiparisler(c.int32(0))); });
  on("SiparisAyrintisi2", [&m](Call& c) { table(c, m.SiparisAyrintisi2(c.int32(0), c.int32(1))); });
  on("CariEkstreVer", [&m](Call& c) { table(c, m.CariEkstreVer(c.int32(0))); });
  on("FaturaGetir", [&m](Call& c) { table(c, m.FaturaGetir(c.int32(0), c.int32(1))); });
  on("FaturaAltGetir", [&m](Call& c) { table(c, m.FaturaAltGetir(c.int32(0))); });
  on("Tahsilat", [&m](Call& c) { table(c, m.Tahsilat(c.int32(0))); });
  // The collection number goes in, and the POS payment number comes out as a 32-bit integer.
  on("SanalposSiranoVer", [&m](Call& c) { c.setResult(qint32(m.SanalposSiranoVer(c.int32(0)))); });
  on("SAnalPosPdfVer", [&m](Call& c) { c.setStream(m.SAnalPosPdfVer(c.int32(0))); });
  on("RaporAlinanSiparisler", [&m](Call& c) {
    // Report dates arrive as reals (day counts), read at 1 and 2.
    table(c, m.RaporAlinanSiparisler(c.record<R>(0).get(), c.real(1), c.real(2)));
  });
  on("RaporEnCokSatilanStoklar", [&m](Call& c) {
    table(c, m.RaporEnCokSatilanStoklar(c.record<R>(0).get(), c.real(1), c.real(2)));
  });

  on("CariAra", [&m](Call& c) { table(c, m.CariAra(c.record<R>(0).get(), c.text(1))); });
  on("CariSepetVer", [&m](Call& c) { table(c, m.CariSepetVer(c.record<R>(0).get(), c.int32(1))); });
  on("SepetSayisi", [&m](Call& c) { c.setResult(qint32(m.SepetSayisi(c.record<R>(0).get()))); });
  on("TusSonuclariVer",
     [&m](Call& c) { c.setResult(m.TusSonuclariVer(c.record<R>(0).get()).get()); });
  // Seven arguments by position, and the result is sent back as a byte stream.
  on("RaporGetir", [&m](Call& c) {
    c.setStream(m.RaporGetir(c.int32(0), c.int32(1), c.int32(2), c.int32(3), c.text(4), c.real(5),
                             c.real(6)));
  });

  on("BalonGetir", [&m](Call& c) { table(c, m.BalonGetir(c.record<R>(0).get())); });
  on("KayanYaziGetir", [&m](Call& c) { c.setResult(m.KayanYaziGetir()); });
  on("BannerResimVer", [&m](Call& c) { c.setStream(m.BannerResimVer()); });
  on("BannerResimVer2", [&m](Call& c) { c.setStream(m.BannerResimVer2()); });
  on("BannerResimVer3", [&m](Call& c) { c.setStream(m.BannerResimVer3()); });
  on("AcilisReklamAdet", [&m](Call& c) { c.setResult(qint32(m.AcilisReklamAdet())); });
  on("AcilisREklamVer", [&m](Call& c) { c.setResult(m.AcilisREklamVer(c.int32(0)).get()); });
  // Sends every announcement in one record, where AcilisREklamVer sends one by its index.
  on("AcilisEkranlarVer2", [&m](Call& c) { c.setResult(m.AcilisEkranlarVer2().get()); });

  on("MobilCariBilgisiGetir",
     [&m](Call& c) { c.setResult(m.MobilCariBilgisiGetir(c.int32(0), c.text(1)).get()); });
  // Sixteen texts by position, from the workstation id at 0 to the cargo depot at 15.
  on("MailGonserCari", [&m](Call& c) {
    c.setResult(
        qint32(m.MailGonserCari(c.text(0), c.text(1), c.text(2), c.text(3), c.text(4), c.text(5),
                                c.text(6), c.text(7), c.text(8), c.text(9), c.text(10), c.text(11),
                                c.text(12), c.text(13), c.text(14), c.text(15))));
  });
  // Seventeen texts by position: the same sixteen as MailGonserCari plus the message text at 16.
  on("MailGonserCariNormal", [&m](Call& c) {
    c.setResult(qint32(m.MailGonserCariNormal(c.text(0), c.text(1), c.text(2), c.text(3), c.text(4),
                                              c.text(5), c.text(6), c.text(7), c.text(8), c.text(9),
                                              c.text(10), c.text(11), c.text(12), c.text(13),
                                              c.text(14), c.text(15), c.text(16))));
  });
}

}  // namespace vlm::server
