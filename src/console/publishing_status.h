#pragma once

#include "console/publication_retries.h"
#include "console/publisher_window.h"
#include "console/upload_misses.h"

namespace vantrel {

// The status line's part for the meteors waiting to be published again:
// the oldest, and why.
void ShowRetries(PublisherWindow& window, const PublicationRetries& retries);
// A meteor given up stays on the status line for the night: the upload list
// shows it among the uploaded ones.
void ShowGivenUp(PublisherWindow& window, const UploadMisses& misses);

}  // namespace vantrel
