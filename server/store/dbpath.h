#pragma once
// The checks made on the database's path before the server opens it, so
// that a folder the server may not use is reported with its path and the
// user the server runs as, not as a bare "unable to open database file".
#include <QString>

namespace vlm::server {

// The name of the user this process runs as ("vlm"), or its number when
// it has no name.
QString processUserName();

// Makes the database's folder when it is missing, then checks that the
// folder and (when it exists) the file can be read and written. Returns
// an error text naming the path and the user, or an empty text.
QString prepareDatabasePath(const QString& path);

}  // namespace vlm::server
