/*
 * Encodes and decodes the protocol's CBOR payloads: the handshake's hello and welcome, requests,
 * replies and error replies. putValue writes each parameter as a two-item array through a
 * PieceWriter. The writer sets byte values of 64 KiB or more apart as pieces of their own, so they
 * are not copied into the message. Decoding walks a QCborStreamReader and stops at the first
 * problem through fail, which never returns. decodeReply first only notes where large byte strings
 * lie in the payload, then slices them out once the reader is gone, with the biggest one taking
 * the payload's own memory.
 */
#include "message.h"

#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <cstring>
#include <limits>

#include "cbortable.h"
#include "error.h"

namespace vlm {

namespace {

constexpr const char* kWhat = "message";

[[noreturn]] void fail(const QString& detail) {
  cbor::fail(kWhat, detail);
}

QByteArray readBytes(QCborStreamReader& r, qsizetype limit) {
  return cbor::readBytes(r, kWhat, limit);
}

QString readString(QCborStreamReader& r, qsizetype limit) {
  return QString::fromUtf8(cbor::readText(r, kWhat, limit));
}

// Opens a map and checks that it is one.
void enterMap(QCborStreamReader& r, const char* what) {
  if (!r.isMap()) fail(QStringLiteral("%1 expected").arg(QLatin1String(what)));
  r.enterContainer();
}

// Leaves a container that must hold nothing more, then checks that the
// payload ends there.
void finish(QCborStreamReader& r, qsizetype size) {
  if (r.hasNext()) fail(QStringLiteral("unexpected member"));
  if (!r.leaveContainer() || r.lastError() != QCborError::NoError)
    fail(QStringLiteral("truncated"));
  // currentOffset is the reader's byte position, so a 30-byte payload whose outer map closes at
  // byte 28 fails here: the payload must be exactly one item.
  if (r.currentOffset() != size) fail(QStringLiteral("trailing bytes"));
}

// The key of the next member of a map.
QByteArray nextKey(QCborStreamReader& r) {
  if (!r.hasNext()) fail(QStringLiteral("member missing"));
  // Callers compare the key against a fixed name, so members must come in the order each caller
  // expects.
  return cbor::readText(r, kWhat, 64);
}

}  // namespace

// ---------------------------------------------------------------------------
// Values

namespace {

// Writes into pieces, keeping large byte values apart.
class PieceWriter {
 public:
  // Byte values of this size or more become pieces. For example, a 70000-byte stream yields the
  // cur written so far, then the stream itself, and writing resumes in a fresh cur.
  static constexpr qsizetype kApart = 64 * 1024;
  QByteArray cur;
  Pieces pieces;

  void bytes(const QByteArray& b) {
    if (b.size() < kApart) {
      cur.append(b);
      return;
    }
    // cur goes first even when empty, so pieces may hold empty arrays. The content's head, already
    // in cur, stays ahead of the content.
    pieces.push_back(std::move(cur));
    cur = QByteArray();
    pieces.push_back(b);  // shared, not copied
  }
  // The last cur is always pushed, so the result has at least one piece. Call it once only, since
  // it leaves the writer moved from.
  Pieces finish() {
    pieces.push_back(std::move(cur));
    return std::move(pieces);
  }
};

// The head and kind name go into cur before any content is handed to bytes, which may flush cur,
// so the wire order matches the order written.
void putValue(PieceWriter& w, const Value& v) {
  QByteArray& out = w.cur;
  cbor::putHead(out, cbor::kArray, 2);
  cbor::putText(out, valueKindName(v.kind()));
  if (v.isNull()) {
    // 0xf6 is the CBOR null item; a null of any kind keeps its kind name.
    out += char(0xf6);
    return;
  }
  switch (v.kind()) {
    case ValueKind::Int32:
    // Both integer kinds go out as a CBOR integer; only the kind name tells them apart.
    case ValueKind::Int64: cbor::putInteger(out, v.toInt64()); return;
    case ValueKind::WideString: cbor::putText(out, v.toText().toUtf8()); return;
    case ValueKind::Double: cbor::putReal(out, v.toDouble()); return;
    case ValueKind::Boolean: out += char(v.toBool() ? 0xf5 : 0xf4); return;
    case ValueKind::Json:
      // The text head counts bytes, and the content passes through bytes so that a large JSON text
      // also becomes a piece.
      cbor::putHead(out, cbor::kText, quint64(v.toBytes().size()));
      w.bytes(v.toBytes());
      return;
    case ValueKind::Packet:
    case ValueKind::Reader:
      // Packet and Reader get tag 24 before their byte string, while Stream gets the byte string
      // alone.
      cbor::putHead(out, cbor::kTag, 24);  // embedded CBOR
      [[fallthrough]];
    case ValueKind::Stream:
      cbor::putHead(w.cur, cbor::kBytes, quint64(v.toBytes().size()));
      w.bytes(v.toBytes());
      return;
  }
}

}  // namespace

void encodeValue(QByteArray& out, const Value& v) {
  PieceWriter w;
  putValue(w, v);
  out += joinPieces(w.finish());
}

namespace {
// A byte value left in the payload, to be cut out after the reading.
struct Deferred {
  size_t index;      // of the parameter
  qsizetype offset;  // of its content in the payload
  qsizetype size;
};

// Reads the definite byte or text string at the reader without copying it:
// its content's place in the payload. False when it is chunked or small
// (then the caller reads it the usual way).
bool locateString(QCborStreamReader& r, const QByteArray& payload, qsizetype& offset,
                  qsizetype& size) {
  // at is the offset of the string's head byte, whose low 5 bits tell how long the head is.
  const qsizetype at = r.currentOffset();
  if (at < 0 || at >= payload.size()) return false;
  const quint8 ai = quint8(payload[at]) & 31;
  // For example, a 100000-byte string has additional info 26 and a 5-byte head, so its content
  // starts at at + 5; values 28 to 31 give 0.
  const int headSize = ai < 24 ? 1 : ai == 24 ? 2 : ai == 25 ? 3 : ai == 26 ? 5 : ai == 27 ? 9 : 0;
  if (headSize == 0) return false;  // indefinite length
  const qsizetype n = r.currentStringChunkSize();
  // Strings under kApart are left to the usual read, and so is a length that would run past the
  // payload's end.
  if (n < PieceWriter::kApart || n > payload.size() - at - headSize) return false;
  offset = at + headSize;
  size = n;
  return r.next();
}

Value decodeValueImpl(QCborStreamReader& r, qsizetype limit, const QByteArray* payload,
                      Deferred* deferred);
}  // namespace

Value decodeValue(QCborStreamReader& r, qsizetype limit) {
  return decodeValueImpl(r, limit, nullptr, nullptr);
}

namespace {
// payload and deferred are given only by decodeReply. With them, a large byte string is located
// instead of read, left as an empty value, and its place is written to deferred.
Value decodeValueImpl(QCborStreamReader& r, qsizetype limit, const QByteArray* payload,
                      Deferred* deferred) {
  // Only a definite array of exactly two items is a value; an indefinite array is refused even if
  // it holds two.
  if (!r.isArray() || !r.isLengthKnown() || r.length() != 2) fail(QStringLiteral("value expected"));
  r.enterContainer();
  const QByteArray kindName = cbor::readText(r, kWhat, 16);
  ValueKind kind;
  if (!valueKindFromName(kindName, kind))
    fail(QStringLiteral("unknown value kind \"%1\"").arg(QString::fromUtf8(kindName)));
  if (!r.hasNext()) fail(QStringLiteral("value missing"));
  Value v;
  // A null is accepted for every kind.
  if (r.isNull()) {
    r.next();
    v = Value::null(kind);
  } else {
    auto wrong = [&] {
      fail(QStringLiteral("bad content for a value of kind %1")
               .arg(QLatin1String(valueKindName(kind))));
    };
    switch (kind) {
      case ValueKind::Int32: {
        if (!r.isInteger()) wrong();
        const qint64 x = cbor::readInteger(r, kWhat);
        // For example, 2147483648 under int32 fails here rather than wrapping.
        if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
          fail(QStringLiteral("int32 value out of range"));
        v = Value::int32(qint32(x));
        break;
      }
      case ValueKind::Int64:
        if (!r.isInteger()) wrong();
        v = Value::int64(cbor::readInteger(r, kWhat));
        break;
      case ValueKind::WideString:
        if (!r.isString()) wrong();
        v = Value::text(readString(r, limit));
        break;
      case ValueKind::Double: {
        double d = 0;
        // Double, single and half-precision floats are all widened to double.
        if (r.isDouble())
          d = r.toDouble();
        else if (r.isFloat())
          d = r.toFloat();
        else if (r.isFloat16())
          d = r.toFloat16();
        else if (r.isInteger()) {
          // A whole number where a real is expected is taken as that real.
          v = Value::real(double(cbor::readInteger(r, kWhat)));
          // readInteger has already moved past the item, so leaving here skips the r.next() below,
          // which would otherwise step over the following item.
          break;
        } else
          wrong();
        // The to...() accessors leave the reader on the item, so it is moved past by hand.
        r.next();
        v = Value::real(d);
        break;
      }
      case ValueKind::Boolean:
        if (!r.isBool()) wrong();
        v = Value::boolean(r.toBool());
        r.next();
        break;
      case ValueKind::Json:
        if (!r.isString()) wrong();
        v = Value::bytes(kind, cbor::readText(r, kWhat, limit));
        break;
      case ValueKind::Packet:
      case ValueKind::Reader:
      case ValueKind::Stream:
        if (kind != ValueKind::Stream) {
          // The tag must be 24 (embedded CBOR); next() moves from the tag onto the byte string it
          // tags.
          if (!r.isTag() || r.toTag() != QCborTag(QCborKnownTags::EncodedCbor)) wrong();
          r.next();
        }
        if (!r.isByteArray()) wrong();
        // The empty value is a placeholder; a nonzero deferred size tells the caller to replace
        // it.
        if (deferred && payload && locateString(r, *payload, deferred->offset, deferred->size)) {
          v = Value::bytes(kind, QByteArray());  // cut out of the payload later
        } else {
          v = Value::bytes(kind, readBytes(r, limit));
        }
        break;
    }
  }
  // The content must be the array's last item.
  if (r.hasNext()) fail(QStringLiteral("value with more than two items"));
  if (!r.leaveContainer()) fail(QStringLiteral("truncated"));
  return v;
}
}  // namespace

// ---------------------------------------------------------------------------
// Handshake

QByteArray encodeHello(const Hello& hello) {
  QByteArray out;
  QCborStreamWriter w(&out);
  // The identity and credentials belong to this version's hello.
  const bool credentials = hello.version == kProtocolVersion;
  // Only a hello of the current version carries the three credential keys; encodeHello(1), for
  // example, writes a two-member map.
  w.startMap(credentials ? 5 : 2);
  w.append(QLatin1StringView("protocol"));
  w.append(QLatin1StringView(kProtocolName));
  w.append(QLatin1StringView("version"));
  w.append(qint64(hello.version));
  if (credentials) {
    w.append(QLatin1StringView("workstation"));
    w.append(hello.workstation);
    w.append(QLatin1StringView("user"));
    w.append(hello.user);
    w.append(QLatin1StringView("password"));
    w.append(hello.password);
  }
  w.endMap();
  return out;
}

QByteArray encodeHello(int version) {
  Hello h;
  h.version = version;
  return encodeHello(h);
}

QByteArray encodeWelcome() {
  QByteArray out;
  QCborStreamWriter w(&out);
  w.startMap(2);
  w.append(QLatin1StringView("protocol"));
  w.append(QLatin1StringView(kProtocolName));
  w.append(QLatin1StringView("version"));
  w.append(qint64(kProtocolVersion));
  w.endMap();
  return out;
}

namespace {
// The longest identity, user name or password a hello may carry (the frame
// itself is limited to 4 KiB by the server).
constexpr qsizetype kMaxHelloText = 1024;

// {"protocol": "VLM-RPC", "version": n, ...}. A welcome has only the first
// two keys; a hello of version 2 the three more of this version. A hello of
// another version is read only for its version (which the server then
// refuses by name), whatever else it carries.
Hello readHandshake(const QByteArray& payload, bool welcome) {
  // Keys are checked in a fixed order, so the same members in another order are refused.
  QCborStreamReader r(payload);
  enterMap(r, "handshake");
  if (nextKey(r) != "protocol") fail(QStringLiteral("\"protocol\" expected"));
  if (cbor::readText(r, kWhat, 64) != kProtocolName) fail(QStringLiteral("not VLM-RPC"));
  if (nextKey(r) != "version") fail(QStringLiteral("\"version\" expected"));
  const qint64 version = cbor::readInteger(r, kWhat);
  // The range check comes before the narrowing to int, so 2^31 is refused, not wrapped.
  if (version < 0 || version > std::numeric_limits<int>::max()) fail(QStringLiteral("bad version"));
  Hello h;
  h.version = int(version);
  // For a hello of another version, the remaining members are stepped over until the map ends or
  // the reader fails; finish still checks that the map closes at the payload's end.
  if (!welcome && version != kProtocolVersion) {
    while (r.hasNext() && r.lastError() == QCborError::NoError) r.next();
  } else if (!welcome) {
    // The three keys must follow in this order, each with text of at most kMaxHelloText bytes; a
    // missing one fails even at the map's end.
    for (auto [key, field] : {std::pair{"workstation", &h.workstation},
                              std::pair{"user", &h.user}, std::pair{"password", &h.password}}) {
      if (!r.hasNext() || nextKey(r) != key)
        fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(key)));
      *field = QString::fromUtf8(cbor::readText(r, kWhat, kMaxHelloText));
    }
  }
  // For a welcome, any member beyond the two makes finish fail.
  finish(r, payload.size());
  return h;
}
}  // namespace

Hello readHello(const QByteArray& payload) {
  return readHandshake(payload, false);
}

int decodeHello(const QByteArray& payload) {
  return readHello(payload).version;
}

void checkWelcome(const QByteArray& payload) {
  // A refusal carries the server's reason.
  Reply refusal;
  // A welcome's first key is "protocol", so decodeReply rejects it and the catch below lets it
  // through to the handshake check.
  try {
    refusal = decodeReply(payload);
  } catch (const Error&) {
    // A valid params reply also passes here as no refusal, but it then fails below as a bad
    // handshake.
    refusal.failed = false;
  }
  if (refusal.failed) throw Error(refusal.error);
  int version = 0;
  try {
    version = readHandshake(payload, true).version;
  } catch (const Error& e) {
    throw Error(QStringLiteral("Bad handshake from the server: %1").arg(e.message()));
  }
  // For example, a welcome announcing version 1 is refused with "protocol version 1, expected 2".
  if (version != kProtocolVersion)
    throw Error(QStringLiteral("Bad handshake from the server: protocol version %1, expected %2")
                    .arg(version)
                    .arg(kProtocolVersion));
}

// ---------------------------------------------------------------------------
// Requests and replies

QByteArray joinPieces(const Pieces& pieces) {
  // A single piece is returned as it is, as an implicitly shared QByteArray.
  if (pieces.size() == 1) return pieces.front();
  qsizetype n = 0;
  for (const QByteArray& p : pieces) n += p.size();
  QByteArray out;
  // Reserving the total once keeps the appends from reallocating; an empty list gives an empty
  // array.
  out.reserve(n);
  for (const QByteArray& p : pieces) out += p;
  return out;
}

Pieces encodeRequestPieces(const Request& request) {
  PieceWriter w;
  cbor::putHead(w.cur, cbor::kMap, 2);
  cbor::putText(w.cur, "command");
  cbor::putText(w.cur, request.command.toUtf8());
  cbor::putText(w.cur, "params");
  cbor::putHead(w.cur, cbor::kArray, quint64(request.params.size()));
  for (const Value& v : request.params) putValue(w, v);
  return w.finish();
}

QByteArray encodeRequest(const Request& request) {
  return joinPieces(encodeRequestPieces(request));
}

Request decodeRequest(const QByteArray& payload) {
  QCborStreamReader r(payload);
  const qsizetype size = payload.size();
  enterMap(r, "request");
  // A missing map or command key is a plain Error, because the frame is not yet taken as a
  // request.
  if (nextKey(r) != "command") fail(QStringLiteral("\"command\" expected"));
  // From here on the frame is a request: what is wrong with it is answered.
  Request req;
  try {
    req.command = readString(r, 256);
  } catch (const Error& e) {
    throw BadRequest(QStringLiteral("Bad operation name: %1").arg(e.message()));
  }
  // Bytes that are not UTF-8 come out as replacement characters, which no
  // operation's name holds.
  if (req.command.contains(QChar::ReplacementCharacter))
    throw BadRequest(QStringLiteral("Bad operation name: not UTF-8"));
  try {
    if (nextKey(r) != "params") fail(QStringLiteral("\"params\" expected"));
    if (!r.isArray()) fail(QStringLiteral("parameter list expected"));
    r.enterContainer();
    while (r.hasNext()) {
      if (req.params.size() >= 256) fail(QStringLiteral("too many parameters"));
      try {
        // The string limit is the number of bytes left in the payload from here.
        req.params.push_back(decodeValue(r, size - r.currentOffset()));
      } catch (const Error& e) {
        // params.size() is the zero-based index of the failing parameter, so a failure in the
        // third one reports "Parameter 2".
        throw BadRequest(QStringLiteral("Parameter %1 of %2: %3")
                             .arg(req.params.size())
                             .arg(req.command, e.message()));
      }
    }
    if (!r.leaveContainer()) fail(QStringLiteral("truncated"));
    finish(r, size);
  } catch (const BadRequest&) {
    // BadRequest derives from Error, so it is rethrown here before the next clause could wrap it
    // again.
    throw;
  } catch (const Error& e) {
    throw BadRequest(QStringLiteral("Bad request to %1: %2").arg(req.command, e.message()));
  }
  return req;
}

Pieces encodeReplyPieces(const Reply& reply) {
  // A failed reply is the error map alone, as one piece; its params are not written.
  if (reply.failed) return {encodeError(reply.error)};
  PieceWriter w;
  cbor::putHead(w.cur, cbor::kMap, 1);
  cbor::putText(w.cur, "params");
  cbor::putHead(w.cur, cbor::kArray, quint64(reply.params.size()));
  for (const auto& [ordinal, value] : reply.params) {
    cbor::putHead(w.cur, cbor::kArray, 2);
    cbor::putInteger(w.cur, ordinal);
    putValue(w, value);
  }
  return w.finish();
}

QByteArray encodeReply(const Reply& reply) {
  return joinPieces(encodeReplyPieces(reply));
}

QByteArray encodeError(const QString& text) {
  QByteArray out;
  cbor::putHead(out, cbor::kMap, 1);
  cbor::putText(out, "error");
  cbor::putText(out, text.toUtf8());
  return out;
}

// payload is taken by value so that the biggest large value can keep its memory.
Reply decodeReply(QByteArray payload) {
  Reply reply;
  std::vector<Deferred> deferred;
  {
    // payload must not change while the reader holds it; the collected offsets are only used after
    // this block.
    QCborStreamReader r(payload);
    const qsizetype size = payload.size();
    enterMap(r, "reply");
    const QByteArray key = nextKey(r);
    if (key == "error") {
      reply.failed = true;
      reply.error = readString(r, size);
    } else if (key == "params") {
      if (!r.isArray()) fail(QStringLiteral("parameter list expected"));
      r.enterContainer();
      while (r.hasNext()) {
        if (reply.params.size() >= 256) fail(QStringLiteral("too many parameters"));
        if (!r.isArray() || !r.isLengthKnown() || r.length() != 2)
          fail(QStringLiteral("[ordinal, value] expected"));
        r.enterContainer();
        const qint64 ordinal = cbor::readInteger(r, kWhat);
        if (ordinal < 0 || ordinal > 255) fail(QStringLiteral("bad ordinal"));
        if (!r.hasNext()) fail(QStringLiteral("value missing"));
        Deferred d{0, 0, 0};
        // The limit is the bytes left; d's size stays 0 unless the value was located rather than
        // read.
        Value v = decodeValueImpl(r, size - r.currentOffset(), &payload, &d);
        // The index is the place v is about to take, because params.size() counts only those
        // already added.
        if (d.size > 0) deferred.push_back({reply.params.size(), d.offset, d.size});
        if (!r.leaveContainer()) fail(QStringLiteral("truncated"));
        reply.params.emplace_back(int(ordinal), std::move(v));
      }
      if (!r.leaveContainer()) fail(QStringLiteral("truncated"));
    } else {
      fail(QStringLiteral("\"params\" or \"error\" expected"));
    }
    finish(r, size);
  }  // the reader lets go of the payload here

  // Large values: all but the biggest are copied out, the biggest takes the
  // payload's memory itself (cutting off the front and the back moves no
  // bytes).
  if (!deferred.empty()) {
    size_t biggest = 0;
    for (size_t i = 1; i < deferred.size(); ++i)
      if (deferred[i].size > deferred[biggest].size) biggest = i;
    for (size_t i = 0; i < deferred.size(); ++i) {
      if (i == biggest) continue;
      auto& [ordinal, v] = reply.params[deferred[i].index];
      // mid copies these out before the cut below shifts every offset.
      v = Value::bytes(v.kind(), payload.mid(deferred[i].offset, deferred[i].size));
    }
    const Deferred& d = deferred[biggest];
    auto& [ordinal, v] = reply.params[d.index];
    const ValueKind kind = v.kind();
    // For example, with offset 10 and size 100000, truncating to 100010 and dropping the first 10
    // bytes leaves exactly the value.
    payload.truncate(d.offset + d.size);
    payload.remove(0, d.offset);
    v = Value::bytes(kind, std::move(payload));
  }
  return reply;
}

}  // namespace vlm
