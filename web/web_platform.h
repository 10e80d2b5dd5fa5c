#pragma once
// The platform interface in a web page: the page's script (library.js)
// carries out what the core asks of the window system. The page shows the
// core's pixels on a canvas, keeps the menu check marks in its menus and
// runs its dialogs inside the page.
//
// A page cannot wait for the player inside a call: the two dialogs that
// give an answer are run by the page first, and the core's call then
// receives the answer the page set with Answer...(). A call that finds no
// answer behaves as the dialog's Cancel. Message boxes return at once; the
// page shows them one after another, modal, over the game.

#include <array>
#include <optional>
#include <string>

#include "rules/game.h"
#include "rules/platform.h"

namespace varnelle {

class WebPlatform : public Platform {
 public:
  explicit WebPlatform(std::string commandLine) : commandLine_(std::move(commandLine)) {}

  // The answers of the dialogs the page has run, for the next call.
  void AnswerBoardSize(std::optional<BoardSizeChoice> choice) { boardAnswer_ = choice; }
  void AnswerName(std::optional<std::string> name) { nameAnswer_ = std::move(name); }
  // Tests fix the clock so that a seeded game draws the same mines.
  void FixTime(std::optional<TimeOfDay> time) { fixedTime_ = time; }
  int Border() const;

  void SetCaption(const std::string& text) override;
  Extent OuterSize() const override;
  Extent ClientSize() const override { return {clientWidth_, clientHeight_}; }
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;
  Position WindowPosition() const override { return position_; }
  void SetWindowPosition(int x, int y) override { position_ = {x, y}; }
  bool IsMinimised() const override;
  void ShowWindow() override {}
  Extent ScreenSize() const override;
  int PixelFactorX() const override { return 1; }
  int PixelFactorY() const override { return 1; }
  void SetTimerInterval(int milliseconds) override;
  void SetTimerEnabled(bool enabled) override;
  bool IsChecked(MenuItem item) const override;
  void SetChecked(MenuItem item, bool checked) override;
  void MessageBox(const std::string& text) override;
  void MessageBoxInColumns(const std::string& text) override;
  std::string CommandLine() const override { return commandLine_; }
  std::string ProgramDirectory() const override;
  TimeOfDay Now() const override;
  bool FileExists(const std::string& path) const override;
  void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                     int w, int h) override;
  // The canvas is updated at the event's end (EndEvent), after the
  // program has finished the surface's waiting drawing.
  bool ReadsPresentedPixelsLater() const override { return true; }
  bool ReadImage(const std::string& path, PixelImage& image) override;
  void PlayWave(const std::string& file) override;
  void ShowAbout(const std::string& title, const std::string& text, bool withIcon) override;
  bool RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) override;
  bool RunNameDialog(std::string& name) override;

  // Every call from the page starts with this: the time of day is read
  // once per event, as the moves of one event happen at one moment.
  void BeginEvent();
  // Shows on the canvas what the event has presented, in one update; the
  // surface's waiting drawing must be done first.
  void EndEvent();

  // The game whose scale the window's border follows.
  void Attach(const Game& game) { game_ = &game; }

 private:
  const std::string commandLine_;
  // The page has no window place; a stored one is kept as read, so that a
  // settings file taken back to the desktop still holds it.
  Position position_{0, 0};
  int clientWidth_ = 100;
  int clientHeight_ = 100;
  const Game* game_ = nullptr;
  std::optional<BoardSizeChoice> boardAnswer_;
  std::optional<std::string> nameAnswer_;
  std::optional<TimeOfDay> fixedTime_;
  TimeOfDay now_;
  // The check marks, which the page's menus show; only the game sets them.
  std::array<bool, static_cast<size_t>(MenuItem::kCount)> checked_{};
  // What was presented since the event began: the surface and the union of
  // the rectangles (none when empty).
  const uint32_t* presented_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// The folder of the page's files in the program's file system: the
// settings file lives there, as beside the desktop program.
inline constexpr char kWebProgramDirectory[] = "/varnelle";

}  // namespace varnelle
