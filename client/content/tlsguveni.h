#pragma once
// The client's TLS trust for its HTTP requests to the web side (pictures,
// the update download), the same as for the application server: with a
// pinned certificate (TlsSertifikasi) a server that shows exactly that
// certificate is trusted, whatever the system's store and the host name
// say; without one, Qt's own checks against the system's store stand.
#include <QSslCertificate>

class QNetworkReply;

namespace vlm {

// Applies the trust to a reply just started (before its event loop turn).
void SabitSertifikayaGuven(QNetworkReply* yanit);

// The pinned certificate of the setting, read once per file; null when none
// is set or the file holds none.
QSslCertificate SabitSertifika();

}  // namespace vlm
