#pragma once
// What the order windows show under their lines: the group "Sipariş
// Bilgileri" (state, delivery, cargo kind, cargo company, who placed it),
// the memos "Mesajınız:" and "Siparişi Alanın Notu:", and the group "Tutar"
// with the five totals. Used by the open balances and the order detail.
#include <QWidget>

#include "sepetkurallari.h"

class QLabel;
class QPlainTextEdit;

namespace vlm {

class TSiparisDipAyrinti;

class SiparisDipPaneli : public QWidget {
  Q_OBJECT
 public:
  explicit SiparisDipPaneli(QWidget* parent = nullptr);

  // The footer record into the labels and memos. With `saticiNotuyla` the
  // seller's note follows our note (AlaninNotuMetni); without it our note
  // stands alone.
  void dipYaz(const TSiparisDipAyrinti& asagi, bool saticiNotuyla);
  // The five totals, "Genel Toplam:" with at least two digits before the
  // decimal separator.
  void toplamYaz(const SepetToplamlari& t);

 private:
  struct Ui {
    QLabel* _sipdurun = nullptr;
    QLabel* _teslimcinsi = nullptr;
    QLabel* _kargocinsi = nullptr;
    QLabel* _kargo = nullptr;
    QLabel* _veren = nullptr;
    QPlainTextEdit* _sizin = nullptr;
    QPlainTextEdit* _bizim = nullptr;
    QLabel* aratoplaml = nullptr;
    QLabel* indiriml = nullptr;
    QLabel* nettutarl = nullptr;
    QLabel* vergil = nullptr;
    QLabel* geneltoplaml = nullptr;
  } ui_;
};

}  // namespace vlm
