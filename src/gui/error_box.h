#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/error_box_content.h"

class QWidget;

namespace vantrel {

// The failure box: modal, with a stop icon and an OK button, showing the
// latest failure and, below it, what ErrorBoxContent lists.
class ErrorBox : public QObject {
  Q_OBJECT

 public:
  explicit ErrorBox(QWidget* parent);

  void Show(const QString& title, const QString& message);
  int Failures() const { return content_.Failures(); }

 private:
  QWidget* parent_;
  QPointer<QMessageBox> box_;
  ErrorBoxContent content_;
};

}  // namespace vantrel
