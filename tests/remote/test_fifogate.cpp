// The server's operation gate: at most `width` callers inside at once, the
// others let in in the order they came.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "answergate.h"
#include "connection.h"
#include "fifogate.h"
#include "rpcserver.h"

using namespace vlm;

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

// On the server: with a gate of one, a second connection's request waits
// while the first one's operation runs, and is answered once it is done.
TEST(FifoGate, TheServerRunsNoMoreOperationsThanTheGateLetsThrough) {
  static const ParamSpec param[] = {{"x", ValueKind::Int32}};
  static const OperationSpec tut{"Tut", std::span<const ParamSpec>(param, 1), true,
                                 ValueKind::Int32};
  test::AnswerGate held;
  std::atomic<int> started{0};
  RpcServer rpc;
  rpc.registerOperation(tut, [&](Call& c) {
    ++started;
    held.pass();
    c.setResult(c.int32(0));
  });
  rpc.setOperationGate(1);
  rpc.listen(QStringLiteral("127.0.0.1"), 0);
  held.close();

  std::atomic<int> answers{0};
  const auto call = [&](int x) {
    Connection c;
    c.setHostName(QStringLiteral("127.0.0.1"));
    c.setPort(rpc.port());
    c.setReadTimeout(20000);
    c.open();
    const Reply r = c.execute({QStringLiteral("TServerMethods1.Tut"), {Value::int32(x)}});
    if (!r.params.empty()) ++answers;
  };
  std::thread first(call, 1);
  ASSERT_TRUE(until([&] { return held.waiting() == 1; }));
  std::thread second(call, 2);
  // The second request waits at the gate, its operation not started.
  EXPECT_TRUE(until([&] { return rpc.operationsWaiting() == 1; }));
  EXPECT_EQ(started.load(), 1);
  held.open();
  first.join();
  second.join();
  EXPECT_EQ(started.load(), 2);
  EXPECT_EQ(answers.load(), 2);
}
