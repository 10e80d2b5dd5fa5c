#pragma once
// What changed in the picture since it was last shown. A move can change
// thousands of cells, each presented on its own, so adding a rectangle only
// keeps it; the work is done once, when the damage is shown. What is shown
// covers exactly the pixels added, as few rectangles as that allows, and
// nearby rectangles are joined into one only while the pixels it adds that
// nobody changed stay few: each rectangle is one request to the window
// system, which costs about as much as copying a few thousand pixels.

#include <QRect>
#include <vector>

namespace varnelle {

class Damage {
 public:
  // Pixels a join may add that were not changed: about a request's cost,
  // plus an eighth of what the joined rectangles cover.
  static constexpr int64_t kJoinWaste = 4096;

  void Add(const QRect& r) {
    if (!r.isEmpty()) added_.push_back(r);
  }
  bool IsEmpty() const { return added_.empty(); }
  void Clear() { added_.clear(); }
  // Rectangles that do not overlap and cover every pixel added.
  std::vector<QRect> Rects() const;
  // When the rectangles added that end at or above row bottom cover at
  // least that many pixels, takes them out and gives them as Rects does;
  // else gives nothing and keeps them.
  std::vector<QRect> TakeAbove(int bottom, int64_t atLeast);

 private:
  std::vector<QRect> added_;
};

}  // namespace varnelle
