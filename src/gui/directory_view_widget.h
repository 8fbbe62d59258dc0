#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace vantrel {

// The classic directory list: the drive, each ancestor folder indented one
// step more, the current folder, then its subfolders.
class DirectoryViewWidget : public QListWidget {
  Q_OBJECT

 public:
  explicit DirectoryViewWidget(QWidget* parent = nullptr);

  void ShowDirectory(const std::string& windowsPath, const std::vector<std::string>& subfolders);
};

}  // namespace vantrel
