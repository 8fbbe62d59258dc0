/*
 * Whether a failure rewrites the box on screen or opens a new one hangs on what content_.Add
 * returns. Show does not wait for the operator: the box stays open while the event loop goes on.
 */
#include "gui/error_box.h"

#include <QMessageBox>

namespace vantrel {

ErrorBox::ErrorBox(QWidget* parent) : QObject(parent), parent_(parent) {}

void ErrorBox::Show(const QString& title, const QString& message) {
  // A dismissed box may await its deletion.
  if (const QMessageBox* shown = box_.data(); !shown || !shown->isVisible()) content_.Dismissed();
  if (!content_.Add(message.toStdString()) && box_) {
    box_->setText(message);
    box_->setInformativeText(QString::fromStdString(content_.Summary()));
    return;
  }
  // Once closed, the box deletes itself, and the QPointer box_ turns null with it.
  box_ = new QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent_);
  box_->setObjectName("ErrorBox");
  box_->setAttribute(Qt::WA_DeleteOnClose);
  box_->setWindowModality(Qt::ApplicationModal);
  box_->show();
}

}  // namespace vantrel
