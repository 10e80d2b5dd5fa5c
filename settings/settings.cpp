#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/board.h"
#include "rules/options.h"
#include "rules/presets.h"
#include "settings/profile.h"
#include "settings/records.h"
#include "settings/settings_folder.h"
#include "settings/settings_texts.h"

namespace varnelle {

namespace {

constexpr int16_t kDefaultSide = 8;
constexpr int16_t kDefaultMines = 7;
constexpr int16_t kSoundOnValue = 3;  // the file keeps the sound option as 3, not 1

int FactorX(const Game& g) { return std::max(1, g.PixelFactorX); }
int FactorY(const Game& g) { return std::max(1, g.PixelFactorY); }

// --- window position: the file keeps screen pixels, the window moves in
// window units ---

// The edge that centres the window on one axis, in pixels, rounded down.
int CentredEdge(int screenUnits, int windowUnits, int factor) {
  return static_cast<int>(std::floor((screenUnits - windowUnits) / (2.0 * factor)));
}

int CentredLeft(const Game& g) {
  return CentredEdge(g.platform.ScreenSize().width, g.platform.OuterSize().width, FactorX(g));
}

int CentredTop(const Game& g) {
  return CentredEdge(g.platform.ScreenSize().height, g.platform.OuterSize().height, FactorY(g));
}

// A stored edge inside the screen is used, anything else centres the window.
int PlacedEdge(int16_t stored, int screenUnits, int factor, int centred) {
  const bool inside = stored > 0 && stored < screenUnits / static_cast<double>(factor);
  return (inside ? stored : centred) * factor;
}

// An edge in pixels as the file keeps it: whole numbers plainly, a fraction
// after a decimal point (reading takes the integer part), in the fewest
// digits that read back as the same float. Such a value always has a
// fraction, so the shortest form is never an exponent form. (Written with
// printf rather than std::to_chars, which not every standard library offers
// for floats.)
std::string PixelText(int units, int factor) {
  if (units % factor == 0) return std::to_string(units / factor);
  const float value = static_cast<float>(units) / factor;
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

// --- reading: each function applies one key's value as read ---

// A side below the smallest board is a damaged entry and takes the default;
// one beyond the largest is pulled to it.
int16_t SideFromFile(int16_t v) {
  return v < kMinBoardSide ? kDefaultSide : std::min(v, kMaxBoardSide);
}

void ReadHeight(Game& g, int16_t v) { g.board.BoardHeight = SideFromFile(v); }

void ReadWidth(Game& g, int16_t v) {
  g.board.BoardWidth = SideFromFile(v);
  g.board.CellCount = static_cast<int16_t>(g.board.BoardWidth * g.board.BoardHeight);
}

// At least one mine, and at least one cell free of mines.
void ReadMines(Game& g, int16_t v) {
  const int16_t mines = v < 1 ? kDefaultMines : v;
  g.board.MineCount = std::min(mines, static_cast<int16_t>(g.board.CellCount - 1));
}

// A preset replaces the sizes just read; the custom board keeps them.
void ReadDifficulty(Game& g, int16_t v) {
  if (v >= 1 && v <= static_cast<int16_t>(kPresets.size())) {
    const Preset& p = kPresets[v - 1];
    SetBoardSize(g.board, p.BoardWidth, p.BoardHeight, p.MineCount);
  } else if (v != kCustomDifficulty) {
    return;
  }
  CheckBoardChoice(g, kBoardChoiceItems[v - 1]);
  g.Difficulty = v;
}

// Without window positions the edge is not applied; it is what a save
// writes unless the file holds a value of its own (KeepStoredPosition).
void ReadXpos(Game& g, int16_t v) {
  const int x = PlacedEdge(v, g.platform.ScreenSize().width, FactorX(g), CentredLeft(g));
  if (!g.platform.HasWindowPositions()) {
    g.StoredPosition[0] = PixelText(x, FactorX(g));
    return;
  }
  g.platform.SetWindowPosition(x, g.platform.WindowPosition().y);
}

void ReadYpos(Game& g, int16_t v) {
  const int y = PlacedEdge(v, g.platform.ScreenSize().height, FactorY(g), CentredTop(g));
  if (!g.platform.HasWindowPositions()) {
    g.StoredPosition[1] = PixelText(y, FactorY(g));
    return;
  }
  g.platform.SetWindowPosition(g.platform.WindowPosition().x, y);
}

template <int kPreset>
void ReadTime(Game& g, int16_t v) {
  g.BestTime[kPreset] = v < 0 ? kTimeCap : v;
}

template <int kPreset>
void ReadName(Game& g, std::string_view v) {
  g.BestName[kPreset] = FittedName(v.empty() ? text::kDefaultBestNames[kPreset] : v);
}

void ReadDispBomb(Game& g, int16_t v) {
  if (v != 0 && v != 1) return;
  g.platform.SetChecked(MenuItem::Menu_Game_BombVisi, v == 1);
  if (g.Traits().faceResetsInPlace) g.MinesHiddenAtLoss = false;
}

void ReadNX(Game& g, int16_t v) {
  if (v < 1 || v > static_cast<int16_t>(kScaleItems.size())) return;
  SetScale(g, v);
}

void ReadAllOpen(Game& g, int16_t v) {
  if (v == 0 || v == 1) g.platform.SetChecked(MenuItem::Menu_Game_AllOpen, v == 1);
}

void ReadSound(Game& g, int16_t v) {
  g.platform.SetChecked(MenuItem::Menu_Game_Sound, v == kSoundOnValue);
}

void ReadCTRL(Game& g, int16_t v) { g.platform.SetChecked(MenuItem::Menu_Game_CTRLLOCK, v == 1); }

void ReadAutoRefresh(Game& g, int16_t v) {
  g.platform.SetChecked(MenuItem::Menu_Game_AutoRef, v == 1);
}

// --- writing: each function gives one key's value as saved ---

std::string CheckText(const Game& g, MenuItem item, std::string_view on = "1") {
  return std::string(g.Checked(item) ? on : "0");
}

std::string WriteDifficulty(const Game& g) { return std::to_string(g.Difficulty); }
std::string WriteHeight(const Game& g) { return std::to_string(g.board.BoardHeight); }
std::string WriteWidth(const Game& g) { return std::to_string(g.board.BoardWidth); }
std::string WriteMines(const Game& g) { return std::to_string(g.board.MineCount); }
std::string WriteXpos(const Game& g) {
  if (!g.platform.HasWindowPositions()) return g.StoredPosition[0];
  return PixelText(g.platform.WindowPosition().x, FactorX(g));
}
std::string WriteYpos(const Game& g) {
  if (!g.platform.HasWindowPositions()) return g.StoredPosition[1];
  return PixelText(g.platform.WindowPosition().y, FactorY(g));
}

template <int kPreset>
std::string WriteTime(const Game& g) {
  return std::to_string(g.BestTime[kPreset]);
}

// Leading blanks go, trailing ones stay: the file shows the padded name.
// Control characters become blanks first, so none of them can leave a
// leading blank behind.
template <int kPreset>
std::string WriteName(const Game& g) {
  const std::string name = BlankControlCharacters(g.BestName[kPreset]);
  return name.substr(std::min(name.find_first_not_of(' '), name.size()));
}

std::string WriteDispBomb(const Game& g) { return CheckText(g, MenuItem::Menu_Game_BombVisi); }
std::string WriteNX(const Game& g) { return std::to_string(std::lround(g.ViewScale)); }
std::string WriteAllOpen(const Game& g) { return CheckText(g, MenuItem::Menu_Game_AllOpen); }
std::string WriteSound(const Game& g) {
  return CheckText(g, MenuItem::Menu_Game_Sound, std::to_string(kSoundOnValue));
}
std::string WriteCTRL(const Game& g) { return CheckText(g, MenuItem::Menu_Game_CTRLLOCK); }
std::string WriteAutoRefresh(const Game& g) { return CheckText(g, MenuItem::Menu_Game_AutoRef); }

// --- the key table ---

// What a missing key reads as: a number, a text (for the text keys), or the
// edge that centres the window on one axis.
struct Missing {
  int16_t number = 0;
  std::string_view text = {};
  int (*centred)(const Game&) = nullptr;
};
constexpr Missing Number(int16_t n) { return {n, {}, nullptr}; }
constexpr Missing Text(std::string_view t) { return {0, t, nullptr}; }
constexpr Missing Centred(int (*edge)(const Game&)) { return {0, {}, edge}; }

// How a value read is applied; a key is read as a text or as a number.
struct Reader {
  void (*number)(Game&, int16_t) = nullptr;
  void (*text)(Game&, std::string_view) = nullptr;
};
constexpr Reader Reads(void (*f)(Game&, int16_t)) { return {f, nullptr}; }
constexpr Reader Reads(void (*f)(Game&, std::string_view)) { return {nullptr, f}; }

struct SettingsKey {
  std::string_view key;
  // The refresh option this key stores: only the editions whose row names it
  // keep the key. Empty for the keys every edition keeps.
  std::optional<MenuItem> refreshItem;
  int8_t writeOrder;  // place in a save; the table itself is in reading order
  Missing missing;
  Reader read;
  std::string (*write)(const Game&);
};

constexpr std::optional<MenuItem> kBoth = std::nullopt;
constexpr std::optional<MenuItem> kAllOpen = MenuItem::Menu_Game_AllOpen;
constexpr std::optional<MenuItem> kAutoRef = MenuItem::Menu_Game_AutoRef;

constexpr const auto& kNames = text::kDefaultBestNames;

// Difficulty is read after the three sizes, so that a preset overrides them,
// and written first.
// clang-format off
constexpr std::array<SettingsKey, 18> kSettingsKeys = {{
    // key, kept by, place in a save, what a missing key reads as, read, write
    {"Height",      kBoth,    1,  Number(8),            Reads(ReadHeight),      WriteHeight},
    {"Width",       kBoth,    2,  Number(8),            Reads(ReadWidth),       WriteWidth},
    {"Mines",       kBoth,    3,  Number(8),            Reads(ReadMines),       WriteMines},
    {"Difficulty",  kBoth,    0,  Number(1),            Reads(ReadDifficulty),  WriteDifficulty},
    {"Xpos",        kBoth,    4,  Centred(CentredLeft), Reads(ReadXpos),        WriteXpos},
    {"Ypos",        kBoth,    5,  Centred(CentredTop),  Reads(ReadYpos),        WriteYpos},
    {"Time1",       kBoth,    6,  Number(kTimeCap),     Reads(ReadTime<1>),     WriteTime<1>},
    {"Time2",       kBoth,    7,  Number(kTimeCap),     Reads(ReadTime<2>),     WriteTime<2>},
    {"Time3",       kBoth,    8,  Number(kTimeCap),     Reads(ReadTime<3>),     WriteTime<3>},
    {"Name1",       kBoth,    9,  Text(kNames[1]),      Reads(ReadName<1>),     WriteName<1>},
    {"Name2",       kBoth,    10, Text(kNames[2]),      Reads(ReadName<2>),     WriteName<2>},
    {"Name3",       kBoth,    11, Text(kNames[3]),      Reads(ReadName<3>),     WriteName<3>},
    {"DispBomb",    kBoth,    12, Number(0),            Reads(ReadDispBomb),    WriteDispBomb},
    {"NX",          kBoth,    13, Number(1),            Reads(ReadNX),          WriteNX},
    {"AllOpen",     kAllOpen, 14, Number(0),            Reads(ReadAllOpen),     WriteAllOpen},
    {"Sound",       kBoth,    15, Number(0),            Reads(ReadSound),       WriteSound},
    {"CTRL",        kBoth,    16, Number(0),            Reads(ReadCTRL),        WriteCTRL},
    {"AutoRefresh", kAutoRef, 17, Number(0),            Reads(ReadAutoRefresh), WriteAutoRefresh},
}};
// clang-format on

bool BelongsTo(const SettingsKey& k, const EditionTraits& edition) {
  return !k.refreshItem || *k.refreshItem == edition.refreshItem;
}

void Load(Game& g, const SettingsKey& k, const std::string& path) {
  const std::string_view section = text::kSettingsSection;
  if (k.read.text != nullptr) {
    k.read.text(g, ReadProfileString(section, k.key, k.missing.text, path));
  } else {
    const int missing = k.missing.centred != nullptr ? k.missing.centred(g) : k.missing.number;
    k.read.number(g, ReadProfileInt(section, k.key, missing, path));
  }
}

// A window system without window positions cannot tell where the player
// left the window, so the place another session stored stays as it is, text
// and all. A key that is missing or empty keeps what reading it gave: the
// centred place a first start writes.
void KeepStoredPosition(Game& g, const std::string& path) {
  const std::array<std::string_view, 2> keys = {"Xpos", "Ypos"};
  for (size_t axis = 0; axis < keys.size(); ++axis) {
    std::string stored = ReadProfileString(text::kSettingsSection, keys[axis], "", path);
    if (!stored.empty()) g.StoredPosition[axis] = std::move(stored);
  }
}

}  // namespace

std::string SettingsPath(const Game& game) {
  const std::string& dir = game.ProgramDirectory;
  std::string path = dir;
  if (!dir.empty() && dir.back() != '/') path += '/';
  path += text::kSettingsFile;
  return path.substr(path.find_first_not_of(' '));
}

void LoadSettings(Game& game) {
  const std::string& chosen = game.settingsFile.read;
  const std::string path = chosen.empty() ? SettingsPath(game) : chosen;
  const std::string& written = game.settingsFile.write;
  const std::string writePath = written.empty() ? SettingsPath(game) : written;
  // A FIFO, a device or a huge file in place of the settings file is no
  // settings file: it is named once and never written; reads take it for a
  // missing file, so the defaults apply.
  std::string refused;
  for (const std::string& file : {path, writePath}) {
    if (refused.empty() && ProfileFileState(file) == ProfileFileStatus::kRefused) refused = file;
  }
  if (!refused.empty()) {
    game.settingsFile.leftAlone = true;
    game.platform.MessageBox(refused + "\r" + std::string(text::kFileRefused));
  }
  // Temporary files lie beside the file that is written, not the one read.
  RemoveStrayProfileFiles(writePath);
  for (const SettingsKey& k : kSettingsKeys) {
    if (BelongsTo(k, game.Traits())) Load(game, k, path);
  }
  if (!game.platform.HasWindowPositions()) KeepStoredPosition(game, path);
}

bool SaveSettings(Game& game) {
  std::array<const SettingsKey*, kSettingsKeys.size()> order{};
  for (size_t i = 0; i < kSettingsKeys.size(); ++i) order[i] = &kSettingsKeys[i];
  std::sort(order.begin(), order.end(), [](const SettingsKey* a, const SettingsKey* b) {
    return a->writeOrder < b->writeOrder;
  });
  if (game.settingsFile.leftAlone) return true;  // the start said why
  const std::string& chosen = game.settingsFile.write;
  const std::string path = chosen.empty() ? SettingsPath(game) : chosen;
  if (game.settingsFile.makeFolder && !game.settingsFile.nowhere) MakeSettingsFolder(path);
  std::vector<ProfileEntry> entries;
  for (const SettingsKey* k : order) {
    if (BelongsTo(*k, game.Traits())) entries.push_back({k->key, k->write(game)});
  }
  // One replacement of the file: a save is never half done. When it fails,
  // no key was written, and each one is reported as before.
  if (!game.settingsFile.nowhere && WriteProfileStrings(text::kSettingsSection, entries, path)) {
    return true;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    game.platform.MessageBox(std::string(text::kWriteFailed));
  }
  return false;
}

void InstallSettingsHooks(Game& game) {
  game.hooks.LoadSettings = [&game] { LoadSettings(game); };
  game.hooks.CheckBestTime = [&game](int16_t t) { CheckBestTime(game, t); };
}

}  // namespace varnelle
