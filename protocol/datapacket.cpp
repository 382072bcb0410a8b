#include "datapacket.h"


#include "cbortable.h"
#include "dataset.h"
#include "dataset_p.h"
#include "error.h"

namespace vlm {

namespace {
constexpr const char* kWhat = "data packet";
}

QByteArray encodeDataPacket(const DataSet& ds) {
  QByteArray out;
  // Roughly what the cells take, to spare most of the growing.
  out.reserve(64 + qsizetype(ds.fieldCount()) * 32 + qsizetype(ds.memoryUse()) * 5 / 4);
  cbor::putHead(out, cbor::kMap, 4);
  cbor::putText(out, "version");
  cbor::putInteger(out, kDataPacketVersion);
  cbor::putText(out, "columns");
  cbor::putColumns(out, ds);
  cbor::putText(out, "rows");
  cbor::putInteger(out, ds.rowCount());
  cbor::putText(out, "data");
  cbor::putHead(out, cbor::kArray, quint64(ds.fieldCount()));
  for (int c = 0; c < ds.fieldCount(); ++c) {
    const Field& f = *ds.field(c);
    cbor::putHead(out, cbor::kArray, quint64(ds.rowCount()));
    for (qsizetype r = 0; r < ds.rowCount(); ++r) cbor::putCell(out, f, r);
  }
  return out;
}

void decodeDataPacket(const QByteArray& packet, DataSet& ds) {
  using cbor::fail;
  if (ds.fieldCount() != 0 || ds.rowCount() != 0) ds.clear();
  cbor::Cursor cur(packet, 0, kWhat);
  const qsizetype size = packet.size();
  if (packet.isEmpty() || (quint8(packet[0]) >> 5) != cbor::kMap)
    fail(kWhat, QStringLiteral("not a packet"));
  const qint64 members = cur.mapHead();
  if (members >= 0 && members != 4) fail(kWhat, QStringLiteral("four members expected"));

  cur.expectKey("version");
  const qint64 version = cur.integer();
  if (version != kDataPacketVersion)
    fail(kWhat, QStringLiteral("unsupported version %1").arg(version));

  cur.expectKey("columns");
  cur.readColumns(ds, size);

  cur.expectKey("rows");
  const qint64 rows = cur.integer();
  // Every cell takes at least one byte, so a packet cannot hold more cells
  // than bytes; this bounds what is reserved below.
  if (rows < 0 || rows > std::numeric_limits<int>::max() - 1 || rows * ds.fieldCount() > size)
    fail(kWhat, QStringLiteral("bad row count %1").arg(rows));

  cur.expectKey("data");
  if (cur.atEnd() || (quint8(packet[cur.pos()]) >> 5) != cbor::kArray)
    fail(kWhat, QStringLiteral("column data expected"));

  // The cells, column by column.
  const qint64 columns = cur.arrayHead();
  if (columns >= 0 && columns != ds.fieldCount())
    fail(kWhat,
         QStringLiteral("data for %1 columns, %2 declared").arg(columns).arg(ds.fieldCount()));
  for (int c = 0; c < ds.fieldCount(); ++c) {
    Field& f = *ds.field(c);
    if (columns < 0 && cur.takeBreak())
      fail(kWhat, QStringLiteral("data of column \"%1\" missing").arg(f.fieldName()));
    const qint64 n = cur.arrayHead();
    if (n >= 0 && n != rows)
      fail(kWhat, QStringLiteral("column \"%1\" has %2 rows, the packet %3")
                      .arg(f.fieldName())
                      .arg(n)
                      .arg(rows));
    DataSetAccess::reserve(f, qsizetype(rows));
    cur.appendCells(f, rows);
    if (n < 0 && !cur.takeBreak())
      fail(kWhat, QStringLiteral("column \"%1\" has more rows than the packet").arg(f.fieldName()));
  }
  if (columns < 0 && !cur.takeBreak()) fail(kWhat, QStringLiteral("more column data than columns"));
  if (members < 0 && !cur.takeBreak())
    fail(kWhat, QStringLiteral("unexpected member after \"data\""));
  if (!cur.atEnd()) fail(kWhat, QStringLiteral("trailing bytes"));
  DataSetAccess::finishRows(ds, qsizetype(rows));
}

}  // namespace vlm
