#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/station_view.h"

namespace vantrel {

// A single-line edit box; its change handler runs on every change of its text.
class TEdit {
 public:
  TEdit(std::string name, std::string text, StationView& view)
      : name_(std::move(name)), text_(std::move(text)), view_(view) {}

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // Shows the text again, in a box whose edit was refused.
  void ShowAgain() { view_.TextChanged(name_, text_); }
  void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::string text_;
  StationView& view_;
  std::function<void()> onChange_;
};

class TCheckBox {
 public:
  TCheckBox(std::string name, StationView& view) : name_(std::move(name)), view_(view) {}
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 private:
  std::string name_;
  StationView& view_;
  bool checked_ = false;
};

class TListBox {
 public:
  TListBox(std::string name, StationView& view) : name_(std::move(name)), view_(view) {}
  void Add(const std::string& line);
  void Clear();
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::string name_;
  StationView& view_;
  std::vector<std::string> items_;
};

}  // namespace vantrel
