/*
 * Fetches one document in a single plain-opened server call and saves it. The caller's `al`
 * returns the stream and its size, and copyStream reads the stream into memory before the proxy is
 * destroyed. Only a whole document reaches the disk, through QSaveFile, and only a committed file
 * goes to KabukAc.
 */
#include "belgeindir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "cagri.h"
#include "mesaj.h"
#include "seams.h"
#include "streamcopy.h"

namespace vlm {

BelgeSonucu BelgeIndir(Connection& bag, const QString& yol, const BelgeAlici& al) {
  // The old file goes first, so a failed download leaves no stale copy at the path.
  if (QFile::exists(yol)) QFile::remove(yol);

  auto alinan = Cagir(bag, Acilis::Duz, [&](TServerMethods1Client& proxy) {
    qint64 boy = 0;
    QIODevice* akis = al(proxy, boy);
    return copyStream(akis, boy);
  });
  // Only a failure to open is raised. A failed call or copy falls through to Yok.
  if (alinan.baglantiYok()) alinan.hata().at();
  if (!alinan || !*alinan) return BelgeSonucu::Yok;

  const QByteArray& belge = **alinan;
  // A folder that is not there is said in plain words; any other failure
  // with the system's own reason.
  const QFileInfo bilgi(yol);
  if (!bilgi.absoluteDir().exists()) {
    MesajGoster(QStringLiteral("Belge kaydedilemedi, klasör bulunamadı:\r\n") +
                    QDir::toNativeSeparators(bilgi.absolutePath()),
                mtHata, mbOK, mbOK);
    return BelgeSonucu::Yazilamadi;
  }
  QSaveFile dosya(yol);
  if (!dosya.open(QIODevice::WriteOnly) || dosya.write(belge) != belge.size() || !dosya.commit()) {
    MesajGoster(QStringLiteral("Belge kaydedilemedi:\r\n") + QDir::toNativeSeparators(yol) +
                    QStringLiteral("\r\n") + dosya.errorString(),
                mtHata, mbOK, mbOK);
    return BelgeSonucu::Yazilamadi;
  }
  KabukAc(yol);
  return BelgeSonucu::Acildi;
}

}  // namespace vlm
