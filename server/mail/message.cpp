/*
 * Builds the bytes of one outgoing mail for an outbox entry. composeMessage writes the header
 * lines in a fixed order from the sender and recipient, a subject turned into base64 encoded
 * words, a date with English names and a Message-ID taken from the entry, then the fixed MIME
 * lines and a body whose line breaks are made CR LF before it is encoded as UTF-8 and base64 in
 * lines of 76 characters. isPlainAddress and domainOf work on bare addresses, and messageId uses
 * domainOf for the part after its "@".
 */
#include "message.h"

#include <QDateTime>
#include <QLocale>

namespace vlm::server::mail {

namespace {

constexpr auto kCrLf = "\r\n";

// Base64 of at most this many bytes fits one encoded word of 68 characters
// ("=?UTF-8?B?" + 56 + "?="), so a folded line stays within 78.
constexpr int kWordBytes = 42;

// Base64 of the raw UTF-8 bytes, so any character, a control character included, ends up inside
// the word as letters, digits, "+", "/" or "=".
QByteArray word(const QByteArray& utf8) {
  return QByteArrayLiteral("=?UTF-8?B?") + utf8.toBase64() + QByteArrayLiteral("?=");
}

// "Sun, 13 Dec 2026 08:40:00 +0300", with English names whatever the locale.
QByteArray rfc5322Date(const QDateTime& when) {
  // An entry without a valid time still gets a Date line, stamped with the current local time.
  const QDateTime dt = when.isValid() ? when : QDateTime::currentDateTime();
  // offsetFromUtc is in seconds, so it is turned into minutes here: 10800 s gives 180, which gives
  // "+0300"; -5400 s gives -90, so a = 90 and the zone is "-0130".
  const int offset = dt.offsetFromUtc() / 60;
  const int a = offset < 0 ? -offset : offset;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                           .arg(a / 60, 2, 10, QLatin1Char('0'))
                           .arg(a % 60, 2, 10, QLatin1Char('0'));
  // The C locale gives English day and month names whatever the system locale is, and the result
  // is ASCII, so toLatin1 loses nothing.
  return (QLocale::c().toString(dt, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone)
      .toLatin1();
}

QByteArray base64Lines(const QByteArray& bytes) {
  const QByteArray b64 = bytes.toBase64();
  QByteArray out;
  // Room for the base64 text plus CR LF for every full 76 characters and for the last, shorter
  // line.
  out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
  // Every piece of 76 characters, the last shorter one included, ends with CR LF. An empty body
  // gives an empty result.
  for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + kCrLf;
  return out;
}

}  // namespace

bool isPlainAddress(const QString& address) {
  // at <= 0 rejects both a missing "@" (-1) and one at the start. Comparing with lastIndexOf
  // rejects a second "@", and the last check rejects an address that ends in "@".
  const qsizetype at = address.indexOf(QLatin1Char('@'));
  if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
    return false;
  if (address.size() > 254) return false;
  for (const QChar c : address) {
    const char16_t u = c.unicode();
    // Rejects control characters, the blank, DEL and every character outside ASCII.
    if (u <= 0x20 || u >= 0x7f) return false;
    if (QStringLiteral("<>()[]\\,;:\"").contains(c)) return false;
  }
  return true;
}

QString domainOf(const QString& address) {
  // Expects a plain address. Without any "@", lastIndexOf gives -1, so the whole text comes back.
  return address.mid(address.lastIndexOf(QLatin1Char('@')) + 1);
}

QByteArray encodeHeaderText(const QString& text, int firstRoom) {
  // Whole characters per word: a surrogate pair is never split, so no word
  // holds a broken UTF-8 sequence.
  QList<QByteArray> words;
  QByteArray chunk;
  // The first word must fit what is left of the first line. A base64 word costs 12 characters
  // ("=?UTF-8?B?" plus "?=") and 4 characters for every 3 bytes. With firstRoom 40 the limit is
  // (40 - 12) / 4 * 3 = 21 bytes, which is 28 base64 characters plus 12, so 40. A room of 68 or
  // more uses the full 42.
  int limit = firstRoom >= 68 ? kWordBytes : qMax(3, (firstRoom - 12) / 4 * 3);
  for (qsizetype i = 0; i < text.size();) {
    // A high surrogate is taken together with the next unit. A lone one at the very end is taken
    // alone.
    const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QByteArray bytes = text.mid(i, n).toUtf8();
    // The word is closed before a character would push it past the limit. An empty chunk always
    // takes the next character, so a character is never split, even one whose bytes alone go past
    // a small first limit.
    if (!chunk.isEmpty() && chunk.size() + bytes.size() > limit) {
      words.append(word(chunk));
      chunk.clear();
      // Only the first word is limited by firstRoom. Every later word starts a folded line of its
      // own and gets the full 42 bytes.
      limit = kWordBytes;
    }
    chunk += bytes;
    i += n;
  }
  if (!chunk.isEmpty()) words.append(word(chunk));
  // Words are folded with CR LF and a blank, so each later word is a continuation line. Empty text
  // gives no words and an empty value.
  return words.join(QByteArrayLiteral("\r\n "));
}

QString canonicalLines(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r')) {
      out += QLatin1String(kCrLf);
      // A CR followed by LF is one break, not two: "a\r\r\nb" becomes "a\r\n\r\nb".
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
    } else if (c == QLatin1Char('\n')) {
      out += QLatin1String(kCrLf);
    } else {
      out += c;
    }
  }
  return out;
}

QByteArray messageId(const OutboxEntry& entry, const QString& from) {
  // An entry without a valid storing time gets "0" in place of the stamp, so its Message-ID is
  // still the same at every attempt.
  const QString stamp = entry.created.isValid()
                            ? entry.created.toString(QStringLiteral("yyyyMMddHHmmss"))
                            : QStringLiteral("0");
  return QStringLiteral("<vlm-outbox-%1-%2@%3>")
      .arg(entry.id)
      .arg(stamp, domainOf(from))
      .toLatin1();
}

QByteArray composeMessage(const OutboxEntry& entry, const QString& from, const QString& to) {
  QByteArray m;
  m += "From: Velmora Otomotiv B2B <" + from.toLatin1() + ">" + kCrLf;
  m += "To: <" + to.toLatin1() + ">" + kCrLf;
  m += "Subject: " + encodeHeaderText(entry.subject) + kCrLf;
  m += "Date: " + rfc5322Date(entry.created) + kCrLf;
  m += "Message-ID: " + messageId(entry, from) + kCrLf;
  // The empty line at the end closes the header; the base64 body follows it.
  m += QByteArrayLiteral(
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/plain; charset=UTF-8\r\n"
      "Content-Transfer-Encoding: base64\r\n"
      "\r\n");
  // The body's line breaks are made canonical before encoding, so the decoded text carries CR LF
  // breaks whatever the entry held.
  m += base64Lines(canonicalLines(entry.body).toUtf8());
  return m;
}

}  // namespace vlm::server::mail
