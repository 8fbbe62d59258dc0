#include "publish/upload_script.h"

#include "publish/upload_names.h"

namespace vantrel {

std::vector<std::string> UploadScriptHead(const UploadScriptInputs& in) {
  return {
      "copy " + in.nightDirectory + in.timeDigits + ".bmp " + in.uploadDirectory + in.station +
          "50.bmp",
      "cd c:\\",
      "cd vantrel",
      "sleep 10",
      "cd c:\\",
      "cd program files",
      "cd irfanview",
      "i_view32 c:\\vantrel\\upload\\" + in.station +
          "50.bmp /resize=(384,288) /resample /convert=c:\\vantrel\\upload\\" + in.station +
          "50.jpg /jpgq=90 /silent",
      "cd c:\\",
      "cd vantrel",
      "sleep 10",
  };
}

std::vector<std::string> UploadScriptTail(const UploadScriptInputs& in) {
  // The deletion must follow both ncftpput lines, since it removes the files they send; /Q keeps
  // it from asking for confirmation.
  std::vector<std::string> lines{
      "ftp -s:" + FtpScriptPath(in.station) + " " + in.ftpHost,
      "ncftpput -f c:\\Vantrel\\login.cfg -F \\\\ " + in.uploadDirectory + in.station + "50.jpg",
      "ncftpput -f c:\\Vantrel\\login.cfg -F \\\\ " + in.uploadDirectory + in.station + "50.txt",
      "del c:\\Vantrel\\upload\\*.* /Q",
  };
  if (in.pause) lines.push_back("pause");
  return lines;
}

std::string UploadLine(const std::string& timeDigits) {
  return timeDigits + "  uploaded";
}

std::string NoSnapshotLine(const std::string& timeDigits) {
  return timeDigits + "  given up: no snapshot";
}

std::string WaitsLine(const std::string& timeDigits, int uploads) {
  return timeDigits + "  waits: not on the server after " + std::to_string(uploads) + " uploads";
}

}  // namespace vantrel
