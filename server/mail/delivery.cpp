/*
 * Delivers queued outbox mail to an SMTP relay through libcurl on one background thread, which the
 * constructor starts. Each pass reads the unsent outbox and claims each entry in the store before
 * sending it. A sent entry is marked as sent; a failed one gets a doubling backoff kept in an
 * in-memory retry map. Once an entry fails without any reply from the relay, the rest of that pass
 * is put off. wake() asks for an early pass. stop(), which the destructor also calls, sets the
 * stop flag, cancels the running transfer, shuts down its socket and joins the thread.
 */
#include "delivery.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "error.h"
#include "message.h"

namespace vlm::server::mail {

namespace {

// curl_global_init must run once per process before any easy handle is made, and call_once ensures
// this even when constructors run at the same time.
void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// The message handed to libcurl piece by piece.
struct Upload {
  QByteArray data;
  // This counts the bytes already handed over; when it reaches data.size(), readMessage returns 0,
  // which tells libcurl the message is complete.
  qsizetype offset = 0;
};

// Copies at most size*count bytes from the current offset. For example, a 10000-byte message with
// a 4096-byte buffer goes out as 4096, 4096 and 1808 bytes, then 0.
size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
  auto* up = static_cast<Upload*>(user);
  const size_t room = size * count;
  const size_t left = size_t(up->data.size() - up->offset);
  const size_t n = std::min(room, left);
  std::memcpy(buffer, up->data.constData() + up->offset, n);
  up->offset += qsizetype(n);
  return n;
}

// Ends a transfer when the worker is stopping.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return makes libcurl abort the transfer with a callback-aborted error.
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// The transfer's socket, kept so that stop() can shut it down: libcurl waits
// for the relay's final answer without looking at its progress callback.
curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
  // If stop() already set shut before this socket existed, the new socket is shut down at once, so
  // the transfer fails instead of waiting for a timeout.
  auto* slot = static_cast<SocketSlot*>(user);
  std::lock_guard lock(slot->mutex);
  slot->fd = ::socket(address->family, address->socktype, address->protocol);
  if (slot->fd >= 0 && slot->shut) ::shutdown(slot->fd, SHUT_RDWR);
  return slot->fd;
}

int closeSocket(void* user, curl_socket_t s) {
  auto* slot = static_cast<SocketSlot*>(user);
  std::lock_guard lock(slot->mutex);
  // The slot is cleared only when it still holds this socket, so stop() never shuts down a reused
  // descriptor number.
  if (slot->fd == s) slot->fd = -1;
  return ::close(s);
}

}  // namespace

QString checkOptions(const RelayOptions& o) {
  if (o.host.trimmed().isEmpty()) return QStringLiteral("SMTP sunucusu verilmedi");
  for (const QChar c : o.host)
    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || c == QLatin1Char('/') ||
        c == QLatin1Char('@') || c == QLatin1Char('?') || c == QLatin1Char('#'))
      return QStringLiteral("SMTP sunucusunun adı geçersiz: %1").arg(o.host);
  if (o.port < 1 || o.port > 65535) return QStringLiteral("SMTP portu geçersiz: %1").arg(o.port);
  if (!isPlainAddress(o.from))
    return QStringLiteral("Gönderen adresi geçersiz: \"%1\"").arg(o.from);
  if (!o.to.isEmpty() && !isPlainAddress(o.to))
    return QStringLiteral("Alıcı adresi geçersiz: \"%1\"").arg(o.to);
  // User and password may not contain control characters; other characters, including non-ASCII
  // ones, pass and are sent as UTF-8.
  for (const QString& s : {o.user, o.password})
    for (const QChar c : s)
      if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return QStringLiteral("SMTP kullanıcı adı ya da şifresi denetim karakteri içeriyor");
  return {};
}

MailDelivery::MailDelivery(Store& store, RelayOptions options)
    : store_(store), options_(std::move(options)) {
  // Invalid options throw before the thread starts, so a rejected configuration leaves no worker
  // running.
  const QString problem = checkOptions(options_);
  if (!problem.isEmpty()) throw Error(problem);
  initCurl();
  // The worker starts last, once options_ and libcurl are ready, because run() uses them at once.
  thread_ = std::thread([this] { run(); });
}

MailDelivery::~MailDelivery() {
  stop();
}

// If a pass is running, run() sees woken_ still set when the pass ends and starts another one
// without waiting, because it clears woken_ only before calling pass().
void MailDelivery::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

// stop() can be called more than once; the second join is skipped because the thread is no longer
// joinable.
void MailDelivery::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The progress callback of a running transfer reads cancel_ and ends the transfer on its next
  // call.
  cancel_ = true;
  {
    // Wakes a transfer waiting for the relay's answer; libcurl still closes it.
    std::lock_guard lock(socket_.mutex);
    socket_.shut = true;
    if (socket_.fd >= 0) ::shutdown(socket_.fd, SHUT_RDWR);
  }
  cv_.notify_all();
  // pass() checks stopping_ between entries, so the join waits for at most the entry in progress.
  if (thread_.joinable()) thread_.join();
}

int MailDelivery::delivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

int MailDelivery::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

// Text goes to the log callback if one is set, otherwise to standard error with a program prefix.
void MailDelivery::report(const QString& text) const {
  if (options_.log) {
    options_.log(text);
    return;
  }
  std::fputs((QStringLiteral("vlm-server: ") + text + QLatin1Char('\n')).toUtf8().constData(),
             stderr);
}

// Doubles firstRetry once per earlier attempt and caps the result at longestRetry. With 30 s and
// 10 min, the waits are 30, 60, 120, 240 and 480 s, then 600 s from the sixth attempt on.
std::chrono::milliseconds MailDelivery::backoff(int attempts) const {
  auto wait = options_.firstRetry;
  for (int i = 1; i < attempts && wait < options_.longestRetry; ++i) wait *= 2;
  return std::min(wait, options_.longestRetry);
}

void MailDelivery::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (stopping_) return;
      woken_ = false;
    }
    // The wait ends at the earliest retry due time or after idleLook, whichever comes first, so
    // new outbox entries are picked up even when no retry is pending.
    Clock::time_point next = Clock::time_point::max();
    try {
      next = pass();
    } catch (const std::exception& e) {
      // The store failed (locked or gone for a moment): look again later.
      report(QStringLiteral("Giden kutusu okunamadı: %1").arg(QString::fromUtf8(e.what())));
      // A failed outbox read is retried after firstRetry, and no attempt is counted against any
      // entry.
      next = Clock::now() + options_.firstRetry;
    }
    const Clock::time_point look = Clock::now() + options_.idleLook;
    std::unique_lock lock(mutex_);
    cv_.wait_until(lock, std::min(next, look), [this] { return stopping_ || woken_; });
    if (stopping_) return;
  }
}

MailDelivery::Clock::time_point MailDelivery::pass() {
  const QList<OutboxEntry> queued = store_.outbox(true);
  // Entries marked meanwhile (or gone) need no retry any more.
  for (auto it = retries_.begin(); it != retries_.end();) {
    const bool still = std::any_of(queued.begin(), queued.end(),
                                   [&](const OutboxEntry& e) { return e.id == it->first; });
    it = still ? std::next(it) : retries_.erase(it);
  }

  Clock::time_point next = Clock::time_point::max();
  bool relayDown = false;
  for (const OutboxEntry& entry : queued) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    // For a new id, operator[] creates an entry with zero attempts, which counts as due at once.
    Retry& retry = retries_[entry.id];
    const Clock::time_point now = Clock::now();
    if (retry.attempts > 0 && retry.due > now) {
      next = std::min(next, retry.due);
      continue;
    }
    QString error;
    bool reached = false;
    // Once an entry has failed without an SMTP reply, the rest of this pass is neither claimed nor
    // sent. Those entries still get an attempt and a backoff, but no failure is counted or
    // reported for them.
    const bool skipped = relayDown;  // put off with the entry that could not reach the relay
    // Another server process on the same database is sending it, or has
    // sent it since the outbox was read: not ours.
    if (!skipped && !store_.claimOutbox(entry.id)) {
      retries_.erase(entry.id);
      continue;
    }
    // Given back however the attempt ends.
    struct Claim {
      Store& store;
      int id;
      bool held;
      // Releases the claim when the scope ends, whether the send succeeds, fails or throws.
      // Release errors are swallowed, so the destructor never throws.
      ~Claim() {
        if (!held) return;
        try {
          store.releaseOutbox(id);
        } catch (...) {
        }
      }
    } claim{store_, entry.id, !skipped};
    if (!skipped) {
      // The recipient is chosen in this order: the configured to, then the entry's own recipient,
      // then the mail.to setting.
      QString to = options_.to;
      if (to.isEmpty()) to = entry.recipient;
      if (to.isEmpty()) to = store_.setting(QStringLiteral("mail.to"));
      if (!isPlainAddress(to)) {
        error = QStringLiteral("alıcı adresi geçersiz: \"%1\"").arg(to);
        // An invalid recipient counts as reached, so it fails only this entry and does not mark
        // the relay as down.
        reached = true;
      } else {
        error = send(entry, to, reached);
      }
      if (error.isEmpty()) {
        // Accepted by the relay: mark it before anything else.
        store_.markSent(entry.id);
        retries_.erase(entry.id);
        {
          std::lock_guard lock(mutex_);
          ++delivered_;
        }
        report(QStringLiteral("Posta %1 gönderildi: %2").arg(entry.id).arg(to));
        continue;
      }
      // Only a failure with no SMTP reply code marks the relay as down for the rest of the pass.
      if (!reached) relayDown = true;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;  // cut by stop(): not a failure of the relay
        ++failures_;
      }
    }
    ++retry.attempts;
    const auto wait = backoff(retry.attempts);
    retry.due = Clock::now() + wait;
    next = std::min(next, retry.due);
    if (!skipped)
      report(QStringLiteral("Posta %1 gönderilemedi (%2. deneme): %3; %4 ms sonra yeniden "
                            "denenecek")
                 .arg(entry.id)
                 .arg(retry.attempts)
                 .arg(error)
                 .arg(qint64(wait.count())));
  }
  return next;
}

// Returns an empty string on success; otherwise it returns libcurl's error text, plus the SMTP
// reply code if there was one. reached tells whether the relay sent any reply.
QString MailDelivery::send(const OutboxEntry& entry, const QString& to, bool& reached) {
  reached = false;
  CURL* curl = curl_easy_init();
  if (!curl) return QStringLiteral("libcurl başlatılamadı");

  Upload upload{composeMessage(entry, options_.from, to), 0};
  const bool v6 = options_.host.contains(QLatin1Char(':'));
  const QByteArray url =
      (QStringLiteral("smtp://") + (v6 ? QStringLiteral("[") : QString()) + options_.host +
       (v6 ? QStringLiteral("]") : QString()) + QStringLiteral(":%1").arg(options_.port))
          .toLatin1();
  // SMTP requires angle brackets around envelope addresses.
  const QByteArray from = "<" + options_.from.toLatin1() + ">";
  const QByteArray rcpt = "<" + to.toLatin1() + ">";
  const QByteArray user = options_.user.toUtf8();
  const QByteArray password = options_.password.toUtf8();
  curl_slist* recipients = curl_slist_append(nullptr, rcpt.constData());
  char errors[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
  // With NOSIGNAL, libcurl does not use signals for its timeouts, which matters when it runs on a
  // worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options_.transferTimeout.count()));
  // The wait for the answer to the message is bounded by this one alone.
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                   long((options_.transferTimeout.count() + 999) / 1000));
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &socket_);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &socket_);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
  // Progress reports must be enabled, or the cancel callback is never called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel_);
  // With startTls set, the transfer fails unless TLS covers the whole session.
  if (options_.startTls) curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  if (!options_.user.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }

  const CURLcode rc = curl_easy_perform(curl);
  long reply = 0;
  // The reply code is read before cleanup. It stays 0 when no SMTP reply arrived, as with a
  // refused connection.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);

  reached = reply > 0;
  if (rc == CURLE_OK) return {};
  // If libcurl left no detailed message in errors, the generic text for the code is used.
  QString why = QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(rc));
  if (reply > 0) why += QStringLiteral(" (SMTP %1)").arg(reply);
  return why;
}

}  // namespace vlm::server::mail
