/*
 * Writes the three shell scripts that let a demo station run without MetRec and the upload tools,
 * and returns the path of the one that runs upload scripts. The scripts work together through
 * folders alone: the log copy takes one meteor at a time out of the pending folder, the runner
 * empties the upload folder into demo/sent, and the exit script leaves demo/closed behind.
 */
#include "app/demo_scripts.h"

namespace vantrel {
namespace {

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace

// Shell scripts: the log copy and the exit script run as programs; the upload
// script, a batch file, goes to the runner.
std::filesystem::path WriteDemoScripts(const DemoLayout& layout) {
  const auto& c = layout.driveC;
  // A pending meteor is four files with one stem, say 001.log, 001.bmp, 001.name and 001.at. It is
  // held back while the text in 001.at sorts after stationTime, so both need the same sortable
  // form; with no status file yet, now is empty and nothing is held back. Removing 001.log lets
  // the next run take 002.
  WriteDemoFile(
      c / "Vantrel" / "Log_copy.bat",
      "#!/bin/sh\n"
      "# Demo: stands for MetRec and the log copy. Each run MetRec 'detects' the next\n"
      "# meteor: its entry goes into Metrec.log and its snapshot into the night directory;\n"
      "# then the log is copied to metrec2.log, as a station's Log_copy.bat does.\n"
      "pending=" +
          Quoted(layout.pending) +
          "\n"
          "next=$(ls \"$pending\" | grep '\\.log$' | head -n 1)\n"
          "# Not before its time on the station's clock, as its status file tells it.\n"
          "now=$(sed -n 's/.*\"stationTime\": \"\\([^\"]*\\)\".*/\\1/p' " +
          Quoted(c / "Vantrel" / "Vantrel.status.json") +
          " 2>/dev/null)\n"
          "if [ -n \"$next\" ] && [ -n \"$now\" ] && [ \"$(cat \"$pending/${next%.log}.at\")\" \\> \"$now\" ]; then\n"
          "  next=\n"
          "fi\n"
          "if [ -n \"$next\" ]; then\n"
          "  id=${next%.log}\n"
          "  cat \"$pending/$next\" >> " +
          Quoted(c / "metrec" / "Metrec.log") +
          "\n"
          "  mv \"$pending/$id.bmp\" " +
          Quoted(layout.nightDirectory) +
          "/$(cat \"$pending/$id.name\")\n"
          "  rm -f \"$pending/$next\" \"$pending/$id.name\" \"$pending/$id.at\"\n"
          "fi\n"
          "cp " +
          Quoted(c / "metrec" / "Metrec.log") + " " + Quoted(c / "metrec" / "metrec2.log") + "\n",
      true);
  WriteDemoFile(
      c / "Vantrel" / "exit.bat",
      "#!/bin/sh\n# Empties the upload folder, and tells the demo that it has ended.\nrm -f " +
          Quoted(c / "Vantrel" / "upload") + "/*\ntouch " + Quoted(c / "demo" / "closed") + "\n",
      true);
  const auto runner = c / "demo" / "run-upload-script.sh";
  WriteDemoFile(runner,
                "#!/bin/sh\n"
                "# Demo: stands for the upload script's outside tools (IrfanView, ftp, ncftpput).\n"
                "# It copies the snapshot as the script's first line does, shows what the script\n"
                "# would send, keeps a copy in demo/sent, and empties the upload folder as the\n"
                "# script's last line does.\n"
                "script=\"$1\"\n"
                "sent=" +
                    Quoted(c / "demo" / "sent") +
                    "\n"
                    "mkdir -p \"$sent\"\n"
                    "# Line 1: copy c:\\...\\hhmmss.bmp c:\\...\\NAME50.bmp, on this drive C:.\n"
                    "set -- $(head -n 1 \"$script\" | tr -d '\\r')\n"
                    "host() { printf '%s/%s' " +
                    Quoted(c) +
                    " \"$(printf '%s' \"$1\" | sed 's/^[cC]:\\\\//; s/\\\\/\\//g')\"; }\n"
                    "[ \"$1\" = copy ] && cp \"$(host \"$2\")\" \"$(host \"$3\")\"\n"
                    "for f in " +
                    Quoted(c / "Vantrel" / "upload") +
                    "/*; do\n"
                    "  [ -f \"$f\" ] || continue\n"
                    "  echo \"demo upload (simulated): $(basename \"$f\")\" >&2\n"
                    "  cp \"$f\" \"$sent/\"\n"
                    "done\n"
                    "cp \"$script\" \"$sent/\"\n"
                    "rm -f " +
                    Quoted(c / "Vantrel" / "upload") + "/*\n",
                true);
  return runner;
}

}  // namespace vantrel
