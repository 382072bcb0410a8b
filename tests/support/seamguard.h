#pragma once
// Installs a process-global seam for one scope (a test, a fixture, a test
// object) and takes it out again when the scope ends, also when a failed
// check leaves the test early, so no hook that captures a finished test's
// stack stays behind.
//
//   SeamGuard cikis(setExitHook, [&](int kod) { kodlar << kod; });
//   std::optional<SeamGuard<ModalHook>> modal_;   // a fixture's member
//   modal_.emplace(setModalHook, [this](QDialog*) { return 0; });
//
// Guards of one seam nest: the inner one puts the outer one's hook back, the
// outermost one the empty hook (the real behaviour). Used on the
// user-interface thread only; guards of one seam end in reverse order.
#include <map>
#include <utility>

namespace vlm::test {

template <class Hook>
class SeamGuard {
 public:
  using Setter = void (*)(Hook);

  template <class F>
  SeamGuard(Setter set, F&& hook) : set_(set), hook_(std::forward<F>(hook)) {
    SeamGuard*& ust = current()[set_];
    previous_ = ust;
    ust = this;
    set_(hook_);
  }
  ~SeamGuard() {
    current()[set_] = previous_;
    set_(previous_ ? previous_->hook_ : Hook{});
  }
  SeamGuard(const SeamGuard&) = delete;
  SeamGuard& operator=(const SeamGuard&) = delete;

 private:
  // The innermost guard of each seam (several seams share a hook type).
  static std::map<Setter, SeamGuard*>& current() {
    static std::map<Setter, SeamGuard*> m;
    return m;
  }

  Setter set_;
  Hook hook_;
  SeamGuard* previous_ = nullptr;
};

template <class Hook, class F>
SeamGuard(void (*)(Hook), F&&) -> SeamGuard<Hook>;

}  // namespace vlm::test
