#include "dbpath.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace vlm::server {

QString processUserName() {
  const uid_t uid = ::geteuid();
  if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return QString::number(uid);
}

namespace {

QString whoAmI() {
  return QStringLiteral(" (sunucu \"%1\" kullanıcısıyla çalışıyor)").arg(processUserName());
}

QString systemText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

QString prepareDatabasePath(const QString& path) {
  if (path.trimmed().isEmpty()) return QStringLiteral("Veritabanı dosyası verilmedi (--db).");
  const QFileInfo file(path);
  const QString folder = file.absolutePath();
  const QByteArray folderBytes = QFile::encodeName(folder);
  const QByteArray fileBytes = QFile::encodeName(file.absoluteFilePath());

  std::error_code ec;
  const std::filesystem::path fsFolder(folderBytes.toStdString());
  if (!std::filesystem::exists(fsFolder, ec)) {
    if (!std::filesystem::create_directories(fsFolder, ec) && ec)
      return QStringLiteral("Veritabanı klasörü oluşturulamadı: %1%2: %3")
          .arg(folder, whoAmI(), QString::fromLocal8Bit(ec.message().c_str()));
  } else if (!std::filesystem::is_directory(fsFolder, ec)) {
    return QStringLiteral("Veritabanı klasörü bir klasör değil: %1").arg(folder);
  }
  // SQLite writes its journal files next to the database: the folder must
  // be readable, writable and searchable.
  if (::access(folderBytes.constData(), R_OK | W_OK | X_OK) != 0)
    return QStringLiteral("Veritabanı klasörüne erişilemiyor: %1%2: %3")
        .arg(folder, whoAmI(), systemText(errno));
  if (file.exists() || file.isSymLink()) {
    if (file.isDir())
      return QStringLiteral("Veritabanı dosyası bir klasör: %1").arg(file.absoluteFilePath());
    if (::access(fileBytes.constData(), R_OK | W_OK) != 0)
      return QStringLiteral("Veritabanı dosyası okunamıyor ya da yazılamıyor: %1%2: %3")
          .arg(file.absoluteFilePath(), whoAmI(), systemText(errno));
  }
  return QString();
}

}  // namespace vlm::server
