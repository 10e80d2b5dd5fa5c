#pragma once
// What changed in the picture since it was last shown. A move can change
// thousands of cells, each presented on its own, so adding a rectangle must
// cost next to nothing: the first few are kept as they are, and once there
// are more the damage becomes their bounding box (each rectangle of a paint
// is drawn and sent to the window system on its own, so many small ones cost
// more than one large one).

#include <QRect>
#include <QRegion>
#include <array>

namespace varnelle {

class Damage {
 public:
  static constexpr int kMaxRects = 8;

  void Add(const QRect& r) {
    if (r.isEmpty()) return;
    box_ |= r;
    if (count_ > kMaxRects) return;  // already the bounding box
    for (int i = 0; i < count_; ++i) {
      if (rects_[i].contains(r)) return;
    }
    if (count_ == kMaxRects) {
      count_ = kMaxRects + 1;
      return;
    }
    rects_[count_++] = r;
  }
  // The region to paint: the rectangles, or their bounding box.
  QRegion Region() const {
    if (count_ > kMaxRects) return QRegion(box_);
    QRegion region;
    for (int i = 0; i < count_; ++i) region += rects_[i];
    return region;
  }
  void Clear() {
    count_ = 0;
    box_ = QRect();
  }

 private:
  std::array<QRect, kMaxRects> rects_;
  int count_ = 0;  // kMaxRects + 1: only the box counts
  QRect box_;
};

}  // namespace varnelle
