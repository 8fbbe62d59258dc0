#pragma once

#include <array>
#include <string>

namespace vantrel {

class StationView;

// The standing status line, made of what the station waits for, each part
// set by its own step; the view is told the whole line at every change of a part.
class StationStatus {
 public:
  enum Part {
    kBlocked,
    kUploadWait,
    kRetries,
    kBacklog,
    kUploadCheck,
    kGivenUp,
    kSiteUpload,
    kStatusFile,
    kPartCount
  };

  explicit StationStatus(StationView& view) : view_(view) {}
  void Set(Part part, std::string text);
  std::string Line() const;

 private:
  StationView& view_;
  std::array<std::string, kPartCount> parts_;
};

}  // namespace vantrel
