#pragma once
// Everything the game needs from the window system, as one small interface.
// The Qt shell implements it for the real programs; tests implement it with a
// recording fake. Sizes and positions are in window units unless a name says
// pixels; the pixel factors convert (1 on a pixel-based window system).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnelle {

// Menu items that carry a check mark or are driven by the game. Names are
// the items' own.
enum class MenuItem : int {
  Menu_Game_New,
  Menu_Game_Begin,
  Menu_Game_Imme,
  Menu_Game_Expert,
  Menu_Game_Change,
  Menu_Game_High,
  Menu_Game_BombVisi,
  Menu_Game_AllOpen,
  Menu_Game_Sound,
  Menu_Game_AutoRef,
  Menu_Game_CTRLLOCK,
  Menu_Game_Exit,
  Menu_Times_Mono,
  Menu_Times_Di,
  Menu_Times_Tri,
  Menu_Help_AutoPilot,
  Menu_Help_ManRef,
  Menu_Help_About,
  kCount
};

// Each item's name, the one the menus carry as object name and the tests
// print; in enum order, which the check below holds the table to.
struct MenuItemName {
  MenuItem item;
  std::string_view name;
};

// clang-format off
inline constexpr std::array<MenuItemName, static_cast<size_t>(MenuItem::kCount)> kMenuItemNames = {{
    {MenuItem::Menu_Game_New, "Menu_Game_New"},
    {MenuItem::Menu_Game_Begin, "Menu_Game_Begin"},
    {MenuItem::Menu_Game_Imme, "Menu_Game_Imme"},
    {MenuItem::Menu_Game_Expert, "Menu_Game_Expert"},
    {MenuItem::Menu_Game_Change, "Menu_Game_Change"},
    {MenuItem::Menu_Game_High, "Menu_Game_High"},
    {MenuItem::Menu_Game_BombVisi, "Menu_Game_BombVisi"},
    {MenuItem::Menu_Game_AllOpen, "Menu_Game_AllOpen"},
    {MenuItem::Menu_Game_Sound, "Menu_Game_Sound"},
    {MenuItem::Menu_Game_AutoRef, "Menu_Game_AutoRef"},
    {MenuItem::Menu_Game_CTRLLOCK, "Menu_Game_CTRLLOCK"},
    {MenuItem::Menu_Game_Exit, "Menu_Game_Exit"},
    {MenuItem::Menu_Times_Mono, "Menu_Times_Mono"},
    {MenuItem::Menu_Times_Di, "Menu_Times_Di"},
    {MenuItem::Menu_Times_Tri, "Menu_Times_Tri"},
    {MenuItem::Menu_Help_AutoPilot, "Menu_Help_AutoPilot"},
    {MenuItem::Menu_Help_ManRef, "Menu_Help_ManRef"},
    {MenuItem::Menu_Help_About, "Menu_Help_About"},
}};
// clang-format on

constexpr bool InEnumOrder(const std::array<MenuItemName, kMenuItemNames.size()>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (static_cast<size_t>(names[i].item) != i || names[i].name.empty()) return false;
  }
  return true;
}
static_assert(InEnumOrder(kMenuItemNames), "one kMenuItemNames row per MenuItem, in enum order");

inline std::string_view NameOf(MenuItem item) {
  const auto i = static_cast<size_t>(item);
  return i < kMenuItemNames.size() ? kMenuItemNames[i].name : std::string_view{};
}

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct Extent {
  int width = 0;
  int height = 0;
};

struct Position {
  int x = 0;
  int y = 0;
  bool operator==(const Position&) const = default;
};

// An image in the core's pixel format: 0x00RRGGBB, rows top to bottom.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// What the board-size dialog starts from and what "Ok" gives back.
struct BoardSizeChoice {
  int16_t mines = 0;
  int16_t width = 0;
  int16_t height = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Main window.
  virtual void SetCaption(const std::string& text) = 0;
  virtual Extent OuterSize() const = 0;
  virtual Extent ClientSize() const = 0;
  virtual void SetOuterWidth(int width) = 0;
  virtual void SetOuterHeight(int height) = 0;
  virtual Position WindowPosition() const = 0;
  virtual void SetWindowPosition(int x, int y) = 0;
  // Whether the window system lets a program learn and set its main
  // window's place. Where it does not (Wayland), the window's place is the
  // compositor's, and a position read or set means nothing.
  virtual bool HasWindowPositions() const { return true; }
  virtual bool IsMinimised() const = 0;
  virtual void ShowWindow() = 0;

  // Screen.
  virtual Extent ScreenSize() const = 0;  // window units
  virtual int PixelFactorX() const = 0;   // window units per pixel
  virtual int PixelFactorY() const = 0;

  // The one-second timer Timer1.
  virtual void SetTimerInterval(int milliseconds) = 0;
  virtual void SetTimerEnabled(bool enabled) = 0;

  // Menu check marks: the only store of the options.
  virtual bool IsChecked(MenuItem item) const = 0;
  virtual void SetChecked(MenuItem item, bool checked) = 0;

  // A message box with one OK button and no title of its own; character 13
  // breaks a line. Returns when the player closed it.
  virtual void MessageBox(const std::string& text) = 0;
  // The same box for text whose columns are lined up with spaces: shown in a
  // fixed-width font, so the columns stay in line.
  virtual void MessageBoxInColumns(const std::string& text) { MessageBox(text); }

  // Process and environment.
  virtual std::string CommandLine() const = 0;  // the arguments as one string
  virtual std::string ProgramDirectory() const = 0;
  virtual TimeOfDay Now() const = 0;
  virtual bool FileExists(const std::string& path) const = 0;

  // Board picture: hands over the rectangle (x, y, w, h) of a w x h surface
  // of 0x00RRGGBB pixels, copied before returning; it reaches the screen
  // when the event loop runs again, together with every other rectangle
  // presented in the same turn.
  virtual void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x,
                             int y, int w, int h) = 0;
  // Whether presented pixels are read only after the running event has
  // been handled (a window that paints from its event loop), by a reader
  // that first has the drawing finished: the drawing of a move's cells may
  // then wait and be done together in memory order.
  virtual bool ReadsPresentedPixelsLater() const { return false; }
  // The rectangle (x, y, w, h) of the surface holds what the running event
  // will present there: a window system that copies the pixels may take
  // them now, while the rest is drawn. A later write there is presented
  // again as usual. Nothing by default.
  virtual void PixelsReady(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x,
                           int y, int w, int h) {
    (void)pixels, (void)surfaceWidth, (void)surfaceHeight, (void)x, (void)y, (void)w, (void)h;
  }
  // Reads a picture file; false when it cannot be read as a picture.
  virtual bool ReadImage(const std::string& path, PixelImage& image) = 0;

  // Starts playing a wave file asynchronously; silence when it cannot.
  virtual void PlayWave(const std::string& file) = 0;

  // The about box, modal, owned by the main window.
  virtual void ShowAbout(const std::string& title, const std::string& text, bool withIcon) = 0;

  // The board-size dialog, modal. Returns true after "Ok" with the choice
  // written back; false after "Cancel" or the close box.
  virtual bool RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) = 0;
  // The name window, modal. Returns true when OK or Enter stored the text.
  virtual bool RunNameDialog(std::string& name) = 0;
};

}  // namespace varnelle
