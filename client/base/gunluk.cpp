/*
 * Keeps one log state for the whole process behind a mutex. GunlukAc sets the path and limits.
 * GunlugeYaz flattens a line, masks the hidden texts, rotates when the file would pass its limit,
 * and then appends. An empty path means no log, so writes before GunlukAc, after GunlukKapat or
 * after a failed open are dropped.
 */
#include "gunluk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>

namespace vlm {

namespace {

struct Gunluk {
  std::mutex kilit;
  QString dosya;
  qint64 enBuyuk = 256 * 1024;
  int dosyaSayisi = 3;
  QStringList gizliler;
};

// A function-local static, built on first use with thread-safe initialisation.
Gunluk& gunluk() {
  static Gunluk g;
  return g;
}

QString turAdi(GunlukTuru tur) {
  switch (tur) {
    case GunlukTuru::Hata: return QStringLiteral("HATA");
    case GunlukTuru::Uyari: return QStringLiteral("UYARI");
    case GunlukTuru::Baglanti: return QStringLiteral("BAĞLANTI");
  }
  return QString();
}

// Moves dosya.(n-2) to dosya.(n-1), ..., dosya to dosya.1; the oldest goes.
void dondur(const Gunluk& g) {
  // With 3 files, this removes ".2", renames ".1" to ".2" and the base file to ".1". The next
  // append then creates a fresh base file. With 1 file, the base file itself is removed.
  const QStringList dosyalar = GunlukDosyalari(g.dosya, g.dosyaSayisi);
  QFile::remove(dosyalar.last());
  for (qsizetype i = dosyalar.size() - 1; i > 0; --i) QFile::rename(dosyalar[i - 1], dosyalar[i]);
}

}  // namespace

QStringList GunlukDosyalari(const QString& dosya, int dosyaSayisi) {
  QStringList out{dosya};
  for (int i = 1; i < dosyaSayisi; ++i) out << dosya + QLatin1Char('.') + QString::number(i);
  return out;
}

QString VarsayilanGunlukDosyasi() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("velmora.log"));
}

bool GunlukAc(const QString& dosya, qint64 enBuyuk, int dosyaSayisi) {
  Gunluk& g = gunluk();
  std::lock_guard kilit(g.kilit);
  // Cleared first, so a failed open leaves no log open rather than the previous one.
  g.dosya.clear();
  if (dosya.isEmpty() || !QDir().mkpath(QFileInfo(dosya).absolutePath())) return false;
  QFile f(dosya);
  // This only tests that the file can be written; it closes when it goes out of scope.
  if (!f.open(QIODevice::Append)) return false;
  g.dosya = dosya;
  // The limits never drop below 1024 bytes and 1 file.
  g.enBuyuk = std::max<qint64>(enBuyuk, 1024);
  g.dosyaSayisi = std::max(dosyaSayisi, 1);
  return true;
}

void GunlukKapat() {
  Gunluk& g = gunluk();
  std::lock_guard kilit(g.kilit);
  g.dosya.clear();
  // Hidden texts are forgotten too and must be named again after the next open.
  g.gizliler.clear();
}

QString GunlukDosyasi() {
  Gunluk& g = gunluk();
  std::lock_guard kilit(g.kilit);
  return g.dosya;
}

void GunlukGizle(const QString& gizli) {
  if (gizli.isEmpty()) return;
  Gunluk& g = gunluk();
  std::lock_guard kilit(g.kilit);
  if (!g.gizliler.contains(gizli)) g.gizliler << gizli;
}

void GunlugeYaz(GunlukTuru tur, const QString& metin) {
  Gunluk& g = gunluk();
  std::lock_guard kilit(g.kilit);
  if (g.dosya.isEmpty()) return;
  QString satir = metin;
  // "\r\n" is replaced first so that it becomes one " | " and not two.
  satir.replace(QLatin1String("\r\n"), QLatin1String(" | "))
      .replace(QLatin1Char('\n'), QLatin1String(" | "))
      .replace(QLatin1Char('\r'), QLatin1String(" | "));
  for (const QString& gizli : std::as_const(g.gizliler))
    satir.replace(gizli, QLatin1String("***"));
  const QByteArray bayt =
      (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) +
       turAdi(tur) + QLatin1String(": ") + satir + QLatin1Char('\n'))
          .toUtf8();
  // A missing file has size 0 and is never rotated. A line longer than the limit is written alone
  // into a fresh file.
  if (QFileInfo(g.dosya).size() + bayt.size() > g.enBuyuk && QFileInfo::exists(g.dosya)) dondur(g);
  QFile f(g.dosya);
  // The file is reopened for each line, and a failed open drops the line without notice.
  if (f.open(QIODevice::Append)) f.write(bayt);
}

}  // namespace vlm
