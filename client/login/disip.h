#pragma once
// The workstation's public IPv4 address, as an IP-echo web service sees it.
#include <QString>
#include <atomic>
#include <optional>

namespace vlm {

// One attempt: an HTTP GET of the echo address over IPv4 (the service tells
// the address the request came from, so the request must leave as IPv4),
// 15 s to connect, 1.5 s to read, redirects followed.
//
// When the service answered with a success status, the answer trimmed of
// blanks and line ends; an answer longer than an echo answer can be (an
// error page, a portal's login page) gives the empty text, which the login
// reports as a failed connection. No value on a network error, a timeout or
// an error status, with the reason in hata: the caller tries again.
std::optional<QString> DisIpDene(const QString& adres, QString* hata = nullptr);

// Asks again every second until an attempt gets an answer (possibly empty).
// With iptal set by another thread the loop gives up and returns an empty
// text.
QString DisIpVer(const std::atomic<bool>* iptal = nullptr);

}  // namespace vlm
