#include "app/demo_scripts.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

// A batch file is read in the console's code page: the demo's folder, which
// may hold any letter, is never written into one. Each script names the
// demo's drive C: by its own place in it (%~dp0), and its folders relative to that.
std::string InDrive(const std::filesystem::path& path, const std::filesystem::path& c) {
  return "%c%\\" + Utf8FromPath(path.lexically_relative(c));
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
  const std::string upload = "%c%\\Vantrel\\upload";
  const std::string metrecLog = "\"%c%\\metrec\\Metrec.log\"";
  WriteDemoFile(
      c / "Vantrel" / "Log_copy.bat",
      Lines({
          "@echo off",
          "rem Demo: stands for MetRec and the log copy. Each run MetRec 'detects' the next",
          "rem meteor: its entry goes into Metrec.log and its snapshot into the night directory;",
          "rem then the log is copied to metrec2.log, as a station's Log_copy.bat does.",
          "setlocal",
          "set \"c=%~dp0..\"",
          "set \"pending=" + InDrive(layout.pending, c) + "\"",
          "set \"next=\"",
          "for /f \"delims=\" %%f in ('dir /b /o:n \"%pending%\\*.log\" 2^>nul') do "
          "if not defined next set \"next=%%~nf\"",
          "if not defined next goto copy",
          "type \"%pending%\\%next%.log\" >> " + metrecLog,
          "for /f \"usebackq delims=\" %%n in (\"%pending%\\%next%.name\") do set \"name=%%n\"",
          "move /y \"%pending%\\%next%.bmp\" \"" + InDrive(layout.nightDirectory, c) +
              "\\%name%\" >nul",
          "del \"%pending%\\%next%.log\" \"%pending%\\%next%.name\" \"%pending%\\%next%.at\"",
          ":copy",
          "copy /y " + metrecLog + " \"%c%\\metrec\\metrec2.log\" >nul",
      }));
  WriteDemoFile(c / "Vantrel" / "exit.bat", Lines({
                                                "@echo off",
                                                "rem Empties the upload folder, and tells the",
                                                "rem demo that it has ended.",
                                                "del /q \"%~dp0upload\\*\" 2>nul",
                                                "echo closed> \"%~dp0..\\demo\\closed\"",
                                            }));
  const auto runner = c / "demo" / "run-script.bat";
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
          "set \"c=%~dp0..\"",
          "if /i \"%~nx1\"==\"Log_copy.bat\" goto run",
          "if /i \"%~nx1\"==\"exit.bat\" goto run",
          "set \"sent=%c%\\demo\\sent\"",
          "if not exist \"%sent%\" mkdir \"%sent%\"",
          "rem Line 1: copy c:\\...\\hhmmss.bmp c:\\...\\NAME50.bmp, on this drive C:.",
          "for /f \"usebackq tokens=1-3\" %%a in (\"%~1\") do if /i \"%%a\"==\"copy\" "
          "call :copy %%b %%c",
          "pushd \"" + upload + "\"",
          "for %%f in (*) do (",
          "  echo demo upload ^(simulated^): %%f",
          "  copy /y \"%%f\" \"%sent%\" >nul",
          ")",
          "popd",
          "copy /y \"%~1\" \"%sent%\" >nul",
          "del /q \"" + upload + "\\*\" 2>nul",
          "exit /b 0",
          ":copy",
          "set \"from=%~1\"",
          "set \"to=%~2\"",
          "copy /y \"%c%\\%from:~3%\" \"%c%\\%to:~3%\" >nul",
          "exit /b 0",
          ":run",
          "call \"%~1\"",
      }));
  return runner;
}

}  // namespace vantrel
