// The server's operation gate: at most `width` callers inside at once, the
// others let in in the order they came.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "fifogate.h"

using vlm::FifoGate;

namespace {

// Waits (yielding, no fixed pause) until `done` holds; false after a long while.
template <class F>
bool until(F done) {
  for (long i = 0; i < 50'000'000; ++i) {
    if (done()) return true;
    std::this_thread::yield();
  }
  return false;
}

}  // namespace

TEST(FifoGate, CallersGoInInTheOrderTheyCameAndNeverMoreThanTheWidth) {
  for (int width : {1, 2, 3}) {
    FifoGate gate(width);
    // The first `width` callers fill the gate and stay until released.
    std::atomic<bool> release{false};
    std::atomic<int> inside{0}, most{0};
    std::mutex m;
    std::vector<int> order;
    const auto visit = [&](int who, bool hold) {
      FifoGate::Pass pass(gate);
      const int now = ++inside;
      for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      {
        std::lock_guard l(m);
        order.push_back(who);
      }
      while (hold && !release) std::this_thread::yield();
      --inside;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < width; ++i) threads.emplace_back(visit, i, true);
    ASSERT_TRUE(until([&] { return inside == width; })) << width;
    // Eight more, each queued before the next comes.
    for (int i = width; i < width + 8; ++i) {
      threads.emplace_back(visit, i, false);
      ASSERT_TRUE(until([&] { return gate.waiting() == i - width + 1; })) << width << " " << i;
    }
    EXPECT_EQ(inside.load(), width);
    release = true;
    for (auto& t : threads) t.join();
    std::vector<int> late(order.begin() + width, order.end());
    std::vector<int> expected;
    for (int i = width; i < width + 8; ++i) expected.push_back(i);
    if (width == 1) {
      EXPECT_EQ(late, expected);  // one at a time: the order is seen as it is
    } else {
      std::sort(late.begin(), late.end());
      EXPECT_EQ(late, expected) << "width " << width;
    }
    EXPECT_EQ(most.load(), width);
    EXPECT_EQ(gate.waiting(), 0);
  }
}
