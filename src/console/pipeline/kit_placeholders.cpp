/*
 * Searches the configured upload host, login.cfg and the station's ftp script for the station
 * kit's placeholder values and joins what it finds into one message. Nothing is kept between
 * calls, so both files are read again each time.
 */
#include "console/pipeline/kit_placeholders.h"

#include <iterator>
#include <vector>

#include "console/station_paths.h"
#include "platform/station_error.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {

std::string KitPlaceholderFault(FileSystem& files, const std::string& ftpHost,
                                const std::string& station, int* count) {
  std::string fault;
  int placed = 0;
  const auto add = [&](const std::string& part) { fault += (fault.empty() ? "" : "; ") + part; };
  if (ftpHost == kKitHost) {
    add(std::string("the upload server is still the station kit's placeholder ") + kKitHost +
        " (FtpHost in section [Upload] of " + kSettingsFile + ")");
    ++placed;
  }
  std::vector<std::string> placeholders = {kKitHost};
  placeholders.insert(placeholders.end(), std::begin(kKitLoginPlaceholders),
                      std::end(kKitLoginPlaceholders));
  for (const std::string& file : {std::string("C:\\Vantrel\\login.cfg"), FtpScriptPath(station)}) {
    std::string text;
    try {
      // The whole file is read before the search, so one whose reading fails halfway adds nothing
      // to the message or the count.
      TextReader reader(files, files.HostPath(file));
      while (!reader.Eof()) text += reader.ReadLine() + "\n";
    } catch (const StationError&) {
      continue;  // a missing file shows when the upload script runs
    }
    std::string found;
    int inFile = 0;
    for (const std::string& placeholder : placeholders)
      if (text.find(placeholder) != std::string::npos) {
        found += (found.empty() ? "" : ", ") + placeholder;
        ++inFile;
      }
    if (inFile == 1) add(file + " still holds the station kit's placeholder " + found);
    if (inFile > 1) add(file + " still holds the station kit's placeholders (" + found + ")");
    // Counted per place, not per distinct value: the kit's host in both FtpHost and the ftp script
    // makes 2, and a file with two placeholders adds one part to the message but 2 here.
    placed += inFile;
  }
  if (count) *count = placed;
  return fault;
}

}  // namespace vantrel
