// The real player of the sounds asked for through SesCal: the desktop's
// sound theme through libcanberra on Linux, the system's message beeps on
// Windows. Never an error, never a wait: a machine without a sound system
// stays silent.
#include "ses.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <canberra.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#endif

namespace vlm {

#ifdef _WIN32

void SesiCal(const QString& olay) {
  UINT tur = MB_OK;
  if (olay == QLatin1String("dialog-warning")) tur = MB_ICONEXCLAMATION;
  else if (olay == QLatin1String("dialog-error")) tur = MB_ICONHAND;
  else if (olay == QLatin1String("dialog-information")) tur = MB_ICONASTERISK;
  else if (olay == QLatin1String("dialog-question")) tur = MB_ICONQUESTION;
  MessageBeep(tur);  // returns at once; the system plays in the background
}

#else

namespace {

// One thread of its own plays the sounds, so that a sound server that is
// slow to answer never holds a caller (a message box waits for nobody). The
// context is made once, by that thread, at the first sound.
class Calici {
 public:
  void ekle(std::string olay) {
    {
      std::lock_guard<std::mutex> kilit(mutex_);
      if (kuyruk_.size() >= 4) return;  // a burst of boxes: the sound of the first few is enough
      kuyruk_.push_back(std::move(olay));
    }
    cv_.notify_one();
  }

  void calis() {
    for (;;) {
      std::string olay;
      {
        std::unique_lock<std::mutex> kilit(mutex_);
        cv_.wait(kilit, [this] { return !kuyruk_.empty(); });
        olay = std::move(kuyruk_.front());
        kuyruk_.pop_front();
      }
      if (!baglam_ && !olmuyor_) {
        if (ca_context_create(&baglam_) != CA_SUCCESS) {
          baglam_ = nullptr;
          olmuyor_ = true;
        } else {
          ca_context_change_props(baglam_, CA_PROP_APPLICATION_NAME, "Velmora Otomotiv B2B",
                                  CA_PROP_APPLICATION_ID, "velmora", nullptr);
        }
      }
      // Plays in the background; an unknown event or a missing sound system
      // gives an error code, which is no concern of the program.
      if (baglam_)
        ca_context_play(baglam_, 0, CA_PROP_EVENT_ID, olay.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL,
                        "volatile", nullptr);
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::string> kuyruk_;
  ca_context* baglam_ = nullptr;
  bool olmuyor_ = false;
};

Calici& calici() {
  // Lives as long as the process: the thread may be waiting for the next
  // sound when the program ends.
  static Calici* c = [] {
    auto* yeni = new Calici;
    std::thread([yeni] { yeni->calis(); }).detach();
    return yeni;
  }();
  return *c;
}

}  // namespace

void SesiCal(const QString& olay) {
  if (olay.isEmpty()) return;
  calici().ekle(olay.toStdString());
}

#endif

}  // namespace vlm
