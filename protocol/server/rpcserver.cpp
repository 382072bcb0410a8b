/*
 * Runs the server side of each call and routes requests to handlers. A Call holds a request's
 * parameters and one output slot per operation slot; handlers read typed inputs and fill slots,
 * and reply() gathers the outputs in slot order. RpcServer's accept thread takes connections,
 * answers those over the cap with a busy frame, and starts a Worker thread per connection. Each
 * worker runs serve: optional TLS, the hello handshake, then a loop of recvFrame, dispatch and
 * sendFrame. Finished workers are joined by reap on each accept pass; close() stops the accept
 * loop, then shuts every worker's socket so blocked reads return, and joins them.
 */
#include "rpcserver.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "datapacket.h"
#include "daycount.h"
#include "error.h"
#include "serverlog.h"
#include "tablereader.h"

namespace vlm {

// ---------------------------------------------------------------------------
// Call

const Peer Call::kNoPeer;

// outs_ and set_ are indexed by slot ordinal; set_ records which slots the handler filled, and
// reply() checks it.
Call::Call(const OperationSpec& op, std::vector<Value> params)
    : op_(op),
      params_(std::move(params)),
      outs_(size_t(op.slotCount())),
      set_(size_t(op.slotCount()), false) {}

const Value& Call::param(int ordinal) const {
  if (ordinal < 0 || ordinal >= int(params_.size()))
    throw Error(QStringLiteral("%1 has no parameter %2").arg(operationName()).arg(ordinal));
  return params_[size_t(ordinal)];
}

const Value& Call::input(int ordinal, ValueKind kind) const {
  const Value& v = param(ordinal);
  // Kinds must match exactly, with no conversion: an Int32 parameter read through int64() raises
  // Error.
  if (v.kind() != kind)
    throw Error(QStringLiteral("Parameter %1 of %2 is of kind %3, not %4")
                    .arg(ordinal)
                    .arg(operationName(), QLatin1String(valueKindName(v.kind())),
                         QLatin1String(valueKindName(kind))));
  return v;
}

qint32 Call::int32(int ordinal) const {
  return input(ordinal, ValueKind::Int32).toInt32();
}
qint64 Call::int64(int ordinal) const {
  return input(ordinal, ValueKind::Int64).toInt64();
}
double Call::real(int ordinal) const {
  return input(ordinal, ValueKind::Double).toDouble();
}
QDateTime Call::dateTime(int ordinal) const {
  // The parameter must be a Double (checked in real()); its value is taken as a day number.
  return fromDayCount(real(ordinal));
}
bool Call::boolean(int ordinal) const {
  return input(ordinal, ValueKind::Boolean).toBool();
}
QString Call::text(int ordinal) const {
  return input(ordinal, ValueKind::WideString).toText();
}

void Call::setSlot(int ordinal, Value v) {
  // The result slot passes this check too, since reply() collects it as an output.
  if (ordinal < 0 || ordinal >= op_.slotCount() || !op_.isOutput(ordinal))
    throw Error(QStringLiteral("%1 has no output %2").arg(operationName()).arg(ordinal));
  if (op_.kindAt(ordinal) != v.kind())
    throw Error(QStringLiteral("Output %1 of %2 is of kind %3, not %4")
                    .arg(ordinal)
                    .arg(operationName(), QLatin1String(valueKindName(op_.kindAt(ordinal))),
                         QLatin1String(valueKindName(v.kind()))));
  // Setting a slot again overwrites it; the last value is sent.
  outs_[size_t(ordinal)] = std::move(v);
  set_[size_t(ordinal)] = true;
}

void Call::setOutput(int ordinal, qint64 v) {
  setSlot(ordinal, Value::int64(v));
}

void Call::setResultValue(Value v) {
  if (!op_.hasResult) throw Error(QStringLiteral("%1 has no result").arg(operationName()));
  setSlot(op_.resultOrdinal(), std::move(v));
}
void Call::setResult(qint32 v) {
  setResultValue(Value::int32(v));
}
void Call::setResult(bool v) {
  setResultValue(Value::boolean(v));
}
void Call::setResult(const QString& v) {
  setResultValue(Value::text(v));
}
void Call::setResult(const TRecord* record) {
  // The type name is compared only when both the record and the operation name one; a null record
  // sends a Json null.
  if (record && op_.recordType && qstrcmp(record->typeName(), op_.recordType) != 0)
    throwWrongRecordType(record->typeName(), op_.recordType);
  setResultValue(record ? Value::bytes(ValueKind::Json, toObjectForm(record))
                        : Value::null(ValueKind::Json));
}
void Call::setPacket(const DataSet& table) {
  setResultValue(Value::bytes(ValueKind::Packet, encodeDataPacket(table)));
}
void Call::setPacket(QByteArray packet) {
  setResultValue(Value::bytes(ValueKind::Packet, std::move(packet)));
}
void Call::setReader(const DataSet& table) {
  setResultValue(Value::bytes(ValueKind::Reader, TableReader::encode(table)));
}
void Call::setStream(QByteArray bytes) {
  const qint64 size = bytes.size();
  setResultValue(Value::bytes(ValueKind::Stream, std::move(bytes)));
  // Scans back from the slot before the result to the nearest Int64 output. With slots 0 Int32
  // input, 1 Int64 output and 2 Stream result, i=1 matches and gets the byte count unless already
  // set. The scan stops at the first match, set or not.
  for (int i = op_.resultOrdinal() - 1; i >= 0; --i)
    if (op_.isOutput(i) && op_.kindAt(i) == ValueKind::Int64) {
      if (!set_[size_t(i)]) setOutput(i, size);
      break;
    }
}

// Input slots are skipped; any unset output or result raises Error, which dispatch sends back as
// the call's error text.
Reply Call::reply() const {
  Reply r;
  for (int i = 0; i < op_.slotCount(); ++i) {
    if (!op_.isOutput(i)) continue;
    if (!set_[size_t(i)])
      throw Error(i == op_.resultOrdinal()
                      ? QStringLiteral("%1 set no result").arg(operationName())
                      : QStringLiteral("%1 set no output %2").arg(operationName()).arg(i));
    r.params.emplace_back(i, outs_[size_t(i)]);
  }
  return r;
}

// ---------------------------------------------------------------------------
// RpcServer

struct RpcServer::Worker {
  NetSocket socket;
  std::thread thread;
  // Written by the worker thread and read by reap and connectionCount on others, hence atomic.
  std::atomic<bool> done{false};
  int id = 0;
};

RpcServer::RpcServer() = default;

RpcServer::~RpcServer() {
  close();
}

void RpcServer::registerOperation(const QString& name, Handler handler) {
  const OperationSpec* imza = findOperation(name);
  if (!imza) throw Error(QStringLiteral("No operation named %1").arg(name));
  registerOperation(*imza, std::move(handler));
}

void RpcServer::registerOperation(const OperationSpec& imza, Handler handler) {
  // Worker threads read ops_ without a lock, so it must not change once serving starts.
  if (running_) throw Error(QStringLiteral("Register operations before listening"));
  // The key is the command text dispatch looks up; registering the same name again replaces the
  // handler.
  ops_[QLatin1String(kServerClass) + QLatin1Char('.') + QLatin1String(imza.name)] =
      Entry{&imza, std::move(handler)};
}

void RpcServer::listen(const QString& address, quint16 port) {
  // A second listen first stops the previous accept loop and its connections.
  close();
  listener_.listen(address, port);
  // Connection ids restart at 1.
  accepted_ = 0;
  running_ = true;
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

void RpcServer::close() {
  // The exchange lets only the first caller proceed; clearing running_ also ends acceptLoop within
  // its 100 ms accept wait and each serve loop at its next check.
  if (!running_.exchange(false)) return;
  // The accept thread is joined before reap(true) so no worker can be added after the list is
  // taken.
  if (acceptThread_.joinable()) acceptThread_.join();
  listener_.close();
  reap(true);
}

int RpcServer::connectionCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  // Finished workers still awaiting reap are not counted.
  for (const auto& w : workers_)
    if (!w->done) ++n;
  return n;
}

void RpcServer::reap(bool all) {
  std::vector<std::shared_ptr<Worker>> ending;
  {
    std::lock_guard lock(mutex_);
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (all || (*it)->done) {
        // Only when ending all: an unfinished worker may be blocked in recvFrame.
        if (all) (*it)->socket.shutdown();  // a blocked read returns at once
        ending.push_back(*it);
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& w : ending)
    if (w->thread.joinable()) w->thread.join();
}

void RpcServer::acceptLoop() {
  // A refused accept (no descriptors left) leaves the listener readable:
  // wait before the next try, longer each time, so the loop never spins.
  int bekleme = 0;
  while (running_) {
    bool failed = false;
    // The 100 ms wait bounds how long close() waits for this thread to notice running_.
    NetSocket s = listener_.accept(100, &failed);
    // Runs on every pass, idle ones included, so finished threads are joined within about 100 ms.
    reap(false);
    if (failed) {
      // Waits 10, 20, 40 … 640, then 1000 ms and stays at 1000; a successful accept resets it.
      bekleme = std::min(1000, bekleme ? bekleme * 2 : 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(bekleme));
      continue;
    }
    if (!s.isValid()) continue;
    bekleme = 0;
    if (connectionCount() >= maxConnections_) {
      // Over the cap: told so at once, without a thread of its own.
      if (log_) log_->warning(QStringLiteral("connection from %1 refused: too many connections")
                                  .arg(s.peerAddress()));
      try {
        // A short timeout and a swallowed failure keep a slow or vanished client from stalling the
        // accept loop.
        sendFrame(s, encodeError(QString::fromUtf8(kMesgulMetni)), 200);
      } catch (const std::exception&) {
      }
      s.shutdown();
      continue;
    }
    auto w = std::make_shared<Worker>();
    w->socket = std::move(s);
    w->id = ++accepted_;
    // Checking running_ under the lock keeps a worker from starting once close() has begun; the
    // socket then closes with s.
    std::lock_guard lock(mutex_);
    if (!running_) break;
    workers_.push_back(w);
    // The thread holds its own shared_ptr, so the Worker outlives its removal from workers_.
    w->thread = std::thread([this, w] { serve(w); });
  }
}

bool RpcServer::handshake(NetSocket& s, Peer& peer) {
  QByteArray payload;
  // The hello may take at most 4096 bytes and timeout_ for each wait; a peer that closes before
  // sending gets no reply.
  if (!recvFrame(s, payload, 4096, timeout_, timeout_)) return false;
  Hello hello;
  try {
    hello = readHello(payload);
  } catch (const Error& e) {
    // A hello that cannot be read is answered with an error frame, then the connection ends.
    sendFrame(s, encodeError(QStringLiteral("Bad handshake: %1").arg(e.message())), timeout_);
    return false;
  }
  if (hello.version != kProtocolVersion) {
    sendFrame(s,
              encodeError(QStringLiteral("Unsupported protocol version %1; this server speaks %2")
                              .arg(hello.version)
                              .arg(kProtocolVersion)),
              timeout_);
    return false;
  }
  peer.workstation = hello.workstation;
  peer.user = hello.user;
  // Runs after the version check and before the welcome; its result becomes the session of every
  // call on this connection.
  if (authenticator_) peer.session = authenticator_(hello, peer.address);
  sendFrame(s, encodeWelcome(), timeout_);
  return true;
}

void RpcServer::serve(const std::shared_ptr<Worker>& w) {
  NetSocket& s = w->socket;
  Peer peer;
  peer.address = s.peerAddress();
  ConnectionLog clog(log_, w->id, peer.address);
  try {
    // A failed TLS accept and a refused hello both end here with the same reason.
    if ((!tls_ || s.tlsKabul(*tls_, timeout_)) && handshake(s, peer)) {
      clog.setUser(peer.user);  // as the hello named it; its password is never kept
      QByteArray payload;
      while (running_ && recvFrame(s, payload, maxFrame_, idleTimeout_, timeout_)) {
        const Pieces reply = dispatch(payload, w->id, peer);
        // An empty reply means dispatch found the payload was not a request.
        if (reply.empty()) break;  // not a request: end the connection
        sendFrame(s, reply, timeout_);
      }
    } else {
      clog.setReason(QStringLiteral("handshake refused"));
    }
  } catch (const std::exception& e) {
    // A bad frame, a timeout or a lost connection: this connection ends.
    clog.setReason(QString::fromUtf8(e.what()));
  }
  // done is set last, so a worker counted as finished has already stopped using its socket.
  s.shutdown();
  w->done = true;
}

namespace {
Pieces fail(const QString& text) {
  return {encodeError(text)};
}
}  // namespace

Pieces RpcServer::dispatch(const QByteArray& payload, int connectionId, const Peer& peer) {
  Request req;
  try {
    req = decodeRequest(payload);
  } catch (const BadRequest& e) {
    // BadRequest means the request was malformed but the frame whole, so an error reply keeps the
    // connection; any other Error returns nothing and the connection ends.
    return fail(e.message());  // the frame was whole: the connection goes on
  } catch (const Error&) {
    return {};
  }
  CallLog clog(log_, connectionId, req.command, payload.size());
  const auto refuse = [&clog](const QString& text) {
    clog.refused(text);
    return fail(text);
  };
  const auto it = ops_.find(req.command);
  if (it == ops_.end())
    return refuse(QStringLiteral("Server method %1 not found").arg(req.command));
  const OperationSpec& imza = *it->second.imza;

  // The parameters must be the operation's, kind by kind; outputs come null.
  if (int(req.params.size()) != int(imza.params.size()))
    return refuse(QStringLiteral("%1 takes %2 parameters, %3 given")
                    .arg(req.command)
                    .arg(imza.params.size())
                    .arg(req.params.size()));
  for (size_t i = 0; i < imza.params.size(); ++i) {
    const ParamSpec& p = imza.params[i];
    const Value& v = req.params[i];
    if (v.kind() != p.kind)
      return refuse(
          QStringLiteral("Parameter %1 (%2) of %3 must be of kind %4")
              .arg(i)
              .arg(QLatin1String(p.name), req.command, QLatin1String(valueKindName(p.kind))));
    // Json records and output parameters may arrive null; every other parameter must carry a
    // value.
    const bool nullable = p.kind == ValueKind::Json || p.output;
    if (v.isNull() && !nullable)
      return refuse(QStringLiteral("Parameter %1 (%2) of %3 is missing")
                      .arg(i)
                      .arg(QLatin1String(p.name), req.command));
  }

  // The parameters move into the Call; req.params is not used again.
  Call call(imza, std::move(req.params));
  clog.setCall(call);
  call.connectionId_ = connectionId;
  // Points into serve's frame, valid only while this call runs.
  call.peer_ = &peer;
  try {
    // The gate's place is held through the handler and the reply encoding, and released on any
    // exit, thrown ones included.
    std::optional<FifoGate::Pass> turn;
    if (gate_) turn.emplace(*gate_);
    if (wrapper_)
      wrapper_(call, it->second.handler);
    else
      it->second.handler(call);
    // Unset outputs make reply() throw, caught below and sent as an error.
    return encodeReplyPieces(call.reply());
  } catch (const Error& e) {
    clog.failed(e.message());
    return fail(e.message());
  } catch (const std::exception& e) {
    clog.failed(QString::fromUtf8(e.what()));
    return fail(QString::fromUtf8(e.what()));
  } catch (...) {
    clog.failed(QStringLiteral("Server error in %1").arg(req.command));
    return fail(QStringLiteral("Server error in %1").arg(req.command));
  }
}

}  // namespace vlm
