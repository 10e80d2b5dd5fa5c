#pragma once
// What a triangle shows, read back from the drawn surface, and the words a
// screen reader says for it. Reading the pixels rather than the cell's state
// tells exactly what the player sees (a lost board with hidden mines, a
// window whose content was lost), whatever the edition.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/sprite_sheet.h"
#include "render/surface.h"
#include "rules/game.h"

namespace varnelle {

struct NamedLook {
  CellImage look;
  std::string_view name;  // what a screen reader says for it
};

// Every look a cell can show, in the order ShownLook tries them.
// clang-format off
inline constexpr std::array<NamedLook, 19> kNamedLooks = {{
    {CellImage::Closed, "閉じたマス"}, {CellImage::Flag, "旗"}, {CellImage::Question, "はてな"},
    {CellImage::Exploded, "爆発した爆弾"}, {CellImage::Mine, "爆弾"},
    {CellImage::WrongFlag, "間違った旗"},
    {NumberImage(0), "0"}, {NumberImage(1), "1"}, {NumberImage(2), "2"}, {NumberImage(3), "3"},
    {NumberImage(4), "4"}, {NumberImage(5), "5"}, {NumberImage(6), "6"}, {NumberImage(7), "7"},
    {NumberImage(8), "8"}, {NumberImage(9), "9"}, {NumberImage(10), "10"},
    {NumberImage(11), "11"}, {NumberImage(12), "12"},
}};
// clang-format on

// The look whose sprite the cell's triangle shows on the surface, or nullopt
// when it matches none (content lost, a sheet that lacks the look).
std::optional<CellImage> ShownLook(const Game& game, const Surface& surface, const Surface& sheet,
                                   int16_t cell);

// The spoken name of a look ("旗", "3", ...); of nullopt, the word for unknown.
std::string_view LookName(std::optional<CellImage> look);

// "3行 5列 上向き 旗": row and column counted from 1, the orientation
// (上向き apex up, 下向き apex down), then the look.
std::string CellAnnouncement(const Game& game, int16_t cell, std::optional<CellImage> look);

// "残りの爆弾 6".
std::string MinesAnnouncement(const Game& game);

// "負け" or "勝ち" once the game has ended, empty while it runs.
std::string_view EndingWord(const Game& game);

// The caption's time and remaining mines in words, and how the game ended.
std::string StatusAnnouncement(const Game& game);

}  // namespace varnelle
