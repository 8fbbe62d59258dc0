/*
 * Writes the demo's batch files, which work on a queue of numbered files in the pending folder.
 * Each run of the log copy moves one meteor from there into the log and the night directory. The
 * runner either calls the script it is given or, for an upload script, imitates its effects within
 * the demo's folder.
 */
#include "app/demo_scripts.h"

namespace vantrel {
namespace {

std::string Quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

// Batch files. The station hands every script to the runner: the demo's own
// log copy and exit script run as they are; the upload script, whose lines
// name the real drive C: and outside tools, is stood in for.
std::filesystem::path WriteDemoScripts(const DemoLayout& layout) {
  const auto& c = layout.driveC;
  const auto upload = c / "Vantrel" / "upload";
  const auto metrecLog = c / "metrec" / "Metrec.log";
  // The names in the queue have four digits, so sorting by name puts 0002 before 0010, and the "if
  // not defined" keeps the first. The .name file holds the snapshot's final name, and deleting the
  // entry's files lets the next run take the next meteor. With the queue empty, the script still
  // copies the log.
  WriteDemoFile(
      c / "Vantrel" / "Log_copy.bat",
      Lines({
          "@echo off",
          "rem Demo: stands for MetRec and the log copy. Each run MetRec 'detects' the next",
          "rem meteor: its entry goes into Metrec.log and its snapshot into the night directory;",
          "rem then the log is copied to metrec2.log, as a station's Log_copy.bat does.",
          "setlocal",
          "set \"pending=" + layout.pending.string() + "\"",
          "set \"next=\"",
          "for /f \"delims=\" %%f in ('dir /b /o:n \"%pending%\\*.log\" 2^>nul') do "
          "if not defined next set \"next=%%~nf\"",
          "if not defined next goto copy",
          "type \"%pending%\\%next%.log\" >> " + Quoted(metrecLog),
          "for /f \"usebackq delims=\" %%n in (\"%pending%\\%next%.name\") do set \"name=%%n\"",
          "move /y \"%pending%\\%next%.bmp\" \"" + layout.nightDirectory.string() +
              "\\%name%\" >nul",
          "del \"%pending%\\%next%.log\" \"%pending%\\%next%.name\"",
          ":copy",
          "copy /y " + Quoted(metrecLog) + " " + Quoted(c / "metrec" / "metrec2.log") + " >nul",
      }));
  // Without /q, del would ask before deleting by wildcard, and the script would wait for an
  // answer.
  WriteDemoFile(c / "Vantrel" / "exit.bat", Lines({
                                                "@echo off",
                                                "rem Empties the upload folder.",
                                                "del /q \"" + upload.string() + "\\*\" 2>nul",
                                            }));
  const auto runner = c / "demo" / "run-script.bat";
  // Dropping three characters turns c:\Vantrel\a.bmp into Vantrel\a.bmp, which is then put below
  // the demo's drive. The carets keep the echoed parentheses from closing the for block. The first
  // "exit /b 0" keeps the main part from running on into :copy, and the second returns to the loop
  // that called it.
  WriteDemoFile(
      runner,
      Lines({
          "@echo off",
          "rem Demo: the station's scripts come here. The demo's Log_copy.bat and exit.bat",
          "rem run as they are. The upload script stands for its outside tools (IrfanView,",
          "rem ftp, ncftpput) and names the real drive C:, so it is not run: its first line's",
          "rem copy is made on the demo's drive C:, what it would send is shown and kept in",
          "rem demo\\sent, and the upload folder is emptied as its last line does.",
          "setlocal",
          "if /i \"%~nx1\"==\"Log_copy.bat\" goto run",
          "if /i \"%~nx1\"==\"exit.bat\" goto run",
          "set \"sent=" + (c / "demo" / "sent").string() + "\"",
          "if not exist \"%sent%\" mkdir \"%sent%\"",
          "rem Line 1: copy c:\\...\\hhmmss.bmp c:\\...\\NAME50.bmp, on this drive C:.",
          "for /f \"usebackq tokens=1-3\" %%a in (\"%~1\") do if /i \"%%a\"==\"copy\" "
          "call :copy %%b %%c",
          "pushd \"" + upload.string() + "\"",
          "for %%f in (*) do (",
          "  echo demo upload ^(simulated^): %%f",
          "  copy /y \"%%f\" \"%sent%\" >nul",
          ")",
          "popd",
          "copy /y \"%~1\" \"%sent%\" >nul",
          "del /q \"" + upload.string() + "\\*\" 2>nul",
          "exit /b 0",
          ":copy",
          "set \"from=%~1\"",
          "set \"to=%~2\"",
          "copy /y \"" + c.string() + "\\%from:~3%\" \"" + c.string() + "\\%to:~3%\" >nul",
          "exit /b 0",
          ":run",
          "call \"%~1\"",
      }));
  return runner;
}

}  // namespace vantrel
