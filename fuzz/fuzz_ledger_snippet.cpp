// The meteors that a night's ledger owes a publication, through to the web
// snippet: whatever a field holds, each snippet line stays one line of the
// page's script, one single-quoted string that nothing ends early.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/records/ledger_summary.h"
#include "publish/web_snippet.h"

namespace {

void CheckLine(const std::string& line) {
  const std::string_view open = "document.write(";
  if (!line.starts_with(open) || !line.ends_with("');")) std::abort();
  const std::size_t first = line.find('\'');
  const std::size_t last = line.size() - 3;
  if (first == std::string::npos || first >= last) std::abort();
  for (std::size_t i = first + 1; i < last; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c == 0x7F) std::abort();
    if (c == '\'') std::abort();  // a quote would end the string
    if (c == '\\') ++i;           // an escape takes the next byte with it
    if (line.compare(i, 3, "\xE2\x80\xA8") == 0 || line.compare(i, 3, "\xE2\x80\xA9") == 0)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const vantrel::LedgerSummary summary = vantrel::SummarizeLedgerText(text);
  for (const auto& owed : summary.owed) {
    for (const std::string& line : vantrel::WebSnippetLines(owed.meteor, "2026-12-14/15"))
      CheckLine(line);
  }
  return 0;
}
