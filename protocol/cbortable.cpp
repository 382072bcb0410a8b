/*
 * Writes and reads a DataSet as CBOR. On the writing side, putHead emits the shortest head for
 * each value. Columns are written as an array of {name, type} maps, and each cell by its field
 * type, with null as 0xf6. On the reading side, readText, readBytes and readInteger work over a
 * QCborStreamReader. Cursor walks raw bytes from p_ to end_, checks each length against the bytes
 * left before reading, and appends cells straight into a field's storage through DataSetAccess.
 * Errors anywhere throw Error through fail.
 */
#include "cbortable.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

#include "dataset_p.h"
#include "error.h"

namespace vlm::cbor {

// The message has the form "Bad <what>: <detail>".
void fail(const char* what, const QString& detail) {
  throw Error(QStringLiteral("Bad %1: %2").arg(QLatin1String(what), detail));
}

namespace {

// Appends the current text or byte string to `out`, at most `limit` bytes.
void readChunks(QCborStreamReader& r, QByteArray& out, qsizetype limit, const char* what) {
  // The limit counts only the bytes this call adds, not what out already held.
  const qsizetype start = out.size();
  for (;;) {
    const qsizetype n = r.currentStringChunkSize();
    // Writing the check as limit minus used avoids overflowing the sum. A negative chunk size is
    // rejected too.
    if (n < 0 || n > limit - (out.size() - start)) fail(what, QStringLiteral("string too long"));
    const qsizetype old = out.size();
    out.resize(old + n);
    const auto res = r.readStringChunk(out.data() + old, n);
    if (res.status == QCborStreamReader::Error) {
      out.resize(old);
      fail(what, QStringLiteral("truncated string"));
    }
    // The buffer was grown by n; only the bytes actually read are kept.
    out.resize(old + (res.status == QCborStreamReader::Ok ? res.data : 0));
    if (res.status == QCborStreamReader::EndOfString) return;
  }
}

}  // namespace

QByteArray readText(QCborStreamReader& r, const char* what, qsizetype limit) {
  if (!r.isString()) fail(what, QStringLiteral("text expected"));
  QByteArray out;
  readChunks(r, out, limit, what);
  return out;
}

QByteArray readBytes(QCborStreamReader& r, const char* what, qsizetype limit) {
  if (!r.isByteArray()) fail(what, QStringLiteral("bytes expected"));
  QByteArray out;
  readChunks(r, out, limit, what);
  return out;
}

qint64 readInteger(QCborStreamReader& r, const char* what) {
  if (!r.isInteger()) fail(what, QStringLiteral("whole number expected"));
  if (r.isUnsignedInteger() && r.toUnsignedInteger() > quint64(std::numeric_limits<qint64>::max()))
    fail(what, QStringLiteral("number out of range"));
  // toNegativeInteger holds the absolute value, so this allows values down to -2^63: its absolute
  // value minus 1 equals the qint64 maximum.
  if (r.isNegativeInteger() &&
      quint64(r.toNegativeInteger()) - 1 > quint64(std::numeric_limits<qint64>::max()))
    fail(what, QStringLiteral("number out of range"));
  const qint64 v = r.toInteger();
  r.next();
  return v;
}

// ---------------------------------------------------------------------------
// Writing

void putHead(QByteArray& out, Major major, quint64 v) {
  // The major type goes in the top three bits and the argument, or its length code, in the low
  // five.
  const char m = char(major << 5);
  // Shortest form: 10 fits in the head byte, while 500 needs code 25 and two big-endian bytes,
  // 0x01 0xf4.
  if (v < 24) {
    out += char(m | char(v));
  } else if (v <= 0xff) {
    out += char(m | 24);
    out += char(v);
  } else if (v <= 0xffff) {
    const char b[3] = {char(m | 25), char(v >> 8), char(v)};
    out.append(b, 3);
  } else if (v <= 0xffffffffu) {
    const char b[5] = {char(m | 26), char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 5);
  } else {
    char b[9];
    b[0] = char(m | 27);
    for (int i = 0; i < 8; ++i) b[1 + i] = char(v >> (56 - 8 * i));
    out.append(b, 9);
  }
}

void putInteger(QByteArray& out, qint64 v) {
  if (v >= 0)
    putHead(out, kUnsigned, quint64(v));
  else
    putHead(out, kNegative, quint64(-(v + 1)));
}

void putText(QByteArray& out, QByteArrayView utf8) {
  putHead(out, kText, quint64(utf8.size()));
  out.append(utf8.data(), utf8.size());
}

void putReal(QByteArray& out, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  char b[9];
  b[0] = char(0xfb);
  // 0xfb heads a double, followed by its eight IEEE bytes in big-endian order.
  for (int i = 0; i < 8; ++i) b[1 + i] = char(bits >> (56 - 8 * i));
  out.append(b, 9);
}

void putColumns(QByteArray& out, const DataSet& ds) {
  putHead(out, kArray, quint64(ds.fieldCount()));
  for (int i = 0; i < ds.fieldCount(); ++i) {
    const Field* f = ds.field(i);
    // Name comes before type, the order readColumns requires.
    putHead(out, kMap, 2);
    putText(out, "name");
    putText(out, f->fieldName().toUtf8());
    putText(out, "type");
    putText(out, fieldTypeName(f->dataType()).toLatin1());
  }
}

void putCell(QByteArray& out, const Field& f, qsizetype row) {
  if (DataSetAccess::isNull(f, row)) {
    // 0xf6 is null; 0xf5 and 0xf4 are true and false.
    out += char(0xf6);
    return;
  }
  switch (f.dataType()) {
    case FieldType::Integer: putInteger(out, DataSetAccess::int32At(f, row)); return;
    case FieldType::LargeInt: putInteger(out, DataSetAccess::int64At(f, row)); return;
    case FieldType::Boolean: out += char(DataSetAccess::flagAt(f, row) ? 0xf5 : 0xf4); return;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Bytes: {
      const QByteArrayView b = DataSetAccess::bytesAt(f, row);
      // Bytes columns are written as byte strings; String and Memo are written as text.
      putHead(out, f.dataType() == FieldType::Bytes ? kBytes : kText, quint64(b.size()));
      out.append(b.data(), b.size());
      return;
    }
    // Every other type goes out as a double, which appendCell's default branch reads back.
    default: putReal(out, DataSetAccess::realAt(f, row)); return;
  }
}

// ---------------------------------------------------------------------------
// Reading cells

namespace {
// A half-precision float (RFC 8949, appendix D).
double halfToDouble(quint16 half) {
  // Five exponent bits and ten mantissa bits. For 0x3c00 the exponent is 15 and the mantissa 0, so
  // (0+1024)·2^-10 = 1.0.
  const int exp = (half >> 10) & 0x1f;
  const int mant = half & 0x3ff;
  double v;
  if (exp == 0)
    v = std::ldexp(mant, -24);
  else if (exp != 31)
    v = std::ldexp(mant + 1024, exp - 25);
  else
    v = mant == 0 ? std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::quiet_NaN();
  return (half & 0x8000) ? -v : v;
}
}  // namespace

void Cursor::bad(const char* detail) const {
  // The message includes the cursor's byte offset, from pos().
  fail(what_, QStringLiteral("%1 at byte %2").arg(QLatin1String(detail)).arg(pos()));
}

quint64 Cursor::argument(quint8 ai) {
  // Below 24 the argument is the value itself. Codes 24 to 27 are followed by 1, 2, 4 or 8
  // big-endian bytes; other codes fail here, so callers handle 31 before calling.
  if (ai < 24) return ai;
  int n = 0;
  switch (ai) {
    case 24: n = 1; break;
    case 25: n = 2; break;
    case 26: n = 4; break;
    case 27: n = 8; break;
    default: bad("malformed item");
  }
  // The length is checked before any byte is read.
  if (end_ - p_ < n) bad("truncated");
  quint64 v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p_[i];
  p_ += n;
  return v;
}

qint64 Cursor::arrayHead() {
  if (p_ == end_) bad("truncated");
  const quint8 b = *p_++;
  if ((b >> 5) != kArray) bad("array expected");
  // Code 31 means indefinite length; -1 tells the caller to read items until a break.
  if ((b & 31) == 31) return -1;
  const quint64 n = argument(b & 31);
  // Every item takes a byte at least.
  if (n > quint64(end_ - p_)) bad("array longer than the data");
  return qint64(n);
}

qint64 Cursor::mapHead() {
  if (p_ == end_) bad("truncated");
  const quint8 b = *p_++;
  if ((b >> 5) != kMap) bad("map expected");
  if ((b & 31) == 31) return -1;
  const quint64 n = argument(b & 31);
  // Every pair takes two bytes at least.
  if (n > quint64(end_ - p_) / 2) bad("map longer than the data");
  return qint64(n);
}

QByteArray Cursor::text(qsizetype limit) {
  if (p_ == end_) bad("truncated");
  const quint8 b = *p_++;
  if ((b >> 5) != kText) bad("text expected");
  QByteArray t;
  appendString(t, kText, b & 31);
  // The limit is checked only after the whole text has been read.
  if (t.size() > limit) bad("text too long");
  return t;
}

qint64 Cursor::integer() {
  if (p_ == end_) bad("truncated");
  const quint8 b = *p_++;
  const quint8 major = b >> 5;
  if (major != kUnsigned && major != kNegative) bad("whole number expected");
  const quint64 v = argument(b & 31);
  if (v > quint64(std::numeric_limits<qint64>::max())) bad("number out of range");
  // -1-v gives -1 for 0, and -2^63 for the qint64 maximum.
  return major == kUnsigned ? qint64(v) : -1 - qint64(v);
}

void Cursor::expectKey(const char* key) {
  // Keys are compared as raw bytes, exactly.
  const QByteArray got = text(64);
  if (got != key)
    fail(what_, QStringLiteral("\"%1\" expected, got \"%2\"")
                    .arg(QLatin1String(key), QString::fromUtf8(got)));
}

void Cursor::readColumns(DataSet& ds, qsizetype limit) {
  const qint64 n = arrayHead();
  // A negative n loops until a break byte.
  for (qint64 i = 0; n < 0 || i < n; ++i) {
    if (n < 0 && takeBreak()) break;
    if (ds.fieldCount() >= 4096) fail(what_, QStringLiteral("too many columns"));
    const qint64 pairs = mapHead();
    // A definite map needs exactly two pairs; an indefinite one must end with a break right after
    // the type.
    if (pairs >= 0 && pairs != 2) fail(what_, QStringLiteral("column expected"));
    expectKey("name");
    // Names are at most the smaller of limit and 1024 bytes.
    const QString name = QString::fromUtf8(text(qMin<qsizetype>(limit, 1024)));
    expectKey("type");
    const QByteArray typeName = text(64);
    if (pairs < 0 && !takeBreak())
      fail(what_, QStringLiteral("unexpected member in column \"%1\"").arg(name));
    FieldType type;
    if (!fieldTypeFromName(QString::fromLatin1(typeName), type))
      fail(what_, QStringLiteral("unknown column type \"%1\"").arg(QString::fromUtf8(typeName)));
    if (name.isEmpty()) fail(what_, QStringLiteral("column without a name"));
    if (ds.fieldIndex(name) >= 0)
      fail(what_, QStringLiteral("duplicate column \"%1\"").arg(name));
    ds.addField(name, type);
  }
}

bool Cursor::takeBreak() {
  // 0xff is the break that ends an indefinite-length item.
  if (p_ != end_ && *p_ == 0xff) {
    ++p_;
    return true;
  }
  return false;
}

template <class Buffer>
void Cursor::appendString(Buffer& pool, quint8 major, quint8 ai) {
  // With a definite length, the bytes are copied straight into the buffer.
  if (ai != 31) {
    const quint64 n = argument(ai);
    if (n > quint64(end_ - p_)) bad("string longer than the data");
    pool.append(reinterpret_cast<const char*>(p_), qsizetype(n));
    p_ += n;
    return;
  }
  // Indefinite length: definite chunks of the same major type up to a break.
  for (;;) {
    if (p_ == end_) bad("truncated");
    const quint8 b = *p_++;
    if (b == 0xff) return;
    // Chunks must have the string's major type and a definite length; nested indefinite chunks are
    // rejected.
    if ((b >> 5) != major || (b & 31) == 31) bad("bad string chunk");
    const quint64 n = argument(b & 31);
    if (n > quint64(end_ - p_)) bad("string longer than the data");
    pool.append(reinterpret_cast<const char*>(p_), qsizetype(n));
    p_ += n;
  }
}

void Cursor::appendCell(Field& f) {
  if (p_ == end_) bad("truncated");
  const quint8 b = *p_++;
  const quint8 major = b >> 5, ai = b & 31;
  if (b == 0xf6) {  // null
    // A variable-length cell is closed empty and marked null; fixed-size fields record a null.
    if (isVariableLength(f.dataType()))
      DataSetAccess::closeBytesCell(f, true);
    else
      DataSetAccess::appendNull(f);
    return;
  }
  auto wrongType = [&]() {
    // Stepping back makes pos() name the head byte of the offending value.
    --p_;
    fail(what_, QStringLiteral("value of the wrong type in column \"%1\" at byte %2")
                    .arg(f.fieldName())
                    .arg(pos()));
  };
  auto integer = [&]() -> qint64 {
    const quint64 v = argument(ai);
    if (v > quint64(std::numeric_limits<qint64>::max())) bad("number out of range");
    return major == kUnsigned ? qint64(v) : -1 - qint64(v);
  };
  switch (f.dataType()) {
    case FieldType::Integer: {
      // Only major types 0 and 1, the whole numbers, are accepted.
      if (major > kNegative) wrongType();
      const qint64 v = integer();
      // Integer columns are 32-bit, so larger values fail here.
      if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        bad("value out of range");
      DataSetAccess::appendInt32(f, qint32(v));
      return;
    }
    case FieldType::LargeInt:
      if (major > kNegative) wrongType();
      DataSetAccess::appendInt64(f, integer());
      return;
    case FieldType::Boolean:
      if (b != 0xf4 && b != 0xf5) wrongType();
      DataSetAccess::appendFlag(f, b == 0xf5);
      return;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Bytes:
      if (major != (f.dataType() == FieldType::Bytes ? kBytes : kText)) wrongType();
      appendString(DataSetAccess::pool(f), major, ai);
      // The cell is closed only after all of its bytes, including every chunk, are in the buffer.
      DataSetAccess::closeBytesCell(f, false);
      return;
    default: {
      double d = 0;
      // Real columns also accept whole numbers, converted to double.
      if (major <= kNegative) {
        d = double(integer());
      } else if (b == 0xfb) {
        // argument(27) reads the eight following bytes big-endian; they are taken as the double's
        // bits.
        const quint64 bits = argument(27);
        std::memcpy(&d, &bits, sizeof d);
      } else if (b == 0xfa) {
        const quint32 bits = quint32(argument(26));
        float x;
        std::memcpy(&x, &bits, sizeof x);
        d = x;
      } else if (b == 0xf9) {
        d = halfToDouble(quint16(argument(25)));
      } else {
        wrongType();
      }
      DataSetAccess::appendReal(f, d);
      return;
    }
  }
}

void Cursor::appendCells(Field& f, qint64 count) {
  switch (f.dataType()) {
    case FieldType::Integer:
      for (qint64 i = 0; i < count; ++i) {
        // Small non-negative numbers are one byte.
        if (p_ != end_ && *p_ < 24) {
          DataSetAccess::appendInt32(f, *p_++);
          continue;
        }
        appendCell(f);
      }
      return;
    case FieldType::String:
    case FieldType::Memo: {
      std::string& pool = DataSetAccess::pool(f);
      for (qint64 i = 0; i < count; ++i) {
        // Definite texts shorter than 256 bytes: a head of one or two bytes.
        if (p_ != end_ && (*p_ >> 5) == kText && (*p_ & 31) <= 24) {
          qsizetype n = *p_ & 31, head = 1;
          if (n == 24) {
            if (end_ - p_ < 2) bad("truncated");
            n = p_[1];
            head = 2;
          }
          // The check uses the bytes left after the head, so a claimed length can't run past the
          // data.
          if (n > end_ - p_ - head) bad("string longer than the data");
          pool.append(reinterpret_cast<const char*>(p_ + head), n);
          p_ += head + n;
          DataSetAccess::closeBytesCell(f, false);
          continue;
        }
        appendCell(f);
      }
      return;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
    case FieldType::Date:
    case FieldType::DateTime:
      for (qint64 i = 0; i < count; ++i) {
        // Only a double with all nine bytes present takes this path; qFromBigEndian reads the
        // unaligned bytes.
        if (end_ - p_ >= 9 && *p_ == 0xfb) {
          const quint64 bits = qFromBigEndian<quint64>(p_ + 1);
          double d;
          std::memcpy(&d, &bits, sizeof d);
          DataSetAccess::appendReal(f, d);
          p_ += 9;
          continue;
        }
        appendCell(f);
      }
      return;
    default:
      // Other types go through appendCell one cell at a time.
      for (qint64 i = 0; i < count; ++i) appendCell(f);
      return;
  }
}

}  // namespace vlm::cbor
