#include "console/publication.h"

#include "console/station_paths.h"
#include "console/tform1.h"
#include "platform/text_file.h"
#include "publish/upload_script.h"
#include "publish/web_snippet.h"

namespace vantrel {
namespace {

void WriteLines(TextWriter& file, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) file.WriteLine(line);
}

void WriteWebSnippet(TForm1& form, const MeteorRecord& meteor) {
  TextWriter snippet(form.HostPath(WebSnippetPath(form.Edit8.Text(), form.Edit10.Text())));
  WriteLines(snippet, WebSnippetLines(meteor, form.Edit3.Text()));
  snippet.Close();
}

void WriteAndLaunchUploadScript(TForm1& form, const MeteorRecord& meteor) {
  TextWriter script(form.HostPath(kUploadScript));
  UploadScriptInputs inputs{form.Edit5.Text(),  meteor.timeDigits,       form.Edit8.Text(),
                            form.Edit10.Text(), form.Services().ftpHost, false};
  WriteLines(script, UploadScriptHead(inputs));
  form.ListBox3.Add(UploadLine(meteor.timeDigits));
  inputs.pause = form.CheckBox1.Checked();
  WriteLines(script, UploadScriptTail(inputs));
  script.Close();
  form.LastUpload = form.LaunchScript(kUploadScript);
  form.Repaint();
  form.Wait(kScriptWaitMs);
}

}  // namespace

void PublishMeteor(TForm1& form, const MeteorRecord& meteor) {
  WriteWebSnippet(form, meteor);
  WriteAndLaunchUploadScript(form, meteor);
}

}  // namespace vantrel
