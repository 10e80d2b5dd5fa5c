/*
 * Records what the game asks of its window system and answers from plain fields, without opening a
 * window or running a timer. Setters store the new value and append a line to the log, while the
 * dialogs and ReadImage log the request and then reply with what the test prepared. RecordHooks
 * sends the game's own hooks to a log in the same style. FakeGame::Load joins the two in one log,
 * so their relative order can be checked.
 */
#include "tests/support/fake_platform.h"

#include "tests/support/board_picture.h"

namespace varnelle::testing {

std::string MenuItemName(MenuItem item) { return std::string(NameOf(item)); }

void FakeGame::Load(const std::vector<std::string_view>& rows) {
  SetBoardFromPicture(game, rows);
  RecordHooks(game, platform.log);
  // Cleared last, so lines logged during construction or loading do not show up in a test. Only
  // the log is emptied: messageBoxes, wavesPlayed and presents keep what they hold.
  platform.log.clear();
}

void FakePlatform::SetCaption(const std::string& text) {
  caption = text;
  log.push_back("SetCaption " + text);
}

void FakePlatform::SetOuterWidth(int width) {
  // The argument includes the frame, which OuterSize adds back: with the default frame of 2, an
  // outer width of 102 leaves a client width of 100.
  client.width = width - nonClientWidth;
  log.push_back("SetOuterWidth " + std::to_string(width));
}

void FakePlatform::SetOuterHeight(int height) {
  client.height = height - nonClientHeight;
  log.push_back("SetOuterHeight " + std::to_string(height));
}

void FakePlatform::SetWindowPosition(int x, int y) {
  position = {x, y};
  log.push_back("SetWindowPosition " + std::to_string(x) + " " + std::to_string(y));
}

void FakePlatform::ShowWindow() {
  shown = true;
  log.push_back("ShowWindow");
}

void FakePlatform::SetTimerInterval(int milliseconds) {
  timerInterval = milliseconds;
  log.push_back("SetTimerInterval " + std::to_string(milliseconds));
}

void FakePlatform::SetTimerEnabled(bool enabled) {
  timerEnabled = enabled;
  log.push_back(std::string("SetTimerEnabled ") + (enabled ? "1" : "0"));
}

bool FakePlatform::IsChecked(MenuItem item) const {
  auto it = checks.find(item);
  // An item never set counts as unchecked, and looking it up adds no entry to checks.
  return it != checks.end() && it->second;
}

void FakePlatform::SetChecked(MenuItem item, bool checked) {
  checks[item] = checked;
  log.push_back("SetChecked " + MenuItemName(item) + " " + (checked ? "1" : "0"));
}

void FakePlatform::MessageBox(const std::string& text) {
  messageBoxes.push_back(text);
  log.push_back("MessageBox " + text);
}

void FakePlatform::PresentPixels(const uint32_t*, int, int, int x, int y, int w, int h) {
  // Only counted, not logged, so presenting pixels does not put lines between those a test
  // compares.
  ++presents;
  (void)x;
  (void)y;
  (void)w;
  (void)h;
}

bool FakePlatform::ReadImage(const std::string& path, PixelImage& image) {
  // Logged before the lookup, so failed reads are recorded too. A path listed in files but not in
  // images still fails here, and image is then left untouched.
  log.push_back("ReadImage " + path);
  auto it = images.find(path);
  if (it == images.end()) return false;
  image = it->second;
  return true;
}

void FakePlatform::PlayWave(const std::string& file) {
  wavesPlayed.push_back(file);
  log.push_back("PlayWave " + file);
}

void FakePlatform::ShowAbout(const std::string& title, const std::string& text, bool withIcon) {
  log.push_back("ShowAbout " + title + " | " + text + " | icon=" + (withIcon ? "1" : "0"));
}

bool FakePlatform::RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) {
  // These are the values the dialog opens with, so they are logged before choice is overwritten.
  // On Cancel choice stays as it was; on Ok the prepared choice is returned without comparing it
  // with minWidth.
  log.push_back("RunBoardSizeDialog " + std::to_string(choice.mines) + " " +
                std::to_string(choice.width) + " " + std::to_string(choice.height) + " min " +
                std::to_string(minWidth));
  if (!boardDialogAccepts) return false;
  choice = boardDialogChoice;
  return true;
}

bool FakePlatform::RunNameDialog(std::string& name) {
  log.push_back("RunNameDialog " + name);
  if (!nameDialogAccepts) return false;
  name = nameDialogText;
  return true;
}

std::vector<std::string> FakePlatform::LogStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& line : log) {
    // Searching backwards from position 0 can match only at the start of the line. The prefix
    // "ShowOpenedCell 1" also finds cell 12; a trailing space limits it to cell 1.
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

std::string_view NameOf(GameState state) {
  switch (state) {
    case GameState::Playing:
      return "playing";
    case GameState::Lost:
      return "lost";
    case GameState::Won:
      return "won";
  }
  // Reached only by a value outside the enumerators, which then shows up in the log as a question
  // mark.
  return "?";
}

std::string_view NameOf(CellMark mark) {
  switch (mark) {
    case CellMark::None:
      return "none";
    case CellMark::Flag:
      return "flag";
    case CellMark::Question:
      return "question";
  }
  return "?";
}

std::string_view NameOf(CellOpen open) { return open == CellOpen::Opened ? "opened" : "closed"; }

void RecordHooks(Game& game, std::vector<std::string>& log) {
  GameHooks& h = game.hooks;
  // The hooks keep references to this board and to log, so both must outlive them and stay in
  // place. A copy of the game would carry hooks that still read the first game's board.
  const Board& b = game.board;
  auto cellState = [&b](int16_t cell) {
    return " open=" + std::string(NameOf(b.CellOpen[cell])) +
           " mark=" + std::string(NameOf(b.CellMark[cell]));
  };
  // cellState is a local, so it is copied into the hook; the board reference inside it makes the
  // line show the cell as it is when the hook runs.
  h.ShowOpenedCell = [&log, cellState](int16_t cell) {
    log.push_back("ShowOpenedCell " + std::to_string(cell) + cellState(cell));
  };
  h.ShowCellMark = [&log, &b](int16_t cell, CellMark newMark, int16_t overlay) {
    // new is the argument and mark is what the board holds at that moment, so "new=flag mark=none"
    // shows the hook ran before the mark was stored.
    log.push_back("ShowCellMark " + std::to_string(cell) + " new=" + std::string(NameOf(newMark)) +
                  " overlay=" + std::to_string(overlay) +
                  " mark=" + std::string(NameOf(b.CellMark[cell])));
  };
  h.ShowClosedCell = [&log](int16_t cell) {
    log.push_back("ShowClosedCell " + std::to_string(cell));
  };
  h.DrawFace = [&log](int16_t face) { log.push_back("DrawFace " + std::to_string(face)); };
  h.DrawCounters = [&log] { log.push_back("DrawCounters"); };
  h.RepaintStatusPanel = [&log] { log.push_back("RepaintStatusPanel"); };
  h.RepaintWindow = [&log] { log.push_back("RepaintWindow"); };
  h.PaintNewBoard = [&log] { log.push_back("PaintNewBoard"); };
  h.RefreshSurface = [&log] { log.push_back("RefreshSurface"); };
  h.SheetLoad = [&log] { log.push_back("SheetLoad"); };
  h.LoadSettings = [&log] { log.push_back("LoadSettings"); };
  h.FillCornerTable = [&log] { log.push_back("FillCornerTable"); };
  h.PlaySoundCue = [&log](int16_t cue, bool on) {
    log.push_back("PlaySoundCue " + std::to_string(cue) + " on=" + (on ? "1" : "0"));
  };
  h.CheckBestTime = [&log](int16_t t) { log.push_back("CheckBestTime " + std::to_string(t)); };
}

}  // namespace varnelle::testing
