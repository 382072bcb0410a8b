#pragma once
// The delivery worker: sends the outbox's unsent entries to an SMTP relay
// (libcurl) on a thread of its own and marks each entry sent only after the
// relay accepted it.
//
// - Woken by `wake()` when an entry was stored, at start for what was left
//   queued, and when an entry's retry is due; otherwise it sleeps (a long
//   look at the outbox now and then catches entries another process wrote).
// - A failed attempt (relay down, refusal 4xx/5xx, timeout, connection
//   dropped before the acceptance) leaves the entry queued and retries it
//   after a back-off that doubles from `firstRetry` up to `longestRetry`. A
//   failure to reach the relay at all puts every due entry off the same way.
// - `stop()` (also the destructor) ends a transfer in progress and joins the
//   thread; an entry whose transfer was cut stays queued.
//
// A mail is sent once: the entry is marked in the same store right after the
// relay's acceptance. Should the process die between the two, the next start
// sends it again with the same Message-ID (at least once in that window).
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "store/store.h"

namespace vlm::server::mail {

// The socket of the transfer in progress (-1: none), for stopping.
struct SocketSlot {
  std::mutex mutex;
  int fd = -1;
  bool shut = false;  // stopping: shut every socket down at once
};

struct RelayOptions {
  QString host;  // the relay (name or address)
  int port = 25;
  bool startTls = false;   // require STARTTLS before anything is sent
  QString user, password;  // login when `user` is not empty
  QString from;            // the sender's address
  QString to;              // the recipient; empty: the entry's own (setting mail.to)
  std::chrono::milliseconds connectTimeout{10000};
  // The longest one mail's transfer may take, the relay's answers included.
  std::chrono::milliseconds transferTimeout{120000};
  std::chrono::milliseconds firstRetry{5000};
  std::chrono::milliseconds longestRetry{std::chrono::minutes(10)};
  // How often the worker looks at the outbox without being woken.
  std::chrono::milliseconds idleLook{std::chrono::minutes(1)};
  // Where the worker reports failures and deliveries (stderr when empty).
  std::function<void(const QString&)> log;
};

// Checks the options: host, port, addresses. Returns an error text, or an
// empty one when they can be used.
QString checkOptions(const RelayOptions& options);

class MailDelivery {
 public:
  // Starts the worker thread. Throws vlm::Error when the options are unusable.
  MailDelivery(Store& store, RelayOptions options);
  ~MailDelivery();
  MailDelivery(const MailDelivery&) = delete;
  MailDelivery& operator=(const MailDelivery&) = delete;

  // An entry was stored: look at the outbox now. Any thread.
  void wake();
  // Ends the worker; idempotent.
  void stop();

  // Entries sent since start, and attempts that failed (for the log and tests).
  int delivered() const;
  int failures() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Retry {
    int attempts = 0;
    Clock::time_point due;
  };

  void run();
  // One pass over the unsent entries that are due; returns when the next
  // retry is due (max() when none waits).
  Clock::time_point pass();
  // Sends one message; empty on acceptance, else why it failed. `reached`
  // tells whether the relay answered at all.
  QString send(const OutboxEntry& entry, const QString& to, bool& reached);
  std::chrono::milliseconds backoff(int attempts) const;
  void report(const QString& text) const;

  Store& store_;
  RelayOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool woken_ = true;
  bool stopping_ = false;
  int delivered_ = 0;
  int failures_ = 0;
  std::atomic<bool> cancel_{false};  // ends a transfer in progress
  SocketSlot socket_;
  std::map<int, Retry> retries_;  // by outbox entry; only the worker thread
  std::thread thread_;
};

}  // namespace vlm::server::mail
