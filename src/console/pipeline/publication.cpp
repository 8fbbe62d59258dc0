#include "console/pipeline/publication.h"

#include <utility>

#include "console/file_errors.h"
#include "console/station_paths.h"
#include "platform/text/ascii_case.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

void WriteLines(TextWriter& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) file.WriteLine(line);
}

}  // namespace

void ClearEarlierUpload(FileSystem& files, const PublicationPlaces& places) {
  const std::filesystem::path folder = files.HostPath(places.uploadFolder);
  for (const char* kind : {"50.bmp", "50.jpg"}) {
    const std::string path = places.uploadFolder + places.station + kind;
    AboutFile(path, [&] { files.Remove(files.HostPath(path)); });
  }
  AboutFile(places.uploadFolder, [&] { files.SyncFolder(folder); });
}

void WriteWebSnippet(FileSystem& files, const PublicationPlaces& places,
                     const MeteorRecord& meteor) {
  const std::string path = WebSnippetPath(places.uploadFolder, places.station);
  AboutFile(path, [&] {
    const auto hostPath = files.HostPath(path);
    TextWriter snippet(files, hostPath);
    WriteLines(snippet, WebSnippetLines(meteor, places.nightSpan));
    // A snippet that a power cut took would make the script seem to have
    // run: after a restart, its absence counts the meteor as sent.
    snippet.Sync();
    snippet.Close();
    files.SyncFolder(hostPath.parent_path());
  });
}

void WriteUploadScript(FileSystem& files, const UploadScriptInputs& inputs,
                       const std::function<void()>& headWritten) {
  AboutFile(kUploadScript, [&] {
    TextWriter script(files, files.HostPath(kUploadScript));
    WriteLines(script, UploadScriptHead(inputs));
    // The upload line says the script was written: a full disk must show before it.
    script.Flush();
    headWritten();
    WriteLines(script, UploadScriptTail(inputs));
    script.Sync();
    script.Close();
    files.SyncFolder(files.HostPath(kUploadScript).parent_path());
  });
}

// The station name, the folders and the host stand in file names and command
// lines: one that could change what a command does is never written. The
// meteors wait in the log meanwhile.
std::optional<std::string> PublishingBlocker(const PublicationPlaces& places,
                                             const std::string& ledgerFault,
                                             const std::string& ftpHost,
                                             const std::string& hostFault,
                                             const std::string& kitPlaceholders,
                                             const std::string& converter) {
  if (!places.notSetUp.empty()) return places.notSetUp;
  if (const auto fault = StationNameFault(places.station))
    return CannotStandText("the station name", places.station, *fault);
  for (const auto& [name, folder] :
       {std::pair<const char*, const std::string&>{"Edit8", places.uploadFolder},
        std::pair<const char*, const std::string&>{"Edit5", places.nightDirectory}}) {
    if (const auto fault = FolderPathFault(folder)) return CannotStandText(name, folder, *fault);
  }
  // The upload script converts the snapshot and empties the folder in the
  // fixed upload folder whatever Edit8 names: from any other, each meteor
  // would go up with the image left on the server by an earlier one.
  if (!EqualsIgnoreCase(places.uploadFolder, kFixedUploadFolder))
    return "Edit8 is \"" + places.uploadFolder + "\", not " + kFixedUploadFolder +
           ", where the upload script converts the snapshot and which it empties: from another "
           "folder, a meteor would go up with an earlier one's image";
  if (!ledgerFault.empty()) return ledgerFault;
  if (const auto fault = ftpHost.empty() ? std::nullopt : HostNameFault(ftpHost))
    return "the upload host \"" + ftpHost + "\" cannot stand in the upload script: " + *fault;
  if (!hostFault.empty()) return hostFault;
  if (!kitPlaceholders.empty()) return kitPlaceholders;
  if (!converter.empty()) return converter;
  return std::nullopt;
}

}  // namespace vantrel
