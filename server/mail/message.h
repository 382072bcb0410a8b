#pragma once
// The mail the delivery worker hands to the relay for one outbox entry: a
// MIME message in UTF-8 that any text survives intact.
//
//   From: Velmora Otomotiv B2B <from>
//   To: <to>
//   Subject: the subject as RFC 2047 encoded words (base64), folded
//   Date: when the entry was stored
//   Message-ID: derived from the entry, the same at every attempt
//   MIME-Version: 1.0
//   Content-Type: text/plain; charset=UTF-8
//   Content-Transfer-Encoding: base64
//
// Every header line is built by this file alone: a CR, LF or any other
// control character of the subject stays inside an encoded word and never
// starts a header line of its own.
#include <QByteArray>
#include <QString>

#include "store/store.h"

namespace vlm::server::mail {

// A bare address ("name@host"): printable ASCII without blanks, angle
// brackets, quotes, commas or semicolons, one "@" with text on both sides.
// Configured senders and recipients are checked with it before use.
bool isPlainAddress(const QString& address);

// The part after the "@" of a plain address.
QString domainOf(const QString& address);

// The subject's header value: RFC 2047 encoded words ("=?UTF-8?B?...?="),
// each holding whole characters, the words folded onto lines of their own
// (CR LF and a blank). `firstRoom` is how many characters the first line
// still has after its header name. An empty text gives an empty value.
QByteArray encodeHeaderText(const QString& text, int firstRoom = 68);

// The body in canonical form: every line break (CR LF, a lone CR or a lone
// LF) becomes CR LF, nothing else changes.
QString canonicalLines(const QString& text);

// The entry's Message-ID with its angle brackets: the entry's number and
// storing time under the sender's domain, so a mail sent twice (a crash
// between the relay's acceptance and the entry's mark) is recognisable.
QByteArray messageId(const OutboxEntry& entry, const QString& from);

// The whole message, header and base64 body, lines ended by CR LF.
QByteArray composeMessage(const OutboxEntry& entry, const QString& from, const QString& to);

}  // namespace vlm::server::mail
