#pragma once

#include "app/options.h"

namespace vantrel {

// vantrel --check-upload: for a new station, connects to the upload server
// of FtpHost with the account of login.cfg, logs in and lists the login
// folder, saying in plain words what worked and what did not. Returns 0 when
// all of it worked.
int CheckUploadSettings(const Options& options);

}  // namespace vantrel
