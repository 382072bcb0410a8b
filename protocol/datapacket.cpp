/*
 * Turns a DataSet into a CBOR data packet and back. Encoding builds the map head (version,
 * columns, rows, and the head of the data array) with the shared writers. It then sizes every
 * column with cellsSize, allocates one buffer of exactly that size and fills it with writeCells,
 * so the two must agree cell for cell. Decoding walks the same layout with a cbor::Cursor,
 * checking each key, the version, the row count and each column's length. It appends the cells
 * column by column and only then sets the row count with finishRows.
 */
#include "datapacket.h"

#include <QtEndian>
#include <cstring>


#include "cbortable.h"
#include "dataset.h"
#include "dataset_p.h"
#include "error.h"

namespace vlm {

namespace {
// Prefix of every decoding error raised in this file.
constexpr const char* kWhat = "data packet";
}

namespace {

// The size of an item's head for an argument (preferred serialisation).
inline qsizetype headSize(quint64 v) {
  // Bytes a head takes. An argument below 24 fits in the first byte; larger ones add 1, 2, 4 or 8
  // bytes. For example, 300 needs a 2-byte argument, so 3 bytes in all.
  return v < 24 ? 1 : v <= 0xff ? 2 : v <= 0xffff ? 3 : v <= 0xffffffffu ? 5 : 9;
}
inline qsizetype integerSize(qint64 v) {
  // A negative v is written as -1 - v under the negative major type, so -25 has argument 24 and
  // takes 2 bytes. -(v + 1) stays in range even for the smallest qint64.
  return headSize(v >= 0 ? quint64(v) : quint64(-(v + 1)));
}

// Writes the same shortest head that headSize counts and advances p past it. The argument follows
// the first byte big-endian, so the caller must have room for up to 9 bytes.
inline void writeHead(char*& p, cbor::Major major, quint64 v) {
  const char m = char(major << 5);
  if (v < 24) {
    *p++ = char(m | char(v));
  } else if (v <= 0xff) {
    *p++ = char(m | 24);
    *p++ = char(v);
  } else if (v <= 0xffff) {
    *p++ = char(m | 25);
    *p++ = char(v >> 8);
    *p++ = char(v);
  } else if (v <= 0xffffffffu) {
    *p++ = char(m | 26);
    for (int i = 3; i >= 0; --i) *p++ = char(v >> (8 * i));
  } else {
    *p++ = char(m | 27);
    for (int i = 7; i >= 0; --i) *p++ = char(v >> (8 * i));
  }
}
inline void writeInteger(char*& p, qint64 v) {
  if (v >= 0)
    writeHead(p, cbor::kUnsigned, quint64(v));
  else
    writeHead(p, cbor::kNegative, quint64(-(v + 1)));
}

// The cells of one column: their size first, then the bytes, each column
// type in a loop of its own.
qsizetype cellsSize(const Field& f, qsizetype rows) {
  // Must count exactly what writeCells writes for the same type, or the assertion in
  // encodeDataPacket fails.
  qsizetype n = 0;
  switch (f.dataType()) {
    case FieldType::Integer:
      for (qsizetype r = 0; r < rows; ++r)
        n += DataSetAccess::isNull(f, r) ? 1 : integerSize(DataSetAccess::int32At(f, r));
      return n;
    case FieldType::LargeInt:
      for (qsizetype r = 0; r < rows; ++r)
        n += DataSetAccess::isNull(f, r) ? 1 : integerSize(DataSetAccess::int64At(f, r));
      return n;
    // Every boolean cell, null included, is a single simple-value byte.
    case FieldType::Boolean: return rows;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Bytes:
      for (qsizetype r = 0; r < rows; ++r) {
        if (DataSetAccess::isNull(f, r)) {
          ++n;
          continue;
        }
        const qsizetype len = DataSetAccess::bytesAt(f, r).size();
        n += headSize(quint64(len)) + len;
      }
      return n;
    default:
      // The remaining types hold doubles: 0xfb plus 8 bytes, or a 1-byte null.
      for (qsizetype r = 0; r < rows; ++r) n += DataSetAccess::isNull(f, r) ? 1 : 9;
      return n;
  }
}

void writeCells(char*& p, const Field& f, qsizetype rows) {
  // The CBOR simple value null; 0xf4 and 0xf5 below are false and true.
  constexpr char kNull = char(0xf6);
  switch (f.dataType()) {
    case FieldType::Integer:
      for (qsizetype r = 0; r < rows; ++r) {
        if (DataSetAccess::isNull(f, r))
          *p++ = kNull;
        else
          writeInteger(p, DataSetAccess::int32At(f, r));
      }
      return;
    case FieldType::LargeInt:
      for (qsizetype r = 0; r < rows; ++r) {
        if (DataSetAccess::isNull(f, r))
          *p++ = kNull;
        else
          writeInteger(p, DataSetAccess::int64At(f, r));
      }
      return;
    case FieldType::Boolean:
      for (qsizetype r = 0; r < rows; ++r)
        *p++ = DataSetAccess::isNull(f, r)       ? kNull
               : DataSetAccess::flagAt(f, r) ? char(0xf5)
                                             : char(0xf4);
      return;
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Bytes: {
      // Bytes columns are written as byte strings; String and Memo as text strings, with their
      // pool bytes copied unchanged.
      const cbor::Major major = f.dataType() == FieldType::Bytes ? cbor::kBytes : cbor::kText;
      for (qsizetype r = 0; r < rows; ++r) {
        if (DataSetAccess::isNull(f, r)) {
          *p++ = kNull;
          continue;
        }
        const QByteArrayView b = DataSetAccess::bytesAt(f, r);
        writeHead(p, major, quint64(b.size()));
        if (!b.isEmpty()) std::memcpy(p, b.data(), size_t(b.size()));
        p += b.size();
      }
      return;
    }
    default:
      for (qsizetype r = 0; r < rows; ++r) {
        if (DataSetAccess::isNull(f, r)) {
          *p++ = kNull;
          continue;
        }
        const double d = DataSetAccess::realAt(f, r);
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        *p++ = char(0xfb);
        // The double's bit pattern in big-endian order, as CBOR's 64-bit float requires.
        qToBigEndian(bits, p);
        p += 8;
      }
      return;
  }
}

}  // namespace

QByteArray encodeDataPacket(const DataSet& ds) {
  // The head (version, columns, row count) as it always was; then the cells
  // written column by column straight into one buffer of the exact size.
  QByteArray head;
  cbor::putHead(head, cbor::kMap, 4);
  cbor::putText(head, "version");
  cbor::putInteger(head, kDataPacketVersion);
  cbor::putText(head, "columns");
  cbor::putColumns(head, ds);
  cbor::putText(head, "rows");
  cbor::putInteger(head, ds.rowCount());
  cbor::putText(head, "data");
  cbor::putHead(head, cbor::kArray, quint64(ds.fieldCount()));

  const qsizetype rows = ds.rowCount();
  // Each column is an array head for the row count followed by its cells. For example, 3 columns
  // of 1000 rows add 3 heads of 3 bytes each.
  qsizetype size = head.size();
  for (int c = 0; c < ds.fieldCount(); ++c)
    size += headSize(quint64(rows)) + cellsSize(*ds.field(c), rows);

  QByteArray out(size, Qt::Uninitialized);
  char* p = out.data();
  std::memcpy(p, head.constData(), size_t(head.size()));
  p += head.size();
  for (int c = 0; c < ds.fieldCount(); ++c) {
    writeHead(p, cbor::kArray, quint64(rows));
    writeCells(p, *ds.field(c), rows);
  }
  // Holds only when cellsSize and writeCells agree for every column.
  Q_ASSERT(p == out.constData() + out.size());
  return out;
}

void decodeDataPacket(const QByteArray& packet, DataSet& ds) {
  using cbor::fail;
  // Decoding always starts from an empty dataset.
  if (ds.fieldCount() != 0 || ds.rowCount() != 0) ds.clear();
  cbor::Cursor cur(packet, 0, kWhat);
  const qsizetype size = packet.size();
  // The first byte's top three bits give the major type, so anything but a map is rejected before
  // the cursor reads it.
  if (packet.isEmpty() || (quint8(packet[0]) >> 5) != cbor::kMap)
    fail(kWhat, QStringLiteral("not a packet"));
  const qint64 members = cur.mapHead();
  // An indefinite map (-1) passes here and must end in a break, which is checked after the data.
  if (members >= 0 && members != 4) fail(kWhat, QStringLiteral("four members expected"));

  cur.expectKey("version");
  const qint64 version = cur.integer();
  if (version != kDataPacketVersion)
    fail(kWhat, QStringLiteral("unsupported version %1").arg(version));

  cur.expectKey("columns");
  // The whole packet's size bounds a column name's length.
  cur.readColumns(ds, size);

  cur.expectKey("rows");
  // Rows must also stay below INT_MAX, as the dataset indexes rows by int. For example, a 100-byte
  // packet with 3 columns rejects 40 rows, since that would be 120 cells.
  const qint64 rows = cur.integer();
  // Every cell takes at least one byte, so a packet cannot hold more cells
  // than bytes; this bounds what is reserved below.
  if (rows < 0 || rows > std::numeric_limits<int>::max() - 1 || rows * ds.fieldCount() > size)
    fail(kWhat, QStringLiteral("bad row count %1").arg(rows));

  cur.expectKey("data");
  // Checked here so that a non-array in this place gets its own message.
  if (cur.atEnd() || (quint8(packet[cur.pos()]) >> 5) != cbor::kArray)
    fail(kWhat, QStringLiteral("column data expected"));

  // The cells, column by column.
  const qint64 columns = cur.arrayHead();
  if (columns >= 0 && columns != ds.fieldCount())
    fail(kWhat,
         QStringLiteral("data for %1 columns, %2 declared").arg(columns).arg(ds.fieldCount()));
  for (int c = 0; c < ds.fieldCount(); ++c) {
    Field& f = *ds.field(c);
    // With an indefinite outer array, a break before the last declared column means that column's
    // data is missing.
    if (columns < 0 && cur.takeBreak())
      fail(kWhat, QStringLiteral("data of column \"%1\" missing").arg(f.fieldName()));
    const qint64 n = cur.arrayHead();
    if (n >= 0 && n != rows)
      fail(kWhat, QStringLiteral("column \"%1\" has %2 rows, the packet %3")
                      .arg(f.fieldName())
                      .arg(n)
                      .arg(rows));
    // The row count was checked against the packet size above, so this reservation is bounded by
    // the input.
    DataSetAccess::reserve(f, qsizetype(rows));
    cur.appendCells(f, rows);
    // An indefinite column array must end exactly after rows cells.
    if (n < 0 && !cur.takeBreak())
      fail(kWhat, QStringLiteral("column \"%1\" has more rows than the packet").arg(f.fieldName()));
  }
  if (columns < 0 && !cur.takeBreak()) fail(kWhat, QStringLiteral("more column data than columns"));
  if (members < 0 && !cur.takeBreak())
    fail(kWhat, QStringLiteral("unexpected member after \"data\""));
  if (!cur.atEnd()) fail(kWhat, QStringLiteral("trailing bytes"));
  // The row count is set only once every column holds rows cells.
  DataSetAccess::finishRows(ds, qsizetype(rows));
}

}  // namespace vlm
