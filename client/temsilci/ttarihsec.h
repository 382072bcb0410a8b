#pragma once
// "Tarih Seç": one or two dates for a report. Both pickers start at the
// current date and time; "Seç" closes with OK, any other close cancels.
#include <QDate>
#include <QDialog>
#include <optional>

class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace vlm {

class Ttarihsec : public QDialog {
  Q_OBJECT
 public:
  explicit Ttarihsec(QWidget* sahip = nullptr);

  // For a caller that needs one date: the second label and picker hidden.
  void TekTarih();
  // The pickers' dates, without the time of day.
  QDate tarih1() const;
  QDate tarih2() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct Ui {
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateTimeEdit* DateTimePicker1 = nullptr;
    QDateTimeEdit* DateTimePicker2 = nullptr;
    QPushButton* Button1 = nullptr;  // "Seç"
  } ui_;
};

// Runs the dialog modally; the dates, or nothing when it was cancelled.
struct SecilenTarihler {
  QDate tarih1, tarih2;
};
std::optional<SecilenTarihler> TarihSec(QWidget* sahip, bool ikiTarih);

}  // namespace vlm
