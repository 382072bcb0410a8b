/*
 * Holds the named parameters of one server connection and drives its single socket. open checks
 * the parameters, connects, sets up TLS and sends a hello frame with the credentials. It keeps the
 * socket only when the reply passes checkWelcome. execute sends one request frame and reads one
 * reply frame. clone copies the parameters and timeouts but not the socket, so a clone starts
 * closed. When any credential changes, setCredentials closes the socket, so the next open shakes
 * hands with the new ones.
 */
#include "connection.h"

#include "error.h"
#include "tlsayari.h"

namespace vlm {

// These defaults pass open's checks as they stand: tcp/ip, no filters ("{}"), port 9090 on
// localhost.
Connection::Connection() {
  params_[kDriverName] = QStringLiteral("DataSnap");
  params_[kCommunicationProtocol] = QStringLiteral("tcp/ip");
  params_[kPort] = QStringLiteral("9090");
  params_[kHostName] = QStringLiteral("localhost");
  params_[kDatasnapContext] = QStringLiteral("datasnap/");
  params_[kFilters] = QStringLiteral("{}");
  params_[kDSProxyPort] = QStringLiteral("8090");
}

Connection::~Connection() = default;

std::unique_ptr<Connection> Connection::clone() const {
  auto c = std::make_unique<Connection>();
  c->params_ = params_;
  c->readTimeout_ = readTimeout_;
  c->connectTimeout_ = connectTimeout_;
  c->maxFrame_ = maxFrame_;
  return c;
}

void Connection::setCredentials(const QString& workstation, const QString& user,
                                const QString& password) {
  // Unchanged credentials keep an open socket, so a repeated call costs no new handshake.
  if (param(kWorkstation) == workstation && param(kDSAuthenticationUser) == user &&
      param(kDSAuthenticationPassword) == password)
    return;
  close();
  setParam(kWorkstation, workstation);
  setParam(kDSAuthenticationUser, user);
  setParam(kDSAuthenticationPassword, password);
}

void Connection::open() {
  if (isOpen()) return;
  // Every failure here is what the user reads in BaglantiAc's boxes: in
  // Turkish, naming the server and what went wrong.
  const QString protocol = param(kCommunicationProtocol);
  if (protocol.compare(QLatin1String("tcp/ip"), Qt::CaseInsensitive) != 0)
    throw Error(QStringLiteral("Sunucuya bağlanılamadı: \"%1\" iletişim protokolü desteklenmiyor")
                    .arg(protocol));
  const QString filters = param(kFilters).trimmed();
  if (!filters.isEmpty() && filters != QLatin1String("{}"))
    throw Error(QStringLiteral("Sunucuya bağlanılamadı: aktarım filtreleri desteklenmiyor"));
  bool ok = false;
  // Blanks around the number are allowed. "0", "70000" or "abc" fail the check below.
  const uint port = param(kPort).trimmed().toUInt(&ok);
  if (!ok || port == 0 || port > 65535)
    throw Error(QStringLiteral("Sunucuya bağlanılamadı: geçersiz port numarası \"%1\"")
                    .arg(param(kPort)));
  const QString host = hostName().trimmed();
  if (host.isEmpty()) throw Error(QStringLiteral("Sunucuya bağlanılamadı: sunucu adı verilmemiş"));

  NetSocket s = NetSocket::connectTo(host, quint16(port), connectTimeout_);
  TlsKur(*this, s, host, quint16(port), readTimeout_);
  // The handshake: a server that takes the connection and then drops it or
  // never answers is a failed attempt as well.
  QByteArray payload;
  bool geldi = false;
  try {
    Hello hello;
    hello.workstation = param(kWorkstation);
    hello.user = param(kDSAuthenticationUser);
    hello.password = param(kDSAuthenticationPassword);
    sendFrame(s, encodeHello(hello), readTimeout_);
    // The welcome is limited to 65536 bytes. Replies in execute use maxFrame_ instead.
    geldi = recvFrame(s, payload, 65536, readTimeout_, readTimeout_);
  } catch (const Error& e) {
    // When the socket recorded no network error, the frame layer's own message is kept and filed
    // as Diger.
    throw Error(BaglanamadiMetni(host, quint16(port),
                                 s.sonHata() == AgHatasi::Yok ? AgHatasi::Diger : s.sonHata(),
                                 s.sonHata() == AgHatasi::Yok ? e.message() : s.sonHataMetni()));
  }
  if (!geldi) throw Error(BaglanamadiMetni(host, quint16(port), AgHatasi::Kapatildi));
  checkWelcome(payload);
  // The socket is stored only after the welcome passes, so a failed open leaves socket_ as it was.
  socket_ = std::move(s);
}

void Connection::close() {
  socket_.close();
}

Reply Connection::execute(const Request& request) {
  // Nothing reopens here. After a failed call, isOpen stays false until open() runs again.
  if (!isOpen()) throw Error(QStringLiteral("Connection is closed"));
  try {
    sendFrame(socket_, encodeRequestPieces(request), readTimeout_);
    QByteArray payload;
    if (!recvFrame(socket_, payload, maxFrame_, readTimeout_, readTimeout_))
      throw Error(QStringLiteral("Connection closed by the server"));
    return decodeReply(std::move(payload));
  } catch (...) {
    // Whatever is left on the wire belongs to no call any more.
    close();
    throw;
  }
}

}  // namespace vlm
