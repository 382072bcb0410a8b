#pragma once
// Finding a window's control by its object name in a test. A control that is
// not there ends the test run at once with its name: every later check would
// only fail on a null pointer.
#include <QObject>
#include <QtGlobal>

namespace vlm::test {

template <class T>
T* bul(const QObject* kok, const char* ad) {
  T* nesne = kok->findChild<T*>(QString::fromLatin1(ad));
  if (!nesne) qFatal("no control named %s under %s", ad, qPrintable(kok->objectName()));
  return nesne;
}

}  // namespace vlm::test
