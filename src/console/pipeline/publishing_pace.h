#pragma once

namespace vantrel {

// What the pace of the upload ticks depends on: asked by the tick scheduler.
class PublishingPace {
 public:
  virtual ~PublishingPace() = default;
  // Meteors waited after the last upload tick: in the log copy, or to be
  // published again.
  virtual bool MeteorsWait() const = 0;
  // The last publication is under way: its upload script runs, or its
  // upload check is pending (or a site upload is in flight). The next
  // publication waits for it.
  virtual bool PublicationUnderWay() = 0;
  // A file of the web site's own (the status, the report) goes up now.
  virtual bool SiteUploadUnderWay() const { return false; }
  // The last check found its meteor not on the server.
  virtual bool LastCheckFailed() const = 0;
  // An upload check waits for its script's end to start.
  virtual bool CheckWaitsForScript() const = 0;
  // Starts that check once the script has ended.
  virtual void StartCheckIfScriptEnded() = 0;
};

}  // namespace vantrel
