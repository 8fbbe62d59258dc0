#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/error_box_content.h"
#include "app/station_loop.h"
#include "app/station_stop.h"
#include "app/window_view.h"
#include "console/posted_tasks.h"
#include "console/window/fitted_layout.h"

namespace vantrel {

// Work was posted to the station's thread: the window runs what waits.
inline constexpr UINT kPostedWork = WM_APP + 1;

// Brings the window of a station that already runs for this user to the front.
void RaiseRunningStationWindow();
// For a program without a console: says `message` in a box, then brings the
// running station's window to the front.
void TellStationRunsAlready(const std::string& message);

// The station window in plain Win32: the controls of the station's layout,
// each a child window named by its control's name, a status line and the
// night report's link under them, and one error box at a time.
class Win32StationWindow : public WindowView {
 public:
  // `clockTexts`: the clock's widest texts in the user's format, which the
  // layout makes room for. `posted`: the work posted to the station's thread,
  // run at each kPostedWork; it outlives the window.
  Win32StationWindow(StationLoop& loop, StationStop& stop, PostedTasks& posted,
                     const std::vector<std::string>& clockTexts);
  ~Win32StationWindow() override;
  Win32StationWindow(const Win32StationWindow&) = delete;
  Win32StationWindow& operator=(const Win32StationWindow&) = delete;

  HWND Handle() const { return window_; }
  void Show();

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

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CloseErrorBox();

 private:
  void BuildControls();
  HWND ChildOf(ControlId control) const;
  void FillList(HWND list, const std::vector<std::wstring>& lines);
  void ShowStatusLine(const std::string& text) override;

  StationLoop& loop_;
  StationStop& stop_;
  PostedTasks& posted_;
  FittedLayout fitted_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HWND statusLine_ = nullptr;
  HWND reportLink_ = nullptr;
  HWND tooltip_ = nullptr;    // the lines' whole texts
  std::wstring tooltipText_;  // the text a tooltip shows now
  std::filesystem::path reportHostPath_;
  bool settingText_ = false;  // an edit changed by the station, not the operator
  std::map<ControlId, HWND> controls_;
  std::map<int, ControlId> editIds_;  // an edit box's child-window id
  int checkBoxId_ = 0;
  // The error box and what it lists.
  HWND errorBox_ = nullptr;
  HWND errorText_ = nullptr;
  ErrorBoxContent errors_;
};

// Station text (the log's single bytes, MetRec's 0xF8 a degree sign, or the
// system's UTF-8) for Win32. The operator's text comes back as UTF-8.
std::wstring WideStationText(const std::string& bytes);

}  // namespace vantrel
