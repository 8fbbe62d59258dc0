#pragma once

#include <cstdint>

namespace vantrel {

inline constexpr const char* kStartupFile = "C:\\Vantrel\\Vantrel_init.txt";
inline constexpr const char* kLogCopyScript = "c:\\Vantrel\\Log_copy.bat";
inline constexpr const char* kExitScript = "c:\\Vantrel\\exit.bat";
inline constexpr const char* kMeteorLogCopy = "c:\\metrec\\metrec2.log";
// A night's log holds some hundred bytes a meteor: a copy beyond this is not
// one, and is not read.
inline constexpr std::uint64_t kLogCopyLimit = std::uint64_t{64} * 1024 * 1024;
inline constexpr const char* kLogCopyKind = "a night's log of MetRec's";
inline constexpr const char* kUploadScript = "C:\\Vantrel\\FTP_Sidral.bat";
inline constexpr const char* kSettingsFile = "C:\\Vantrel\\Vantrel.ini";
// The station kit's upload host, which the operator replaces.
inline constexpr const char* kKitHost = "ftp.example.org";
// The folder that the upload script's conversion and deletion lines name.
inline constexpr const char* kFixedUploadFolder = "c:\\vantrel\\upload\\";

inline constexpr std::uint32_t kStartupWaitMs = 15000;
inline constexpr std::uint32_t kScriptWaitMs = 10000;
// With OnSnapshot: how often the log copy's wait looks whether its script has
// ended; and how often, how long apart, a snapshot's entry is looked for.
inline constexpr std::uint32_t kLogCopyLookMs = 100;
inline constexpr int kSnapshotLooks = 3;
inline constexpr std::int64_t kSnapshotLookMs = 5000;
// How often an upload tick looks whether the site upload it waits for has ended.
inline constexpr std::uint32_t kSiteUploadWaitStepMs = 250;
// Catching up on a backlog: the least time from one upload tick's start to
// the next, and how often a running upload script is looked at meanwhile.
inline constexpr std::int64_t kCatchUpGapMs = 20000;
inline constexpr std::int64_t kCatchUpLookMs = 1000;

}  // namespace vantrel
