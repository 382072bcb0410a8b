#pragma once
// A document the server sends as a stream (a payment receipt, a report),
// saved under a path of the caller's choosing and opened with the shell.
#include <QString>
#include <functional>

class QIODevice;

namespace vlm {

class Connection;
class TServerMethods1Client;

// What BelgeIndir did.
enum class BelgeSonucu {
  Acildi,       // written whole and handed to the shell's "open"
  Yok,          // no document: the call failed, the size was 0 or the copy
                // was shorter or longer than the size (nothing written, silent)
  Yazilamadi,   // the document came whole but the file could not be written
                // (an error box said so; nothing half-written stays)
};

// Deletes an older file at `yol`, opens `bag` once (a failure to open is
// raised: it reaches the general error display), calls `al` on a proxy
// (which returns the stream and sets its reported size), takes the stream by
// the stream copy rule and closes `bag`. A failure of the call or of the copy
// is swallowed. The file is written in one step (a temporary file renamed
// into place), so it exists only when complete, and only then is opened.
using BelgeAlici = std::function<QIODevice*(TServerMethods1Client& proxy, qint64& boy)>;
BelgeSonucu BelgeIndir(Connection& bag, const QString& yol, const BelgeAlici& al);

}  // namespace vlm
