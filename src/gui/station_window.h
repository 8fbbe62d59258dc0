#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include "console/station_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace vantrel {

class DirectoryViewWidget;
class ErrorBox;
class StationDriver;

// The station window: a thin view of the station, built from the table of
// controls. It shows what the station tells it and passes the operator's
// edits on.
class StationWindow : public QWidget, public StationView {
  Q_OBJECT

 public:
  explicit StationWindow(StationDriver& driver);

  void ShowCentered();
  ErrorBox& Errors() { return *errors_; }

  void TextChanged(const std::string& control, const std::string& text) override;
  void CheckChanged(const std::string& control, bool checked) override;
  void LineAppended(const std::string& control, const std::string& line) override;
  void LinesCleared(const std::string& control) override;
  void DirectoryChanged(const std::string& control, const std::string& directory,
                        const std::vector<std::string>& subfolders) override;
  void EntriesChanged(const std::string& control, const std::vector<std::string>& entries) override;
  void PeriodChanged(const std::string&, std::uint32_t) override {}
  void Launched(const std::string&) override {}
  void Note(const std::string& message) override;
  void Status(const std::string& message) override;
  void Repaint() override;
  void ShowError(const std::string& title, const std::string& message) override;
  void ReportWritten(const std::string& path, const std::filesystem::path& hostPath) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();

  StationDriver& driver_;
  ErrorBox* errors_;
  QHash<QString, QLineEdit*> edits_;
  QHash<QString, QListWidget*> lists_;
  QHash<QString, DirectoryViewWidget*> directoryViews_;
  QCheckBox* checkBox_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* reportLink_ = nullptr;
  bool statusShown_ = false;
};

}  // namespace vantrel
