/*
 * Refreshes both file lists, launches the log copy script, then waits for kScriptWaitMs.
 */
#include "meteorlog/upload_tick.h"

#include "console/station_paths.h"
#include "console/tform1.h"

namespace vantrel {

void RunUploadTick(TForm1& form) {
  form.FileListBox1.Update();
  form.FileListBox2.Update();
  form.LaunchScript(kLogCopyScript);
  form.Wait(kScriptWaitMs);
  if (!form.NightDirectoryFound) return;
}

}  // namespace vantrel
