/*
 * Turns a captured exception_ptr into text by rethrowing it and catching by type: either its
 * user-facing message or its class name without namespaces.
 */
#include "error.h"

#include <typeinfo>
#if defined(__GNUC__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace vlm {

namespace {

QString sinifAdi(const std::type_info& tur) {
  QString ad = QString::fromLatin1(tur.name());
#if defined(__GNUC__)
  int durum = 0;
  if (char* acik = abi::__cxa_demangle(tur.name(), nullptr, nullptr, &durum)) {
    if (durum == 0) ad = QString::fromLatin1(acik);
    std::free(acik);
  }
#endif
  // Keeps what follows the last "::", so "vlm::Error" becomes "Error"; a name with no "::" is kept
  // whole.
  return ad.section(QStringLiteral("::"), -1);
}

}  // namespace

QString errorText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const Error& err) {
    // Error is caught before its base std::exception, so its QString is used rather than the UTF-8
    // copy behind what().
    return err.message();
  } catch (const std::exception& err) {
    return QString::fromUtf8(err.what());
  } catch (...) {
    return QStringLiteral("Bilinmeyen hata");
  }
}

QString HataTuru(const std::exception_ptr& hata) {
  try {
    std::rethrow_exception(hata);
  } catch (const std::exception& e) {
    return sinifAdi(typeid(e));
  } catch (...) {
    return QStringLiteral("Exception");
  }
}

}  // namespace vlm
