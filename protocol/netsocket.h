#pragma once
// Blocking TCP sockets with timeouts, usable from whichever thread holds
// them. A connection of the client is opened on one thread and may be used
// later by another (one at a time), which QTcpSocket does not allow; so both
// sides of the wire protocol use these.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace vlm {

// Why a connection could not be made, or broke.
enum class AgHatasi {
  Yok,
  Reddedildi,            // nothing listens on the port
  ZamanAsimi,            // no answer in time
  SunucuBulunamadi,      // the host name cannot be resolved
  AgaUlasilamiyor,       // no route to the network
  SunucuyaUlasilamiyor,  // no route to the host
  Kesildi,               // reset or aborted by the other side
  Kapatildi,             // closed by the other side
  Diger,
};

// The kind of a socket call's system error code (errno; a WSA code on Windows).
AgHatasi AgHatasiTuru(int sistemKodu);
// The kind of a name-resolution failure (getaddrinfo's code).
AgHatasi CozumHatasiTuru(int gaiKodu);
// What happened, in the user's words: "bağlantı reddedildi", ...; Diger (and
// Yok) give "bağlantı hatası" with the system's own text in parentheses.
QString AgHatasiMetni(AgHatasi tur, const QString& sistemMetni = QString());
// The text of a failed connection attempt:
// "Sunucuya bağlanılamadı (127.0.0.1:9090): bağlantı reddedildi".
QString BaglanamadiMetni(const QString& host, quint16 port, AgHatasi tur,
                         const QString& sistemMetni = QString());

class NetSocket {
 public:
  NetSocket() = default;
  explicit NetSocket(std::intptr_t handle) : handle_(handle) {}
  ~NetSocket();
  NetSocket(NetSocket&& o) noexcept;
  NetSocket& operator=(NetSocket&& o) noexcept;
  NetSocket(const NetSocket&) = delete;
  NetSocket& operator=(const NetSocket&) = delete;

  // Connects to host:port, trying each address of the host name; gives up
  // after timeoutMs. vlm::Error on failure, with the text of
  // BaglanamadiMetni for the last address tried.
  static NetSocket connectTo(const QString& host, quint16 port, int timeoutMs);

  bool isValid() const { return handle_ != kInvalid; }
  // The address of the other end ("127.0.0.1", "::1"); empty when unknown.
  QString peerAddress() const;
  // Sends everything; vlm::Error when the peer has gone or it does not take
  // the bytes within timeoutMs.
  void sendAll(const char* data, qsizetype size, int timeoutMs);
  // Reads exactly `size` bytes, waiting at most timeoutMs for each part.
  // vlm::Error on timeout, on a reset and when the peer closes before the
  // end; `atStart` tells whether the close came before the first byte.
  void recvExact(char* data, qsizetype size, int timeoutMs, bool* closedAtStart = nullptr);
  // Stops both directions; a thread blocked in a read returns at once.
  void shutdown();
  void close();

  // Why the last sendAll or recvExact failed (Yok when none has), with the
  // system's text where there is one.
  AgHatasi sonHata() const { return sonHata_; }
  const QString& sonHataMetni() const { return sonHataMetni_; }

  static constexpr std::intptr_t kInvalid = -1;

 private:
  [[noreturn]] void hataVer(AgHatasi tur, const QString& sistemMetni, const QString& metin);

  std::intptr_t handle_ = kInvalid;
  AgHatasi sonHata_ = AgHatasi::Yok;
  QString sonHataMetni_;
};

// A listening socket.
class NetListener {
 public:
  NetListener() = default;
  ~NetListener();
  NetListener(const NetListener&) = delete;
  NetListener& operator=(const NetListener&) = delete;

  // Binds to the address ("127.0.0.1", "0.0.0.0", "::") and port (0: any
  // free one); vlm::Error on failure.
  void listen(const QString& address, quint16 port);
  quint16 port() const { return port_; }
  bool isListening() const { return handle_ != NetSocket::kInvalid; }
  // Waits up to timeoutMs for a connection; an invalid socket when none came.
  // `failed` tells a refused accept (too many open files, out of memory)
  // from a wait that ended without a connection.
  NetSocket accept(int timeoutMs, bool* failed = nullptr);
  void close();

 private:
  std::intptr_t handle_ = NetSocket::kInvalid;
  quint16 port_ = 0;
};

}  // namespace vlm

namespace vlm {

// One frame out: header and payload (given whole or in pieces).
void sendFrame(NetSocket& s, const QByteArray& payload, int timeoutMs);
void sendFrame(NetSocket& s, const std::vector<QByteArray>& pieces, int timeoutMs);
// One frame in. The first byte may take idleTimeoutMs (-1: no limit), the
// rest timeoutMs per part. Returns false when the peer closed the
// connection cleanly before a new frame began; vlm::Error for a bad header,
// a frame over the limit, a timeout or a connection lost within the frame.
bool recvFrame(NetSocket& s, QByteArray& payload, qsizetype maxFrameSize, int idleTimeoutMs,
               int timeoutMs);

}  // namespace vlm
