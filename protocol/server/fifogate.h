#pragma once
// A gate that lets at most `width` callers through at once and the others
// in the order they came: the server runs its operations through one, as
// many at a time as the machine has cores, so that under a crowd each
// request waits its turn instead of every request sharing the cores and
// the unlucky ones waiting many times as long.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vlm {

class FifoGate {
 public:
  explicit FifoGate(int width) : width_(width < 1 ? 1 : width) {}
  FifoGate(const FifoGate&) = delete;
  FifoGate& operator=(const FifoGate&) = delete;

  void enter() {
    std::unique_lock lock(m_);
    const std::uint64_t ticket = next_++;
    cv_.wait(lock, [&] { return ticket < served_ + std::uint64_t(width_) && ticket == admitted_; });
    ++admitted_;
    cv_.notify_all();  // the next ticket may fit as well
  }
  void leave() {
    std::lock_guard lock(m_);
    ++served_;
    cv_.notify_all();
  }
  // Callers waiting to enter (for tests).
  int waiting() const {
    std::lock_guard lock(m_);
    return int(next_ - admitted_);
  }
  int width() const { return width_; }

  // Enters for a scope.
  class Pass {
   public:
    explicit Pass(FifoGate& g) : g_(g) { g_.enter(); }
    ~Pass() { g_.leave(); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    FifoGate& g_;
  };

 private:
  const int width_;
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::uint64_t next_ = 0;      // the next ticket given out
  std::uint64_t admitted_ = 0;  // tickets let through so far
  std::uint64_t served_ = 0;    // callers that have left
};

}  // namespace vlm
