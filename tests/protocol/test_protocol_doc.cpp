// The hex examples of docs/protocol.md are what the code writes: each
// example block's bytes (its hex tokens, annotations left out, a quoted
// <"text"> standing for that text's bytes) must equal the encoder's output
// for the same message, so the page cannot drift from the code.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "datapacket.h"
#include "dataset.h"
#include "frame.h"
#include "message.h"
#include "records.h"
#include "tablereader.h"

using namespace vlm;

namespace {

// The code blocks of the page, in order.
QStringList bloklar() {
  QFile f(QStringLiteral(VLM_PROTOCOL_DOC));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList b;
  QString cur;
  bool ic = false;
  for (const QString& satir : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    if (satir.startsWith(QLatin1String("```"))) {
      if (ic) b << cur;
      cur.clear();
      ic = !ic;
      continue;
    }
    if (ic) cur += satir + QLatin1Char('\n');
  }
  return b;
}

// The block holding this text.
QString blok(const QString& icinde) {
  for (const QString& b : bloklar())
    if (b.contains(icinde)) return b;
  return {};
}

// The bytes a piece of a block writes: hex tokens of even length, and
// <"text"> for the UTF-8 of the text. Anything else is annotation.
QByteArray baytlar(const QString& parca) {
  static const QRegularExpression belirtec(QStringLiteral("<\"([^\"]*)\">|(\\S+)"));
  static const QRegularExpression hex(QStringLiteral("^(?:[0-9a-f]{2})+$"));
  QByteArray out;
  for (auto it = belirtec.globalMatch(parca); it.hasNext();) {
    const auto m = it.next();
    if (m.capturedLength(1) > 0 || m.captured(0).startsWith(QLatin1String("<\"")))
      out += m.captured(1).toUtf8();
    else if (hex.match(m.captured(2)).hasMatch())
      out += QByteArray::fromHex(m.captured(2).toLatin1());
  }
  return out;
}

// The lines of a block from the one starting with `ilk` up to the next
// labelled line (one that starts with a word and a colon), the label left out.
QString etiketli(const QString& b, const QString& ilk) {
  QString out;
  bool ic = false;
  static const QRegularExpression etiket(QStringLiteral("^[a-z]+:"));
  for (const QString& satir : b.split(QLatin1Char('\n'))) {
    if (satir.startsWith(ilk)) {
      ic = true;
      out += satir.mid(ilk.size()) + QLatin1Char('\n');
      continue;
    }
    if (ic && etiket.match(satir).hasMatch()) break;
    if (ic) out += satir + QLatin1Char('\n');
  }
  return out;
}

DataSet ornekTablo() {
  DataSet d;
  d.addField(QStringLiteral("NO"), FieldType::Integer);
  d.addField(QStringLiteral("ADI"), FieldType::String);
  d.setValue(d.appendRow(), 0, 1);
  d.setValue(0, 1, QStringLiteral("Fren"));
  d.setValue(d.appendRow(), 0, 2);
  return d;
}

}  // namespace

TEST(ProtocolDoc, EveryHexExampleIsWhatTheCodeWrites) {
  ASSERT_FALSE(bloklar().isEmpty()) << VLM_PROTOCOL_DOC;
  const QString merhaba = blok(QStringLiteral("\"protocol\""));
  const QString sepet = blok(QStringLiteral("\"TServerMethods1.SepetVer2\""));
  const QString resim = blok(QStringLiteral("<\"TServerMethods1.ResimVer5\">"));
  const QString paket = blok(QStringLiteral("a4 67 76657273696f6e 01"));
  const QString okuyucu = blok(QStringLiteral("83  82 a2"));
  Reply cevap;
  cevap.params.emplace_back(1, Value::int64(3));
  cevap.params.emplace_back(2, Value::bytes(ValueKind::Stream, "JPG"));
  struct Ornek {
    const char* ad;
    QString doc;
    QByteArray kod;
  };
  const Ornek ornekler[] = {
      {"hello frame", merhaba,
       encodeFrame(encodeHello(Hello{2, QStringLiteral("PC1"), QStringLiteral("BAYI"),
                                     QStringLiteral("GIZLI")}))},
      {"SepetVer2 frame", sepet,
       encodeFrame(encodeRequest({"TServerMethods1.SepetVer2", {Value::int32(1024)}}))},
      {"ResimVer5 request", etiketli(resim, QStringLiteral("request:")),
       encodeRequest({"TServerMethods1.ResimVer5", {Value::int32(7), Value::null(ValueKind::Int64)}})},
      {"ResimVer5 reply", etiketli(resim, QStringLiteral("reply:")), encodeReply(cevap)},
      {"error", etiketli(resim, QStringLiteral("error:")), encodeError(QStringLiteral("Sunucu hatası"))},
      {"data packet", paket, encodeDataPacket(ornekTablo())},
      {"table reader", okuyucu, TableReader::encode(ornekTablo())},
  };
  for (const Ornek& o : ornekler) {
    ASSERT_FALSE(o.doc.isEmpty()) << o.ad;
    EXPECT_EQ(baytlar(o.doc).toHex(' ').toStdString(), o.kod.toHex(' ').toStdString()) << o.ad;
  }
}

namespace {
// The names of a record's fields in their order on the wire.
struct AdToplayici : FieldVisitor {
  QStringList adlar;
  void text(const char* n, QString&) override { adlar << QString::fromLatin1(n); }
  void integer(const char* n, qint32&) override { adlar << QString::fromLatin1(n); }
  void real(const char* n, double&) override { adlar << QString::fromLatin1(n); }
  void boolean(const char* n, bool&) override { adlar << QString::fromLatin1(n); }
  void screens(const char* n, std::vector<std::unique_ptr<TAcilisEkran>>&) override {
    adlar << QString::fromLatin1(n);
  }
};
}  // namespace

// The page lists each record's fields in the order the code writes them.
TEST(ProtocolDoc, RecordFieldListsFollowTheCode) {
  QFile f(QStringLiteral(VLM_PROTOCOL_DOC));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString sayfa = QString::fromUtf8(f.readAll());
  const int bolum = sayfa.indexOf(QStringLiteral("**The six records**"));
  ASSERT_GE(bolum, 0);
  // Each record's bullet, joined into one line.
  QStringList maddeler = sayfa.mid(bolum).split(QStringLiteral("\n- "));
  maddeler.removeFirst();
  ASSERT_EQ(maddeler.size(), 6);
  static const QRegularExpression ad(QStringLiteral("\\bF[A-Za-z0-9]+\\b"));
  for (const QString& m : maddeler) {
    const QString tur = m.section(QLatin1Char('`'), 1, 1);
    const std::unique_ptr<TRecord> r = createRecord(tur);
    ASSERT_TRUE(r) << tur.toStdString();
    AdToplayici t;
    r->visitFields(t);
    QStringList docAdlari;
    for (auto it = ad.globalMatch(m.section(QLatin1Char(':'), 1)); it.hasNext();)
      docAdlari << it.next().captured(0);
    EXPECT_EQ(docAdlari.join(u' ').toStdString(), t.adlar.join(u' ').toStdString()) << tur.toStdString();
  }
}
