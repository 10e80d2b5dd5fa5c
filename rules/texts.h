#pragma once
// Every text of the game's own that the rules show, in one place. The
// program and its tests read these; none is spelled anywhere else.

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

}  // namespace varnelle::text
