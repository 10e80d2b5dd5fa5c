#pragma once
// The platform interface on Qt, for the main window of one program.

#include <set>
#include <string>

#include "desktop/local_clock.h"
#include "rules/platform.h"

namespace varnelle {

class GameWindow;
class SoundPlayer;

class QtPlatform : public Platform {
 public:
  QtPlatform(GameWindow& window, std::string commandLine, std::string programDirectory,
             SoundPlayer* sound);

  void SetCaption(const std::string& text) override;
  Extent OuterSize() const override;
  Extent ClientSize() const override;
  void SetOuterWidth(int width) override;
  void SetOuterHeight(int height) override;
  Position WindowPosition() const override;
  void SetWindowPosition(int x, int y) override;
  bool HasWindowPositions() const override;
  bool IsMinimised() const override;
  void ShowWindow() override;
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
  std::string ProgramDirectory() const override { return programDirectory_; }
  TimeOfDay Now() const override;
  bool FileExists(const std::string& path) const override;
  // The view paints from the event loop and has the drawing finished first.
  bool ReadsPresentedPixelsLater() const override { return true; }
  void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                     int w, int h) override;
  void PixelsReady(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y, int w,
                   int h) override;
  bool ReadImage(const std::string& path, PixelImage& image) override;
  void PlayWave(const std::string& file) override;
  void ShowAbout(const std::string& title, const std::string& text, bool withIcon) override;
  bool RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) override;
  bool RunNameDialog(std::string& name) override;

  // While the session or the process ends nobody may be there to dismiss a
  // message box: with this on, messages go to standard error instead, each
  // text once.
  void TellOnStandardError(bool on);

 private:
  GameWindow& window_;
  const std::string commandLine_;
  const std::string programDirectory_;
  SoundPlayer* sound_;
  mutable LocalClock clock_;
  bool onStandardError_ = false;
  std::set<std::string> told_;  // on standard error since it was turned on
};

}  // namespace varnelle
