/*
 * Produces the update notice and progress texts, and downloads the installer. baslat sends the GET
 * and opens a QSaveFile; each readyRead goes through yaz, which builds an Acici from
 * Content-Encoding on the first piece, unpacks each piece and writes it. tamamlandi drains what is
 * left, then decides. A network error, a non-2xx status or a broken or cut packed stream discards
 * the file and emits hata; a failed write or commit emits yazmaHatasi; otherwise bitti carries the
 * path. Once kodlamaHatasi_ or yazmaHatasi_ is set, later pieces are dropped.
 */
#include "guncelleme.h"

#include "istasyon.h"
#include "tlsguveni.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <zlib.h>

namespace vlm {

// E.g. a published version 3 ends the notice with "Version: 3-2", the published version before
// this client's own.
QString GuncellemeNotu(int yayinlananSurum) {
  return QStringLiteral(
             "Velmora Otomotiv B2B Programının\r\nYeni versiyonu indirilecektir\r\nLütfen "
             "Bekleyiniz...!\r\nVersion: ") +
         QString::number(yayinlananSurum) + QLatin1Char('-') + QString::number(kProgramSurumu);
}

// E.g. 1572864 of 3145728 bytes gives 50.00 percent and 1.50/3.00 MiB; the locale picks the
// decimal sign, and group separators are left out.
QString IlerlemeMetni(qint64 okunan, qint64 toplam, const QLocale& yerel) {
  if (toplam <= 0) return QString();
  const double yuzde = double(okunan) / double(toplam) * 100.0;
  const auto iki = [&yerel](double v) {
    QLocale l = yerel;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', 2);
  };
  return QStringLiteral("Bilgi: %") + iki(yuzde) + QStringLiteral("  İndirilen: ") +
         iki(okunan / 1024.0 / 1024.0) + QLatin1Char('/') + iki(toplam / 1024.0 / 1024.0) +
         QStringLiteral(" Mb");
}

QString KurulumDosyasi() {
  return YerelVeriKlasoru() + QDir::separator() + QStringLiteral("VLMSetup.exe");
}

// ---- Unpacking the body ------------------------------------------------------

KurulumIndirici::Acici::Acici(const QByteArray& kodlama) {
  // Trimmed and lowercased so a value like " GZIP" still matches.
  const QByteArray k = kodlama.trimmed().toLower();
  // A plain body leaves tur_ at Duz with no zlib stream, and ac passes pieces through untouched.
  if (k.isEmpty() || k == "identity") return;  // as it is
  if (k == "gzip" || k == "x-gzip") {
    tur_ = Tur::Gzip;
  } else if (k == "deflate") {
    tur_ = Tur::Deflate;
  } else {
    // An encoding such as "br" is an error and leaves z_ null.
    hata_ = QStringLiteral("Desteklenmeyen içerik kodlaması: ") + QString::fromLatin1(k);
    return;
  }
  z_ = std::make_unique<z_stream>();
  // 15 + 32: a zlib or a gzip stream, told apart by its header.
  if (inflateInit2(z_.get(), 15 + 32) != Z_OK) {
    // Reset so the destructor does not call inflateEnd on a stream whose init failed.
    z_.reset();
    hata_ = QStringLiteral("Sıkıştırılmış içerik açılamadı");
  }
}

KurulumIndirici::Acici::~Acici() {
  if (z_) inflateEnd(z_.get());
}

QByteArray KurulumIndirici::Acici::ac(const QByteArray& parca) {
  if (tur_ == Tur::Duz) return parca;
  // After an error every further piece yields nothing.
  if (!z_ || !hata_.isEmpty()) return {};
  // Any piece after the stream's end counts as trailing data.
  if (bitti_) {
    hata_ = QStringLiteral("Sıkıştırılmış içeriğin sonunda fazla veri var");
    return {};
  }
  // Until the first output, "deflate" input is kept so it can be replayed as a raw stream.
  if (tur_ == Tur::Deflate && !basladi_) bekleyen_ += parca;
  QByteArray cikti;
  // zlib does not write through next_in, so the const_cast only satisfies its signature.
  z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parca.constData()));
  z_->avail_in = uInt(parca.size());
  char tampon[64 * 1024];
  while (z_->avail_in > 0 && !bitti_) {
    z_->next_out = reinterpret_cast<Bytef*>(tampon);
    z_->avail_out = sizeof tampon;
    const int r = inflate(z_.get(), Z_NO_FLUSH);
    // The raw retry happens once and only before any output, since output already handed on cannot
    // be redone.
    if (r == Z_DATA_ERROR && tur_ == Tur::Deflate && !basladi_ && !hamDeflate_) {
      // "deflate" sent as a bare deflate stream, without the zlib wrapper
      // that the name promises: start again on what has come so far.
      inflateEnd(z_.get());
      *z_ = z_stream{};
      if (inflateInit2(z_.get(), -15) != Z_OK) {
        z_.reset();
        hata_ = QStringLiteral("Sıkıştırılmış içerik açılamadı");
        return {};
      }
      hamDeflate_ = true;
      const QByteArray hepsi = bekleyen_;
      bekleyen_.clear();
      // The whole buffered input is replayed through ac; hamDeflate_ keeps a second data error
      // from retrying again.
      return ac(hepsi);
    }
    // Z_BUF_ERROR only means no progress was possible and is not treated as damage.
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
      hata_ = QStringLiteral("Sıkıştırılmış içerik bozuk");
      return {};
    }
    const qsizetype n = qsizetype(sizeof tampon - z_->avail_out);
    if (n > 0) basladi_ = true;
    cikti.append(tampon, n);
    if (r == Z_STREAM_END) bitti_ = true;
    // No progress and no output ends the loop instead of spinning.
    if (r == Z_BUF_ERROR && n == 0) break;
  }
  // Bytes left in the same piece after the stream ended are an error too.
  if (bitti_ && z_->avail_in > 0) hata_ = QStringLiteral("Sıkıştırılmış içeriğin sonunda fazla veri var");
  // Once output came the retry is impossible, so the buffer is dropped.
  if (basladi_) bekleyen_.clear();
  return cikti;
}

bool KurulumIndirici::Acici::bitti() const {
  return tur_ == Tur::Duz || bitti_;
}

// ---- The download -------------------------------------------------------------

KurulumIndirici::KurulumIndirici(QObject* parent)
    : QObject(parent), ag_(new QNetworkAccessManager(this)) {}

// Disconnected first so the abort's finished signal does not reach tamamlandi during destruction.
KurulumIndirici::~KurulumIndirici() {
  if (yanit_) {
    yanit_->disconnect(this);
    yanit_->abort();
  }
}

void KurulumIndirici::baslat(const QString& adres, const QString& hedef) {
  QNetworkRequest istek{QUrl(adres)};
  istek.setRawHeader("Accept",
                     "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,"
                     "image/apng,*/*;q=0.8");
  // Left to itself Qt offers its own list of encodings (with "br" where it
  // was built with it). Set here, the header is sent as it is, and the body
  // comes packed as the server sent it: Acici unpacks it.
  istek.setRawHeader("Accept-Encoding", "gzip, deflate");
  istek.setRawHeader("Accept-Language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4");
  istek.setRawHeader("User-Agent",
                     "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                     "Gecko) Chrome/60.0.3112.32 Safari/537.36");
  istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
  istek.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  istek.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  // The limit is in milliseconds.
  istek.setTransferTimeout(60000);

  // QSaveFile writes aside and replaces hedef only on commit, so a failed download leaves any
  // earlier file in place.
  dosya_ = std::make_unique<QSaveFile>(hedef);
  acici_.reset();
  kodlamaHatasi_.clear();
  yazmaHatasi_.clear();
  // A file that cannot be opened does not stop the download: yaz drops every piece, and tamamlandi
  // reports the write error unless the transfer itself failed.
  if (!dosya_->open(QIODevice::WriteOnly)) yazmaHatasi_ = dosya_->errorString();

  yanit_ = ag_->get(istek);
  SabitSertifikayaGuven(yanit_);
  // The total is the length the server reported; without one it is 0, even
  // where Qt reports the bytes received as the total at the end.
  connect(yanit_, &QNetworkReply::downloadProgress, this, [this](qint64 okunan, qint64) {
    // yanit_ is cleared in tamamlandi, after which late progress is ignored.
    if (!yanit_) return;
    const QVariant uzunluk = yanit_->header(QNetworkRequest::ContentLengthHeader);
    Q_EMIT ilerleme(okunan, uzunluk.isValid() ? uzunluk.toLongLong() : 0);
  });
  connect(yanit_, &QNetworkReply::readyRead, this, &KurulumIndirici::veriGeldi);
  connect(yanit_, &QNetworkReply::finished, this, &KurulumIndirici::tamamlandi);
}

void KurulumIndirici::veriGeldi() {
  yaz(yanit_->readAll());
}

void KurulumIndirici::yaz(const QByteArray& parca) {
  if (!yazmaHatasi_.isEmpty() || !kodlamaHatasi_.isEmpty() || parca.isEmpty()) return;
  if (!acici_) {
    // A missing header reads as empty and gives a plain body.
    acici_ = std::make_unique<Acici>(yanit_->rawHeader("Content-Encoding"));
    if (!acici_->hata().isEmpty()) {
      kodlamaHatasi_ = acici_->hata();
      return;
    }
  }
  const QByteArray acik = acici_->ac(parca);
  if (!acici_->hata().isEmpty()) {
    kodlamaHatasi_ = acici_->hata();
    return;
  }
  // A short write is recorded and stops all later writes.
  if (dosya_->write(acik) != acik.size()) yazmaHatasi_ = dosya_->errorString();
}

void KurulumIndirici::tamamlandi() {
  QNetworkReply* y = yanit_;
  // deleteLater keeps y usable to the end of this call, while clearing yanit_ makes calisiyor
  // false.
  y->deleteLater();
  yanit_.clear();
  if (y->bytesAvailable() > 0) {
    // yanit_ is set back briefly because yaz reads Content-Encoding through it when the Acici is
    // created on this last piece.
    yanit_ = y;
    yaz(y->readAll());
    yanit_.clear();
  }
  // 0 when there was no HTTP status.
  const int durum = y->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (y->error() != QNetworkReply::NoError) {
    dosya_->cancelWriting();
    dosya_.reset();
    // An error status reads "... server replied: Not Found"; say the status plainly.
    QString metin = y->errorString();
    // E.g. 404 with the phrase "Not Found" reports "404 Not Found".
    if (durum >= 400) {
      const QString neden = y->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
      metin = QString::number(durum) + (neden.isEmpty() ? QString() : QLatin1Char(' ') + neden);
    }
    Q_EMIT hata(metin);
    return;
  }
  // Status 0 passes; anything outside 200 to 299, e.g. 304, discards the file.
  if (durum != 0 && (durum < 200 || durum >= 300)) {
    dosya_->cancelWriting();
    dosya_.reset();
    const QString neden = y->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    Q_EMIT hata(QString::number(durum) + (neden.isEmpty() ? QString() : QLatin1Char(' ') + neden));
    return;
  }
  // A packed body must end where its stream ends: a cut one is no installer.
  if (kodlamaHatasi_.isEmpty() && acici_ && !acici_->bitti())
    kodlamaHatasi_ = QStringLiteral("Sıkıştırılmış içerik eksik geldi");
  if (!kodlamaHatasi_.isEmpty()) {
    dosya_->cancelWriting();
    dosya_.reset();
    Q_EMIT hata(kodlamaHatasi_);
    return;
  }
  // Commit is tried only without an earlier write error, and its failure becomes one.
  if (yazmaHatasi_.isEmpty() && !dosya_->commit()) yazmaHatasi_ = dosya_->errorString();
  // The name is read before the save file is freed.
  const QString hedef = dosya_->fileName();
  dosya_.reset();
  if (!yazmaHatasi_.isEmpty()) {
    Q_EMIT yazmaHatasi(yazmaHatasi_);
    return;
  }
  Q_EMIT bitti(hedef);
}

}  // namespace vlm
