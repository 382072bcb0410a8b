#pragma once
// Which picture a web answer holds, by its Content-Type.
#include <QByteArray>
#include <QString>

namespace vlm {

// The reader format of a picture type: drops the first six characters (the
// "image/"), lower-cases the rest and takes exactly "png", "bmp", "jpeg" or
// "jpg". Anything else, a type with parameters included, gives an empty text.
QByteArray ResimBicimi(const QString& icerikTuru);

// Whether a finished web answer brought a whole body: no error at all, or an
// error status of the server (4xx, 5xx: Qt's content and server errors) with
// an HTTP status present. A refused, broken, timed-out or aborted transfer
// did not. `hata` is the reply's QNetworkReply::NetworkError.
bool TamYanit(int hata, bool durumVar);

}  // namespace vlm
