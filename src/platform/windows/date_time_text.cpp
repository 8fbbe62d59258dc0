/*
 * Turns a local moment into text in the user's own regional format: the short date, then the time
 * of day unless it is midnight. Windows builds both parts as wide text, and a helper converts each
 * to UTF-8.
 */
#include <windows.h>

#include "platform/date_time_text.h"

namespace vantrel {
namespace {

std::string Utf8(const wchar_t* text) {
  // The length -1 makes the size count the closing zero, so "9:05" gives 5; a size of 1 is an
  // empty text and 0 a failure. The zero is written too, then popped.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();
  return bytes;
}

}  // namespace

// The user's regional settings are read at each call: a change takes effect at once.
SystemDateTimeText::SystemDateTimeText() = default;

std::string SystemDateTimeText::Format(LocalTime moment) {
  const CivilFields civil = ToCivil(moment);
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(civil.year);
  time.wMonth = static_cast<WORD>(civil.month);
  time.wDay = static_cast<WORD>(civil.day);
  time.wDayOfWeek = static_cast<WORD>(civil.weekday);
  time.wHour = static_cast<WORD>(civil.hour);
  time.wMinute = static_cast<WORD>(civil.minute);
  time.wSecond = static_cast<WORD>(civil.second);
  wchar_t date[128] = L"";
  GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128, nullptr);
  std::string text = Utf8(date);
  if (!IsMidnight(civil)) {
    wchar_t clock[128] = L"";
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, clock, 128);
    text += " " + Utf8(clock);
  }
  return text;
}

}  // namespace vantrel
