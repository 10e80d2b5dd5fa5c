/*
 * Carries the game's window, timer, dialog and drawing requests to the page through plain C calls.
 * BeginEvent reads the page's clock once, and Now repeats that reading until the next event unless
 * a fixed time is set. PresentPixels gathers drawn areas into one rectangle, which EndEvent or a
 * change of surface sends to the page. The two dialogs never wait: they take an answer stored
 * before the call.
 */
#include "web/web_platform.h"

#include <sys/stat.h>

#include <algorithm>

#include "web/page_calls.h"

namespace varnelle {

// One scaled pixel around the board, as the desktop window leaves.
int WebPlatform::Border() const {
  return game_ != nullptr ? std::max(1, static_cast<int>(game_->ViewScale)) : 1;
}

void WebPlatform::SetCaption(const std::string& text) { vn_set_caption(text.c_str()); }

Extent WebPlatform::OuterSize() const {
  const int b = 2 * Border();
  return {clientWidth_ + b, clientHeight_ + vn_menu_height() + b};
}

void WebPlatform::SetOuterWidth(int width) {
  // The border counts on both sides: with a border of 2, an outer width of 304 leaves 300. The
  // client keeps at least one pixel.
  clientWidth_ = std::max(1, width - 2 * Border());
  vn_set_frame(clientWidth_, clientHeight_, Border());
}

void WebPlatform::SetOuterHeight(int height) {
  clientHeight_ = std::max(1, height - vn_menu_height() - 2 * Border());
  vn_set_frame(clientWidth_, clientHeight_, Border());
}

bool WebPlatform::IsMinimised() const { return vn_page_hidden() != 0; }

Extent WebPlatform::ScreenSize() const { return {vn_screen_width(), vn_screen_height()}; }

void WebPlatform::SetTimerInterval(int milliseconds) { vn_set_timer_interval(milliseconds); }

void WebPlatform::SetTimerEnabled(bool enabled) { vn_set_timer_enabled(enabled ? 1 : 0); }

bool WebPlatform::IsChecked(MenuItem item) const {
  // A negative item becomes a huge index here, so the single bound test covers both ends.
  const auto i = static_cast<size_t>(item);
  return i < checked_.size() && checked_[i];
}

void WebPlatform::SetChecked(MenuItem item, bool checked) {
  const auto i = static_cast<size_t>(item);
  if (i >= checked_.size()) return;
  checked_[i] = checked;
  vn_set_checked(static_cast<int>(item), checked ? 1 : 0);
}

void WebPlatform::MessageBox(const std::string& text) { vn_message_box(text.c_str(), 0); }

void WebPlatform::MessageBoxInColumns(const std::string& text) { vn_message_box(text.c_str(), 1); }

std::string WebPlatform::ProgramDirectory() const { return kWebProgramDirectory; }

void WebPlatform::BeginEvent() {
  int hms[3] = {0, 0, 0};
  vn_now(hms);
  now_ = {hms[0], hms[1], hms[2]};
}

void WebPlatform::EndEvent() {
  if (presented_ == nullptr || x2_ <= x1_ || y2_ <= y1_) return;
  vn_present(presented_, surfaceWidth_, surfaceHeight_, x1_, y1_, x2_ - x1_, y2_ - y1_);
  // Forgetting the pointer makes the next PresentPixels start a new rectangle instead of widening
  // this one.
  presented_ = nullptr;
}

TimeOfDay WebPlatform::Now() const { return fixedTime_ ? *fixedTime_ : now_; }

bool WebPlatform::FileExists(const std::string& path) const {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

void WebPlatform::PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x,
                                int y, int w, int h) {
  // Clips to the surface, with right and bottom exclusive: x = -3 and w = 10 leave columns 0 to 6.
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(surfaceWidth, x + w), bottom = std::min(surfaceHeight, y + h);
  const bool resized =
      pixels != presented_ || surfaceWidth != surfaceWidth_ || surfaceHeight != surfaceHeight_;
  if (presented_ == nullptr || resized) {
    if (presented_ != nullptr) EndEvent();  // a new surface: the old one's part goes first
    presented_ = pixels;
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    x1_ = left, y1_ = top, x2_ = right, y2_ = bottom;
    return;
  }
  // On the same surface the rectangle grows to enclose both areas and the gap between them:
  // columns 0 to 10 and 50 to 60 become 0 to 60.
  x1_ = std::min(x1_, left), y1_ = std::min(y1_, top);
  x2_ = std::max(x2_, right), y2_ = std::max(y2_, bottom);
}

// A page has no sprite file beside it: the built-in sheet stays.
bool WebPlatform::ReadImage(const std::string&, PixelImage&) { return false; }

void WebPlatform::PlayWave(const std::string& file) { vn_play_wave(file.c_str()); }

void WebPlatform::ShowAbout(const std::string& title, const std::string& text, bool withIcon) {
  vn_show_about(title.c_str(), text.c_str(), withIcon ? 1 : 0);
}

bool WebPlatform::RunBoardSizeDialog(BoardSizeChoice& choice, int16_t) {
  // Without a stored answer the choice stays untouched and the result is false, as for a cancelled
  // dialog.
  if (!boardAnswer_) return false;
  choice = *boardAnswer_;
  boardAnswer_.reset();
  return true;
}

bool WebPlatform::RunNameDialog(std::string& name) {
  if (!nameAnswer_) return false;
  name = *nameAnswer_;
  // Clearing the answer lets it serve one call only; a later call returns false until another is
  // stored.
  nameAnswer_.reset();
  return true;
}

}  // namespace varnelle
