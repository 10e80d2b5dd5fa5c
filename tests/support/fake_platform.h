#pragma once
// A recording stand-in for the window system. Every call that changes
// something is appended to `log` as one line of text, so tests can assert
// what happened and in which order; the state it answers with is plain data
// the test may set.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/game.h"
#include "rules/platform.h"

namespace varnelle::testing {

class FakePlatform : public Platform {
 public:
  // --- state the fake answers with; tests may change it ---
  std::string caption;
  Extent client{100, 100};
  int nonClientWidth = 2;    // a one-pixel border on each side
  int nonClientHeight = 22;  // border plus a menu bar
  Position position{0, 0};
  bool hasWindowPositions = true;  // false: a Wayland session
  bool minimised = false;
  bool shown = false;
  Extent screen{1024, 768};
  int pixelFactorX = 1;
  int pixelFactorY = 1;
  int timerInterval = 0;
  bool timerEnabled = false;
  std::map<MenuItem, bool> checks;
  std::string commandLine;
  std::string programDirectory = "/opt/varnelle";
  TimeOfDay now{12, 34, 56};
  std::set<std::string> files;               // FileExists answers from this
  std::map<std::string, PixelImage> images;  // ReadImage answers from this
  // Board-size dialog: when set, "Ok" with this choice; otherwise "Cancel".
  bool boardDialogAccepts = false;
  BoardSizeChoice boardDialogChoice;
  // Name window: when set, the text stored by OK; otherwise the close box.
  bool nameDialogAccepts = false;
  std::string nameDialogText;

  // --- what happened ---
  std::vector<std::string> log;
  std::vector<std::string> messageBoxes;
  std::vector<std::string> wavesPlayed;
  int presents = 0;

  void SetCaption(const std::string& text) override;
  Extent OuterSize() const override {
    return {client.width + nonClientWidth, client.height + nonClientHeight};
  }
  Extent ClientSize() const override { return client; }
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;
  Position WindowPosition() const override { return position; }
  void SetWindowPosition(int x, int y) override;
  bool HasWindowPositions() const override { return hasWindowPositions; }
  bool IsMinimised() const override { return minimised; }
  void ShowWindow() override;
  Extent ScreenSize() const override { return screen; }
  int PixelFactorX() const override { return pixelFactorX; }
  int PixelFactorY() const override { return pixelFactorY; }
  void SetTimerInterval(int milliseconds) override;
  void SetTimerEnabled(bool enabled) override;
  bool IsChecked(MenuItem item) const override;
  void SetChecked(MenuItem item, bool checked) override;
  void MessageBox(const std::string& text) override;
  std::string CommandLine() const override { return commandLine; }
  std::string ProgramDirectory() const override { return programDirectory; }
  TimeOfDay Now() const override { return now; }
  bool FileExists(const std::string& path) const override { return files.count(path) != 0; }
  void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                     int w, int h) override;
  bool ReadImage(const std::string& path, PixelImage& image) override;
  void PlayWave(const std::string& file) override;
  void ShowAbout(const std::string& title, const std::string& text, bool withIcon) override;
  bool RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) override;
  bool RunNameDialog(std::string& name) override;

  // Log lines that start with prefix, in order.
  std::vector<std::string> LogStartingWith(const std::string& prefix) const;
};

// Name of a menu item as written in the code, for readable logs.
std::string MenuItemName(MenuItem item);

// A game on the recording fake, the start of most rules tests: use it as a
// base of a fixture or on its own.
struct FakeGame {
  explicit FakeGame(Edition edition = Edition::A) : game(platform, edition) {}
  explicit FakeGame(const EditionTraits& traits) : game(platform, traits) {}

  // Sets the board from a picture (board_picture.h), records every hook
  // into the fake's log and starts the log afresh.
  void Load(const std::vector<std::string_view>& rows);

  int16_t Cell(int column, int row) const { return CellAt(game.board, column, row); }

  FakePlatform platform;
  Game game;
};

// The states' names in log lines and messages.
std::string_view NameOf(GameState state);
std::string_view NameOf(CellMark mark);
std::string_view NameOf(CellOpen open);

// Replaces every hook of the game with one that appends a line to `log`,
// with the state the rules promise at the moment of the call:
//   "ShowOpenedCell 5 open=closed mark=none"
//   "ShowCellMark 5 new=flag overlay=0 mark=none"
//   "DrawFace 2", "PlaySoundCue 1 on=0", "CheckBestTime 12",
//   "ShowClosedCell 3", "DrawCounters", "RepaintWindow", "RepaintStatusPanel",
//   "PaintNewBoard", "RefreshSurface", "SheetLoad", "LoadSettings",
//   "FillCornerTable".
// Pass the fake's own `log` to see hook lines interleaved with platform calls.
void RecordHooks(Game& game, std::vector<std::string>& log);

}  // namespace varnelle::testing
