#pragma once
// The real player behind SesCal (seams.h): asks the desktop's sound theme for
// the event (libcanberra on Linux, the system's message beeps on Windows) and
// returns at once. Silent where there is no sound system.
#include <QString>

namespace vlm {

void SesiCal(const QString& olay);

}  // namespace vlm
