#pragma once
// A gate that lets at most `width` callers through at once and the others
// in the order they came: the server runs its operations through one, as
// many at a time as the machine has cores, so that under a crowd each
// request waits its turn instead of every request sharing the cores and
// the unlucky ones waiting many times as long. A caller that leaves hands
// its place to the first in line and wakes that one only, so a long line
// costs no more than a short one.
#include <condition_variable>
#include <deque>
#include <mutex>

namespace vlm {

class FifoGate {
 public:
  explicit FifoGate(int width) : width_(width < 1 ? 1 : width) {}
  FifoGate(const FifoGate&) = delete;
  FifoGate& operator=(const FifoGate&) = delete;

  void enter() {
    std::unique_lock lock(m_);
    if (inside_ < width_ && queue_.empty()) {
      ++inside_;
      return;
    }
    // In line: woken alone when a caller leaving hands over its place.
    Waiter me;
    queue_.push_back(&me);
    me.cv.wait(lock, [&] { return me.admitted; });
  }
  void leave() {
    std::lock_guard lock(m_);
    if (queue_.empty()) {
      --inside_;
      return;
    }
    Waiter* next = queue_.front();
    queue_.pop_front();
    next->admitted = true;
    next->cv.notify_one();
  }
  // Callers waiting to enter (for tests).
  int waiting() const {
    std::lock_guard lock(m_);
    return int(queue_.size());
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
  struct Waiter {
    std::condition_variable cv;
    bool admitted = false;
  };
  const int width_;
  mutable std::mutex m_;
  int inside_ = 0;
  std::deque<Waiter*> queue_;  // in the order they came
};

}  // namespace vlm
