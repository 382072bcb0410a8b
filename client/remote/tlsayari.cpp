/*
 * Reads and writes the TLS parameters on a connection and, when they ask for it, wraps an already
 * connected socket in TLS, turning any failure into the connect-failure text.
 */
#include "tlsayari.h"

#include "connection.h"
#include "error.h"
#include "netsocket.h"
#include "tls.h"
#include "yapilandirma.h"

namespace vlm {

bool TlsIstenir(const Connection& c) {
  // Trimmed, so " 1" asks for TLS, while "0", empty or any other value leaves the connection
  // plain.
  return c.param(QLatin1String(Connection::kTls)).trimmed() == QLatin1String("1");
}

void TlsAyariniUygula(Connection& c) {
  c.setParam(QLatin1String(Connection::kTls),
             TlsAcik() ? QStringLiteral("1") : QStringLiteral("0"));
  c.setParam(QLatin1String(Connection::kTlsSertifikasi), TlsSertifikasi());
}

void TlsKur(const Connection& c, NetSocket& s, const QString& host, quint16 port, int timeoutMs) {
  if (!TlsIstenir(c)) return;
  std::shared_ptr<const TlsBaglami> baglam;
  // Both catches rewrite the error into the connect-failure text with host and port: the first
  // tagged as a TLS error, the second with the socket's own last error.
  try {
    baglam = TlsBaglami::istemci(c.param(QLatin1String(Connection::kTlsSertifikasi)).trimmed());
  } catch (const Error& e) {
    throw Error(BaglanamadiMetni(host, port, AgHatasi::Tls, e.message()));
  }
  try {
    s.tlsBaslat(*baglam, host, timeoutMs);
  } catch (const Error&) {
    throw Error(BaglanamadiMetni(host, port, s.sonHata(), s.sonHataMetni()));
  }
}

}  // namespace vlm
