/*
 * Joins a QWidget to the station's WindowView interface, so that calls naming a ControlId can be
 * matched to the Qt widget kept under that id. RunWindow builds the window after the station,
 * hands it on through a TeeView, and gives ShowCentered to start-up as a callback that runs inside
 * the event loop.
 */
#pragma once

#include <QString>
#include <QWidget>
#include <map>

#include "app/window_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace vantrel {

class DirectoryViewWidget;
class ErrorBox;
class StationDriver;
class StationLoop;
class StationStop;

// The station window: a thin view of the station, built from the table of
// controls. It shows what the station tells it and passes the operator's
// edits on.
class StationWindow : public QWidget, public WindowView {
  Q_OBJECT

 public:
  StationWindow(StationDriver& driver, StationLoop& loop, StationStop& stop);

  void ShowCentered();
  ErrorBox& Errors() { return *errors_; }

  void TextChanged(ControlId control, const std::string& text) override;
  void CheckChanged(ControlId control, bool checked) override;
  void LineAppended(ControlId control, const std::string& line) override;
  void LinesCleared(ControlId control) override;
  void DirectoryChanged(ControlId control, const std::string& directory,
                        const std::vector<std::string>& subfolders) override;
  void EntriesChanged(ControlId control, const std::vector<std::string>& entries) override;
  void Repaint() override;
  void ShowError(const std::string& title, const std::string& message) override;
  void ReportWritten(const std::string& path, const std::filesystem::path& hostPath) override;

 protected:
  void ShowStatusLine(const std::string& text) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();

  // References into the Station that RunWindow declares before the window: the station must
  // outlive it.
  StationLoop& loop_;
  StationStop& stop_;
  // Has no default, unlike the pointers below: the constructor must set it before Errors()
  // dereferences it.
  ErrorBox* errors_;
  // The maps hold plain pointers, so erasing an entry does not delete its widget.
  std::map<ControlId, QLineEdit*> edits_;
  std::map<ControlId, QListWidget*> lists_;
  std::map<ControlId, DirectoryViewWidget*> directoryViews_;
  QCheckBox* checkBox_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QLabel* reportLink_ = nullptr;
};

}  // namespace vantrel
