#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vantrel {

// The failure box: modal, with a stop icon and an OK button. One box at a
// time: a failure while it is open shows its message in the same box and
// counts it, instead of stacking another box; every distinct message stays
// listed, with its count, until the operator dismisses the box.
class ErrorBox : public QObject {
  Q_OBJECT

 public:
  explicit ErrorBox(QWidget* parent);

  void Show(const QString& title, const QString& message);
  int Failures() const { return failures_; }

 private:
  QWidget* parent_;
  QPointer<QMessageBox> box_;
  int failures_ = 0;
  QList<QPair<QString, int>> messages_;  // distinct, in order of first arrival
};

}  // namespace vantrel
