#pragma once
// TLS of the client's connections: the connection parameters "TLS" and
// "TLSCertificate" (copied by every clone), the client's setting
// (VLM_TLS, VLM_TLS_SERTIFIKA) that puts them on the main connection, and
// the handshake a connection makes when they ask for it.
#include <QString>

namespace vlm {

class Connection;
class NetSocket;

// Whether the connection's parameters ask for TLS ("TLS" = "1").
bool TlsIstenir(const Connection& c);

// Puts the client's TLS setting on a connection (the main one; its clones
// carry it): "TLS" from TlsAcik(), "TLSCertificate" from TlsSertifikasi().
void TlsAyariniUygula(Connection& c);

// When the connection asks for TLS, makes the handshake on the connected
// socket, trusting the pinned certificate or the system's store. vlm::Error
// with the text of BaglanamadiMetni ("Sunucuya bağlanılamadı (host:port):
// sunucunun sertifikası doğrulanamadı (...)") when it fails.
void TlsKur(const Connection& c, NetSocket& s, const QString& host, quint16 port, int timeoutMs);

}  // namespace vlm
