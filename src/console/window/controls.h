#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/control_table.h"
#include "console/station_view.h"

namespace vantrel {

// A single-line edit box; its change handler runs on every change of its text.
class TEdit {
 public:
  TEdit(ControlId id, StationView& view) : id_(id), text_(Control(id).text), view_(view) {}

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // Shows the text again, in a box whose edit was refused.
  void ShowAgain() { view_.TextChanged(id_, text_); }
  void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
  ControlId Id() const { return id_; }
  std::string Name() const { return std::string(ControlName(id_)); }

 private:
  ControlId id_;
  std::string text_;
  StationView& view_;
  std::function<void()> onChange_;
};

class TCheckBox {
 public:
  TCheckBox(ControlId id, StationView& view) : id_(id), view_(view) {}
  ControlId Id() const { return id_; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 private:
  ControlId id_;
  StationView& view_;
  bool checked_ = false;
};

class TListBox {
 public:
  TListBox(ControlId id, StationView& view) : id_(id), view_(view) {}
  ControlId Id() const { return id_; }
  void Add(const std::string& line);
  void Clear();
  const std::vector<std::string>& Items() const { return items_; }

 private:
  ControlId id_;
  StationView& view_;
  std::vector<std::string> items_;
};

}  // namespace vantrel
