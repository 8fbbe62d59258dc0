#pragma once

#include <functional>
#include <optional>
#include <string>

#include "meteorlog/meteor_record.h"
#include "platform/file_system.h"
#include "publish/upload_script.h"

namespace vantrel {

// The window's texts that a publication is made of.
struct PublicationPlaces {
  std::string station;         // Edit10
  std::string uploadFolder;    // Edit8
  std::string nightDirectory;  // Edit5
  std::string nightSpan;       // Edit3
  std::string baseFolder;      // Edit1
  std::string notSetUp;        // why the drive has no station, when it has none
};

// Removes what an upload script cut short left of an earlier meteor in the
// upload folder (its snapshot and its image), so that nothing of it goes up
// with the next meteor.
void ClearEarlierUpload(FileSystem& files, const PublicationPlaces& places);

// Writes the meteor's web snippet into the upload folder.
void WriteWebSnippet(FileSystem& files, const PublicationPlaces& places,
                     const MeteorRecord& meteor);

// Writes the upload script for `inputs`; `headWritten` runs once the script's
// commands up to the upload are on disk (the upload list then names the
// meteor), before the rest is written.
void WriteUploadScript(FileSystem& files, const UploadScriptInputs& inputs,
                       const std::function<void()>& headWritten);

// What keeps the station from publishing any meteor now, whichever it is: a
// station name, upload folder or night directory that cannot stand in the
// upload's file names and command lines, a night's ledger that cannot be read
// (`ledgerFault`), an upload server that was refused, the station kit's
// placeholders still where the upload's tools read the server and account,
// or an image converter that the upload script cannot find (`converter`).
std::optional<std::string> PublishingBlocker(const PublicationPlaces& places,
                                             const std::string& ledgerFault,
                                             const std::string& ftpHost,
                                             const std::string& hostFault,
                                             const std::string& kitPlaceholders,
                                             const std::string& converter = {});

}  // namespace vantrel
