#pragma once
// The program's exception: a text meant for the user, as it is.
#include <QByteArray>
#include <QString>
#include <exception>

namespace vlm {

class Error : public std::exception {
 public:
  explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

// The user-facing text of any exception.
QString errorText(const std::exception_ptr& e);

// The kind of an exception as its class is named, without namespaces
// ("Error", "runtime_error", "bad_alloc"); "Exception" for anything that is
// not a std::exception.
QString HataTuru(const std::exception_ptr& hata);

}  // namespace vlm
