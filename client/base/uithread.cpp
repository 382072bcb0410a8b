/*
 * Runs functions on the application object's thread: directly when already there, since a blocking
 * queued call from that thread would deadlock, otherwise queued while the caller waits.
 */
#include "uithread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace vlm {

bool onUiThread() {
  auto* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

void runOnUiThread(const std::function<void()>& fn) {
  if (onUiThread()) {
    fn();
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

}  // namespace vlm
