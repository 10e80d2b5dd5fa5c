#pragma once
// The texts of the board-size dialog and the name window, in one place. The
// program and its tests read these; none is spelled anywhere else.

#include <string_view>

namespace varnelle::text {

// Board-size dialog.
inline constexpr std::string_view kBoardSizeCaption = "盤面の変更";
inline constexpr std::string_view kMinesWord = "爆弾";
inline constexpr std::string_view kWidthWord = "横幅";
inline constexpr std::string_view kHeightWord = "縦幅";
inline constexpr std::string_view kBoardSizeOk = "Ok";
inline constexpr std::string_view kBoardSizeCancel = "Cancel";

// Name window.
inline constexpr std::string_view kNameCaption = "ハイスコア！";
inline constexpr std::string_view kNamePrompt = "ハイスコアです。名前を入力してください。";
inline constexpr std::string_view kNameOk = "&OK";

}  // namespace varnelle::text
