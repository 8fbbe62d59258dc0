#include "console/publication.h"

#include "console/file_errors.h"
#include "console/publication_retries.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "platform/station_error.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"
#include "publish/upload_script.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

void WriteLines(TextWriter& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) file.WriteLine(line);
}

void WriteWebSnippet(TForm1& form, const MeteorRecord& meteor) {
  const std::string path = WebSnippetPath(form.Edit8.Text(), form.Edit10.Text());
  AboutFile(path, [&] {
    TextWriter snippet(form.Files(), form.HostPath(path));
    WriteLines(snippet, WebSnippetLines(meteor, form.Edit3.Text()));
    snippet.Close();
  });
}

void WriteUploadScript(TForm1& form, const MeteorRecord& meteor, bool listUpload) {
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
}

std::filesystem::path UploadOutputFile(TForm1& form) {
  std::error_code ec;
  const auto folder = form.HostPath(kJournalFolder);
  std::filesystem::create_directories(folder, ec);
  return folder / kUploadOutputName;
}

bool WriteAndLaunchUploadScript(TForm1& form, const MeteorRecord& meteor, bool listUpload,
                                const std::function<void()>& keepProgress) {
  AboutFile(kUploadScript, [&] { WriteUploadScript(form, meteor, listUpload); });
  form.LastUploadStart = form.Services().clock.Now();
  const bool keepOutput =
      form.Services().settings.journal && form.Services().launcher.KeepsOutput();
  if (keepProgress) keepProgress();
  form.LastUpload = form.LaunchScript(
      kUploadScript, keepOutput ? UploadOutputFile(form) : std::filesystem::path());
  if (form.LastUpload != 0) {
    form.JournalLine("published " + MeteorName(meteor) + ": " +
                     WebSnippetPath(form.Edit8.Text(), form.Edit10.Text()) + " and " +
                     kUploadScript + " written, the script started" +
                     (keepOutput ? "" : " (its output shows in its own console window)"));
    form.UploadOutputFor = keepOutput ? MeteorName(meteor) : "";
    if (keepProgress) keepProgress();
  }
  form.Repaint();
  form.Wait(kScriptWaitMs);
  return form.LastUpload != 0;
}

void NoteEmptyStationName(TForm1& form) {
  if (!form.Edit10.Text().empty() || form.EmptyStationNameToldFor == form.Edit2.Text()) return;
  form.EmptyStationNameToldFor = form.Edit2.Text();
  form.Note(std::string("the station name is empty (the first line of ") + kStartupFile +
            "): the uploads are named 50.jpg and 50.txt");
}

}  // namespace

void CollectUploadOutput(TForm1& form) {
  if (form.UploadOutputFor.empty()) return;
  const auto file = form.HostPath(kJournalFolder) / kUploadOutputName;
  std::vector<std::string> lines;
  try {
    TextReader output(form.Files(), file);
    while (!output.Eof()) lines.push_back(output.ReadLine());
  } catch (const std::exception&) {
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);
  form.JournalLine("the upload script for " + form.UploadOutputFor +
                       (lines.empty() ? " ended and printed nothing" : " ended and printed:"),
                   lines);
  form.UploadOutputFor.clear();
}

bool PublishMeteor(TForm1& form, const MeteorRecord& meteor, bool listUpload,
                   const std::function<void()>& keepProgress) {
  NoteEmptyStationName(form);
  WriteWebSnippet(form, meteor);
  return WriteAndLaunchUploadScript(form, meteor, listUpload, keepProgress);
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
  if (!form.StateUnreadable.empty()) return form.StateUnreadable;
  const std::string& host = form.Services().ftpHost;
  if (const auto fault = host.empty() ? std::nullopt : HostNameFault(host))
    return "the upload host \"" + host + "\" cannot stand in the upload script: " + *fault;
  if (!form.Services().hostFault.empty()) return form.Services().hostFault;
  return std::nullopt;
}

}  // namespace vantrel
