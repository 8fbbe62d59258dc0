#include "gui/error_box.h"

#include <QMessageBox>

namespace vantrel {

ErrorBox::ErrorBox(QWidget* parent) : QObject(parent), parent_(parent) {}

void ErrorBox::Show(const QString& title, const QString& message) {
  if (box_) {
    ++failures_;
    box_->setText(message);
    box_->setInformativeText(
        QString("This box stands for %1 failures; it shows the latest.").arg(failures_));
    return;
  }
  failures_ = 1;
  box_ = new QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent_);
  box_->setObjectName("ErrorBox");
  box_->setAttribute(Qt::WA_DeleteOnClose);
  box_->setWindowModality(Qt::ApplicationModal);
  box_->show();
}

}  // namespace vantrel
