#include "gui/error_box.h"

#include <QMessageBox>
#include <algorithm>

namespace vantrel {

ErrorBox::ErrorBox(QWidget* parent) : QObject(parent), parent_(parent) {}

void ErrorBox::Show(const QString& title, const QString& message) {
  if (box_ && box_->isVisible()) {  // a dismissed box may await its deletion
    ++failures_;
    auto known = std::find_if(messages_.begin(), messages_.end(),
                              [&](const auto& entry) { return entry.first == message; });
    if (known == messages_.end())
      messages_.append({message, 1});
    else
      ++known->second;
    QString list = QString("This box stands for %1 failures; it shows the latest. All of them:")
                       .arg(failures_);
    for (const auto& [text, count] : messages_)
      list += QString("\n%1 \u00D7 %2").arg(count).arg(text);
    box_->setText(message);
    box_->setInformativeText(list);
    return;
  }
  failures_ = 1;
  messages_ = {{message, 1}};
  box_ = new QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, parent_);
  box_->setObjectName("ErrorBox");
  box_->setAttribute(Qt::WA_DeleteOnClose);
  box_->setWindowModality(Qt::ApplicationModal);
  box_->show();
}

}  // namespace vantrel
