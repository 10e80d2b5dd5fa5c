#pragma once
// Every text of the game's own that the rules show, in one place. The
// program and its tests read these; none is spelled anywhere else.

#include <array>
#include <string_view>

namespace varnelle::text {

inline constexpr char kLineBreak = '\r';  // character 13 breaks a line in message texts

inline constexpr std::string_view kTitle = "Varnelle";
inline constexpr std::string_view kTimePrefix = "T:";
inline constexpr std::string_view kMinesPrefix = " R:";
inline constexpr std::string_view kWonSuffix = " R:0";

inline constexpr std::string_view kPomuLine1 = "Tarneさん、２年間笑顔をありがとう。";
inline constexpr std::string_view kPomuLine2A = "そして、さよなら・・・。";
inline constexpr std::string_view kPomuLine2B = "そして、さよなら・・・・。";

inline constexpr std::string_view kSwitchSheet = "/L";
inline constexpr std::string_view kSwitchDump = "/r";
inline constexpr std::string_view kSwitchPomu = "/pomu";

inline constexpr std::string_view kSheetFile = "T_all2.bmp";

// Holders of the empty records, by preset 1..3 (index 0 unused).
inline constexpr std::array<std::string_view, 4> kDefaultBestNames = {"", "Pelbo", "Moriv",
                                                                      "Zotto"};

}  // namespace varnelle::text

namespace varnelle::text {

inline constexpr std::string_view kAboutTitleA = "Varnelle32f V0.4c";
inline constexpr std::string_view kAboutTitleB = "Varnelle32 Ver 0.4c";
inline constexpr std::string_view kCopyright = "Copyright (C) 2026 The Varnelle developers";
inline constexpr std::string_view kNotAffiliated = "ゲームとMicrosoftとは関係ありません!";
// The program files, looked for in the current directory for the about
// box's icon.
inline constexpr std::string_view kProgramFileA = "ostrel32f";
inline constexpr std::string_view kProgramFileB = "ostrel32";

}  // namespace varnelle::text
