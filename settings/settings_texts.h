#pragma once
// The texts of the settings file and the best-time table, in one place. The
// program and its tests read these; none is spelled anywhere else.

#include <array>
#include <string_view>

#include "rules/texts.h"

namespace varnelle::text {

inline constexpr std::string_view kSettingsFile = "Ostrel.INI";
inline constexpr std::string_view kSettingsSection = "Ostrel";

inline constexpr std::string_view kWriteFailed = "Error While writing profile string.";

// Shown once at the start, after the file's path and a line end, when the
// settings file is not a regular file (a FIFO, a device) or is too large.
inline constexpr std::string_view kFileRefused =
    "設定ファイルが普通のファイルでないか、大きすぎます（64 KB まで）。"
    "読み込まずに初期設定で始め、このファイルには書き込みません。";

// The holders of the empty records, kDefaultBestNames, are in rules/texts.h:
// a new game's records start with them.

// The best-time message box.
inline constexpr std::string_view kBestTimesTitle = "ハイスコア";
inline constexpr std::array<std::string_view, 4> kBestTimeLevels = {"", "初級:", "中級:", "上級:"};
inline constexpr std::string_view kBestTimeGap = "   ";
inline constexpr std::string_view kSecondsUnit = " 秒   ";

}  // namespace varnelle::text
