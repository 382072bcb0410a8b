#include "belgekurallari.h"

#include <QDir>
#include <QStringBuilder>

#include "cagri.h"
#include "connection.h"
#include "dataset.h"
#include "istasyon.h"
#include "mesaj.h"
#include "proxim.h"
#include "sayibicim.h"
#include "tablereader.h"

namespace vlm {

namespace {

// One table of a document. A reader's rows replace the table's only once
// they are all read (the last one current); a failure leaves it as it was.
// False when the connection did not open.
template <class F>
bool tabloGetir(Connection& bagc, DataSet& hedef, F&& cagri) {
  auto r = Cagir(bagc, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    if (TableReader* okuyucu = cagri(p)) hedef.loadFromReader(*okuyucu);
  });
  if (r.baglantiYok()) return false;
  r.degerYaDaAt();
  SayiBicimle(hedef);
  return true;
}

}  // namespace

bool FaturaSatirlariGetir(Connection& bagc, int carino, int idno, DataSet& fatura) {
  return tabloGetir(bagc, fatura, [&](TServerMethods1Client& p) { return p.FaturaGetir(carino, idno); });
}

bool FaturaAltiGetir(Connection& bagc, int idno, DataSet& alt) {
  return tabloGetir(bagc, alt, [&](TServerMethods1Client& p) { return p.FaturaAltGetir(idno); });
}

bool TahsilatGetir(Connection& bagc, int idno, DataSet& TAH, int& sirano) {
  int no = 0;
  const bool yuklendi = tabloGetir(bagc, TAH, [&](TServerMethods1Client& p) {
    TableReader* okuyucu = p.Tahsilat(idno);
    // The reader lives as long as the proxy: the second call may come first.
    no = p.SanalposSiranoVer(idno);
    return okuyucu;
  });
  if (yuklendi) sirano = no;
  return yuklendi;
}

QString MakbuzYolu(const QString& belgelerKlasoru, int sirano) {
  if (belgelerKlasoru.isEmpty()) return {};
  return belgelerKlasoru % u"/sanalposodeme" % QString::number(sirano) % u".pdf";
}

BelgeSonucu MakbuzIndir(Connection& con, int sirano) {
  const QString yol = MakbuzYolu(BelgelerKlasoru(), sirano);
  if (yol.isEmpty()) {
    MesajGoster(QStringLiteral("Belgeler klasörü bulunamadı, makbuz kaydedilemedi."), mtHata, mbOK,
                mbOK);
    return BelgeSonucu::Yazilamadi;
  }
  return BelgeIndir(con, yol, [sirano](TServerMethods1Client& p, qint64& boy) {
    return p.SAnalPosPdfVer(sirano, boy);
  });
}

}  // namespace vlm
