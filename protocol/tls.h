#pragma once
// TLS over the blocking sockets (OpenSSL). A context holds what one side
// needs: the server its certificate chain and private key, the client its
// trust. A NetSocket is turned into a TLS one after it is connected
// (NetSocket::tlsBaslat, NetSocket::tlsKabul); its reads and writes then
// go through TLS with the same timeouts and error kinds.
//
// What a client trusts:
// - with a pinned certificate file: exactly that certificate. The server
//   must show it as its own; no authority and no host name is consulted
//   (the pin names the server).
// - without one: the system's trust store (OpenSSL's default paths, which
//   honour SSL_CERT_FILE and SSL_CERT_DIR), and the certificate must be
//   issued for the host name (or IP address) that was dialled.
#include <QString>
#include <memory>

struct ssl_ctx_st;
struct x509_st;

namespace vlm {

class TlsBaglami {
 public:
  ~TlsBaglami();
  TlsBaglami(const TlsBaglami&) = delete;
  TlsBaglami& operator=(const TlsBaglami&) = delete;

  // A server's context from PEM files: the certificate (with the
  // intermediate ones after it) and its private key. vlm::Error naming the
  // file that cannot be read or used, or both when they do not belong
  // together.
  static std::shared_ptr<const TlsBaglami> sunucu(const QString& sertifikaDosyasi,
                                                  const QString& anahtarDosyasi);
  // A client's context: trust the pinned certificate in the PEM file, or
  // the system's store when the name is empty. Contexts are kept for the
  // process (one per file and trust store), so a connection does not read
  // the files again. vlm::Error with the reason in the user's words when
  // the pinned file cannot be read.
  static std::shared_ptr<const TlsBaglami> istemci(const QString& sabitSertifika);

  bool sunucuMu() const { return sunucu_; }
  ssl_ctx_st* ctx() const { return ctx_; }
  // The pinned certificate; nullptr when the system's store is trusted.
  x509_st* sabit() const { return sabit_; }

 private:
  TlsBaglami() = default;
  ssl_ctx_st* ctx_ = nullptr;
  x509_st* sabit_ = nullptr;
  bool sunucu_ = false;
};

// What a TLS server tells a client that speaks plain frames to it, in a
// plain error frame, before it closes the connection.
inline constexpr const char* kTlsGerekliMetni =
    "Sunucu yalnızca şifreli (TLS) bağlantı kabul ediyor; programın TLS ayarı kapalı.";

}  // namespace vlm
