#pragma once
// The socket helpers of netsocket.cpp that the TLS layer (tls.cpp) shares.
#include <QDeadlineTimer>
#include <QString>
#include <cstdint>

namespace vlm::detail {

// Waits until the socket can be written (or read); false on timeout.
bool soketBekle(std::intptr_t s, bool yazma, const QDeadlineTimer& sure);
void engelsizYap(std::intptr_t s, bool acik);
// The last socket call's error code, whether it only asks to wait or retry,
// and its text.
int sonSistemHatasi();
bool bekletirMi(int e);
QString sistemHataMetni(int e);

}  // namespace vlm::detail
