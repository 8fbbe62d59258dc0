#pragma once

#include <string>

#include "console/pipeline/publication.h"
#include "console/station_status.h"

namespace vantrel {

// What the publisher reads of the station window and shows in it.
class PublisherWindow {
 public:
  virtual ~PublisherWindow() = default;
  virtual std::string Night() const = 0;  // Edit2
  // Shows the last meteor published (Edit13), which the log cursor keeps.
  virtual void ShowLastNumber(const std::string& number) = 0;
  virtual PublicationPlaces Places() const = 0;
  // Whether the upload script is to end with a pause (CheckBox1).
  virtual bool Pause() const = 0;
  virtual void ListMeteor(const std::string& line) = 0;  // ListBox2
  virtual void ListUpload(const std::string& line) = 0;  // ListBox3
  virtual bool UploadListed(const std::string& line) const = 0;
  virtual void SetStatus(StationStatus::Part part, const std::string& text) = 0;
  // An upload check's outcome: "upload check: meteor 5 on the server".
  virtual void UploadChecked(const std::string& line) = 0;
};

}  // namespace vantrel
