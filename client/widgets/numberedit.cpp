/*
 * Keeps the text in amount format while the user edits. Each edit goes to SayiDuzenle with the
 * previous text, the new text, the cursor and the rule. It returns the new text, the cursor and
 * the value, or marks the edit as rejected. onceki_ always holds the last text set, which is the
 * baseline for the next edit. keyPressEvent makes the decimal separator act as a fixed mark that
 * can't be deleted.
 */
#include "numberedit.h"

#include <QKeyEvent>
#include <cmath>

namespace vlm {

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // onceki_ is set together with the text, so the first edit has a baseline.
  setText(onceki_ = SayiKutusuMetni(0));
  connect(this, &QLineEdit::textEdited, this, &NumberEdit::duzenlendi);
}

void NumberEdit::setValue(double deger) {
  // NaN and infinities are stored and shown as 0.
  deger_ = std::isfinite(deger) ? deger : 0;
  setText(onceki_ = SayiKutusuMetni(deger_));
}

void NumberEdit::keyPressEvent(QKeyEvent* e) {
  const QChar ayirici = QLocale().decimalPoint().at(0);
  if (!isReadOnly() && !hasSelectedText()) {
    const int imlec = cursorPosition();
    // Deleting the decimal separator steps over it.
    if (e->key() == Qt::Key_Backspace && e->modifiers() == Qt::NoModifier && imlec > 0 &&
        text().at(imlec - 1) == ayirici) {
      // Backspace just after the separator only moves the cursor to its left, so the separator
      // stays.
      setCursorPosition(imlec - 1);
      return;
    }
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && imlec < text().size() &&
        text().at(imlec) == ayirici) {
      setCursorPosition(imlec + 1);
      return;
    }
  }
  // The keypad's decimal key types the locale's separator.
  if ((e->modifiers() & Qt::KeypadModifier) &&
      (e->key() == Qt::Key_Period || e->key() == Qt::Key_Comma)) {
    // The same key is passed on with the locale's separator as its text, and the result of
    // handling it is copied back to the original event.
    QKeyEvent yerine(e->type(), e->key(), e->modifiers(), QString(ayirici), e->isAutoRepeat(),
                     ushort(e->count()));
    QLineEdit::keyPressEvent(&yerine);
    e->setAccepted(yerine.isAccepted());
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void NumberEdit::duzenlendi(const QString& metin) {
  const SayiDuzenSonucu s = SayiDuzenle(onceki_, metin, cursorPosition(), kural_);
  // This runs even for a rejected edit, so the text returns to what SayiDuzenle gives. setText
  // doesn't emit textEdited, so this doesn't call duzenlendi again.
  setText(onceki_ = s.metin);
  setCursorPosition(s.imlec);
  // A rejected edit leaves deger_ unchanged and emits nothing.
  if (s.reddedildi) return;
  deger_ = s.deger;
  Q_EMIT valueEdited(deger_);
}

}  // namespace vlm
