#pragma once
// The wait cursor for as long as the user-interface thread blocks on the
// server (a window that loads before it opens).
#include <QGuiApplication>

namespace vlm {

struct BeklemeImleci {
  BeklemeImleci() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BeklemeImleci() { QGuiApplication::restoreOverrideCursor(); }
  BeklemeImleci(const BeklemeImleci&) = delete;
  BeklemeImleci& operator=(const BeklemeImleci&) = delete;
};

}  // namespace vlm
