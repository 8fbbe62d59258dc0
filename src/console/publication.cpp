#include "console/publication.h"

#include "console/file_errors.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"
#include "publish/upload_script.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

void WriteLines(TextWriter& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) file.WriteLine(line);
}

}  // namespace

void WriteWebSnippet(TForm1& form, const MeteorRecord& meteor) {
  const std::string path = WebSnippetPath(form.Edit8.Text(), form.Edit10.Text());
  AboutFile(path, [&] {
    TextWriter snippet(form.Files(), form.HostPath(path));
    WriteLines(snippet, WebSnippetLines(meteor, form.Edit3.Text()));
    snippet.Close();
  });
}

void WriteUploadScript(TForm1& form, const MeteorRecord& meteor, bool listUpload) {
  AboutFile(kUploadScript, [&] {
    TextWriter script(form.Files(), form.HostPath(kUploadScript));
    UploadScriptInputs inputs{form.Edit5.Text(),  meteor.timeDigits,       form.Edit8.Text(),
                              form.Edit10.Text(), form.Services().ftpHost, false};
    WriteLines(script, UploadScriptHead(inputs));
    // The upload line says the script was written: a full disk must show before it.
    script.Flush();
    if (listUpload) form.ListBox3.Add(UploadLine(meteor.timeDigits));
    inputs.pause = form.CheckBox1.Checked();
    WriteLines(script, UploadScriptTail(inputs));
    script.Close();
  });
}

// The station name, the folders and the host stand in file names and command
// lines: one that could change what a command does is never written. The
// meteors wait in the log meanwhile.
std::optional<std::string> PublishingBlocker(TForm1& form) {
  const std::string& station = form.Edit10.Text();
  if (const auto fault = StationNameFault(station)) {
    return CannotStandText("the station name", station, *fault);
  }
  for (const TEdit* folder : {&form.Edit8, &form.Edit5}) {
    if (const auto fault = FolderPathFault(folder->Text())) {
      return CannotStandText(folder->Name(), folder->Text(), *fault);
    }
  }
  if (const std::string& fault = form.Persistence().StateFault(); !fault.empty()) return fault;
  const std::string& host = form.Services().ftpHost;
  if (const auto fault = host.empty() ? std::nullopt : HostNameFault(host))
    return "the upload host \"" + host + "\" cannot stand in the upload script: " + *fault;
  if (!form.Services().hostFault.empty()) return form.Services().hostFault;
  return std::nullopt;
}

}  // namespace vantrel
