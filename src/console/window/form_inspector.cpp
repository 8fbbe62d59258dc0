/*
 * Gives read-only access to what the form's controls hold, looked up by id. Each method asks
 * controls_ for a control of one kind and passes the pointer through Found, so an id of another
 * kind ends in an exception and not in a null dereference.
 */
#include "console/window/form_inspector.h"

#include <stdexcept>
#include <string>

#include "console/window/controls.h"
#include "console/window/directory_view.h"
#include "console/window/station_timer.h"
#include "console/window/tform1.h"

namespace vantrel {
namespace {

template <typename Control>
const Control& Found(const Control* control, ControlId id, const char* kind) {
  // The finders give null for an id that is not of their kind; the message names both, as in "is
  // no check box".
  if (!control)
    throw std::invalid_argument("control " + std::string(ControlName(id)) + " is no " + kind);
  return *control;
}

}  // namespace

FormInspector::FormInspector(const TForm1& form) : controls_(form.Shown()) {}

// The reference is to the edit box's own text, not a copy: it shows later changes and must not
// outlive the form.
const std::string& FormInspector::Text(ControlId edit) const {
  return Found(controls_.FindEdit(edit), edit, "edit box").Text();
}

const std::vector<std::string>& FormInspector::Lines(ControlId list) const {
  return Found(controls_.FindList(list), list, "list box").Items();
}

bool FormInspector::Checked(ControlId checkBox) const {
  return Found(controls_.FindCheckBox(checkBox), checkBox, "check box").Checked();
}

const std::string& FormInspector::Directory(ControlId list) const {
  return Found(controls_.FindDirectoryList(list), list, "directory list").Directory();
}

const StationTimer& FormInspector::Timer(ControlId timer) const {
  return Found(controls_.FindTimer(timer), timer, "timer");
}

}  // namespace vantrel
