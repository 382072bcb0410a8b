#pragma once
// Holds a test server's answer until the test lets it go: a handler calls
// pass(), which returns at once while the gate is open and otherwise waits
// (at most `limit` ms, so a failed test cannot hang the server's thread).
//
//   AnswerGate gate;
//   server.registerOperation("BuyukGetir", [&](Call& c) { gate.pass(); ... });
//   gate.close();
//   ... start the call; QTRY_VERIFY(gate.waiting() == 1); ...
//   gate.open();
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vlm::test {

class AnswerGate {
 public:
  explicit AnswerGate(int limit = 30000) : limit_(limit) {}
  ~AnswerGate() { open(); }

  void close() {
    std::lock_guard<std::mutex> l(mutex_);
    closed_ = true;
  }
  void open() {
    {
      std::lock_guard<std::mutex> l(mutex_);
      closed_ = false;
    }
    cv_.notify_all();
  }
  // Handlers held right now.
  int waiting() const {
    std::lock_guard<std::mutex> l(mutex_);
    return waiting_;
  }
  // Handlers that went through (held or not).
  int passed() const {
    std::lock_guard<std::mutex> l(mutex_);
    return passed_;
  }

  // Called by a handler before it answers.
  void pass() {
    std::unique_lock<std::mutex> l(mutex_);
    ++waiting_;
    cv_.wait_for(l, std::chrono::milliseconds(limit_), [this] { return !closed_; });
    --waiting_;
    ++passed_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool closed_ = false;
  int waiting_ = 0;
  int passed_ = 0;
  int limit_;
};

}  // namespace vlm::test
