/*
 * Reads the pinned certificate named by the setting and caches it per file path behind a mutex. It
 * also gives a reply a handler that ignores TLS errors only when the peer shows exactly that
 * certificate. SabitSertifikayaGuven asks SabitSertifika again for each reply, so a changed
 * setting counts from the next reply.
 */
#include "tlsguveni.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>

#include "yapilandirma.h"

namespace vlm {

QSslCertificate SabitSertifika() {
  const QString dosya = TlsSertifikasi().trimmed();
  if (dosya.isEmpty()) return QSslCertificate();
  static QMutex kilit;
  static QHash<QString, QSslCertificate> okunan;
  QMutexLocker k(&kilit);
  // A file that holds no certificate is cached as a null one too, so it is not read again.
  if (const auto it = okunan.constFind(dosya); it != okunan.constEnd()) return *it;
  const QList<QSslCertificate> liste = QSslCertificate::fromPath(dosya, QSsl::Pem);
  const QSslCertificate sertifika = liste.isEmpty() ? QSslCertificate() : liste.front();
  okunan.insert(dosya, sertifika);
  return sertifika;
}

void SabitSertifikayaGuven(QNetworkReply* yanit) {
  const QSslCertificate sabit = SabitSertifika();
  if (sabit.isNull()) return;
  QObject::connect(yanit, &QNetworkReply::sslErrors, yanit,
                   [yanit, sabit](const QList<QSslError>&) {
                     // Only the pinned certificate itself; anything else stays refused.
                     if (yanit->sslConfiguration().peerCertificate() == sabit)
                       yanit->ignoreSslErrors();
                   });
}

}  // namespace vlm
