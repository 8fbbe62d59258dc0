// The journal and the night's ledger (or, for a night before the ledger, the
// records of the uploads and of their checks), read back into the night
// report: whatever they hold, no tag of theirs reaches the page, and no
// control byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/records/night_journal.h"
#include "console/records/night_report_writer.h"
#include "console/records/publication_ledger.h"
#include "platform/text_file.h"
#include "support/memory_file_system.h"

namespace {

void Write(vantrel::FileSystem& files, const std::string& path, std::string_view bytes) {
  const auto host = files.HostPath(path);
  files.CreateFolders(host.parent_path());
  const auto file = files.Open(host, vantrel::FileMode::kWrite);
  file->Write(bytes);
  file->Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The input is cut into the four files at '\x01' bytes.
  std::string_view parts[4];
  for (auto& part : parts) {
    const std::size_t end = text.find('\x01');
    part = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  vantrel::testing::MemoryFileSystem files;
  const std::string night = "20261214";
  Write(files, std::string(vantrel::kJournalFolder) + night + ".txt", parts[0]);
  const std::string folder = vantrel::kJournalFolder;
  Write(files, folder + night + ".meteors.txt", parts[1]);
  Write(files, folder + night + ".checks.txt", parts[2]);
  if (!parts[3].empty()) Write(files, vantrel::LedgerPath(night), parts[3]);
  vantrel::NightReportSources sources;
  sources.night = night;
  sources.station = "HUBU1";
  sources.nightSpan = "2026-12-14/15";
  sources.nightDirectory = "c:\\metrec\\data\\20261214\\";
  sources.waiting = 0;
  sources.failedWaiting = 0;
  sources.utcOffsetMinutes = 60;
  const std::string html = vantrel::NightReportHtml(vantrel::GatherNightReport(files, sources));
  for (const std::string_view tag : {"<script", "<iframe", "<a href=\"javascript"})
    if (html.find(tag) != std::string::npos) std::abort();
  // The only images are the thumbnails the report makes.
  const auto count = [&](std::string_view part) {
    std::size_t n = 0;
    for (auto at = html.find(part); at != std::string::npos; at = html.find(part, at + 1)) ++n;
    return n;
  };
  if (count("<img") != count("<img class=\"thumb\" src=\"")) std::abort();
  for (const char c : html)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) std::abort();
  return 0;
}
