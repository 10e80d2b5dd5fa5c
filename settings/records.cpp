/*
 * Keeps the best-time table inside the game: a win is checked against its preset's record, a new
 * record is stored with its holder, and the table is shown. Times and names share the preset
 * number, 1 to 3, as their index. Names are stored padded to a fixed length and trimmed again for
 * the dialog and the message box.
 */
#include "settings/records.h"

#include "rules/lifecycle.h"
#include "rules/texts.h"
#include "settings/profile.h"
#include "settings/settings_texts.h"

namespace varnelle {

namespace {

bool IsPreset(int16_t d) { return d >= 1 && d <= 3; }

}  // namespace

std::string Trimmed(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1));
}

std::string FittedName(std::string_view name) {
  int characters = 0;
  size_t end = 0;
  for (; end < name.size(); ++end) {
    if (!IsContinuationByte(name[end]) && ++characters > NameLength) break;
  }
  // The loop has already counted the character it stops at; without this clamp the padding count
  // would be -1, a huge number as size_t.
  if (characters > NameLength) characters = NameLength;
  std::string out(name.substr(0, end));
  out.append(static_cast<size_t>(NameLength - characters), ' ');
  return out;
}

bool IsBestTime(const Game& game, int16_t t) {
  const int16_t d = game.Difficulty;
  // The preset test comes first because it guards the index. An equal time counts: 40 against a
  // stored 40 is a record.
  return IsPreset(d) && game.BestTime[d] >= t;
}

void CheckBestTime(Game& game, int16_t t) {
  if (!IsBestTime(game, t)) return;
  const int16_t d = game.Difficulty;
  // The time is kept even when the name window is closed without a name.
  game.BestTime[d] = t;
  std::string name = Trimmed(game.BestName[d]);
  if (game.platform.RunNameDialog(name)) game.BestName[d] = FittedName(name);
  ShowBestTimes(game);
}

std::string BestTimesText(const Game& game) {
  std::string out(text::kBestTimesTitle);
  out += text::kLineBreak;
  out += text::kLineBreak;
  for (int d = 1; d <= 3; ++d) {
    out += text::kBestTimeLevels[d];
    out += text::kBestTimeGap;
    out += NumberText(game.BestTime[d]);
    out += text::kSecondsUnit;
    out += Trimmed(game.BestName[d]);
    out += text::kLineBreak;
  }
  return out;
}

void ShowBestTimes(Game& game) { game.platform.MessageBoxInColumns(BestTimesText(game)); }

}  // namespace varnelle
