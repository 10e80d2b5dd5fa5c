#include "shell/damage.h"

#include <algorithm>
#include <cstdint>

namespace varnelle {

namespace {

// Columns [lo, hi) and rows [top, bottom): half-open, so that rectangles
// that touch join without off-by-one corrections.
struct Box {
  int lo, hi, top, bottom;
  int64_t covered;  // changed pixels inside, at most the box's area
  int64_t Area() const { return int64_t{hi - lo} * (bottom - top); }
};

Box BoxOf(const QRect& r) {
  const Box b{r.left(), r.right() + 1, r.top(), r.bottom() + 1, 0};
  return {b.lo, b.hi, b.top, b.bottom, b.Area()};
}

// The cells of a board row share their top and height (two of each, the
// triangles pointing either way), so most of a move joins here at once:
// boxes of one band that overlap or touch become one, and those a little
// apart too.
std::vector<Box> JoinWithinBands(std::vector<Box> boxes) {
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
    if (a.top != b.top) return a.top < b.top;
    if (a.bottom != b.bottom) return a.bottom < b.bottom;
    return a.lo < b.lo;
  });
  std::vector<Box> out;
  for (const Box& b : boxes) {
    Box* last = out.empty() ? nullptr : &out.back();
    if (last && last->top == b.top && last->bottom == b.bottom) {
      const int64_t height = b.bottom - b.top;
      if (b.lo <= last->hi) {
        last->covered += std::max(0, b.hi - last->hi) * height;
        last->hi = std::max(last->hi, b.hi);
        continue;
      }
      // Side by side with a gap: one while the gaps stay as few pixels as
      // a join allows, so that small changes a cell apart along a row go
      // as a few requests, not one each.
      const int64_t covered = last->covered + b.Area();
      if (int64_t{b.hi - last->lo} * height - covered <= Damage::kJoinWaste + covered / 8) {
        last->hi = b.hi;
        last->covered = covered;
        continue;
      }
    }
    out.push_back(b);
  }
  return out;
}

// The union as bands of rows with their column spans, bands with the same
// spans one above the other joined: rectangles that do not overlap.
std::vector<Box> Union(const std::vector<Box>& boxes) {
  std::vector<int> edges;
  edges.reserve(boxes.size() * 2);
  for (const Box& b : boxes) {
    edges.push_back(b.top);
    edges.push_back(b.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<Box> done, open, next;
  std::vector<const Box*> active;
  struct Span {
    int lo, hi;
    int64_t covered;
  };
  std::vector<Span> spans;
  size_t arriving = 0;  // boxes are sorted by top
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int top = edges[e], bottom = edges[e + 1];
    std::erase_if(active, [top](const Box* b) { return b->bottom <= top; });
    while (arriving < boxes.size() && boxes[arriving].top == top)
      active.push_back(&boxes[arriving++]);
    spans.clear();
    for (const Box* b : active) spans.push_back({b->lo, b->hi, 0});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    const int64_t height = bottom - top;
    size_t kept = 0;
    for (const auto& s : spans) {
      if (kept > 0 && s.lo <= spans[kept - 1].hi) {
        Span& last = spans[kept - 1];
        last.covered += std::max(0, s.hi - last.hi) * height;
        last.hi = std::max(last.hi, s.hi);
      } else {
        spans[kept++] = {s.lo, s.hi, int64_t{s.hi - s.lo} * height};
      }
    }
    spans.resize(kept);
    // A span goes on the open rectangle with the same columns that ends
    // where this band starts; the open ones that do not go on are done.
    next.clear();
    size_t o = 0;
    for (const auto& [lo, hi, covered] : spans) {
      while (o < open.size() && open[o].lo < lo) done.push_back(open[o++]);
      if (o < open.size() && open[o].lo == lo && open[o].hi == hi && open[o].bottom == top) {
        Box grown = open[o++];
        grown.bottom = bottom;
        grown.covered += covered;
        next.push_back(grown);
      } else {
        next.push_back({lo, hi, top, bottom, covered});
      }
    }
    while (o < open.size()) done.push_back(open[o++]);
    open.swap(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

bool Overlap(const Box& a, const Box& b) {
  return a.lo < b.hi && b.lo < a.hi && a.top < b.bottom && b.top < a.bottom;
}

// Joins neighbours in reading order while the join adds few unchanged
// pixels and runs over no other rectangle.
std::vector<Box> JoinWhileWasteIsSmall(std::vector<Box> boxes) {
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
    return a.top != b.top ? a.top < b.top : a.lo < b.lo;
  });
  std::vector<Box> out;
  // The rectangles before the last one that a join could still run over:
  // the tops only grow, so one that ends above the last one's top never can.
  std::vector<size_t> live;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (!out.empty()) {
      Box& a = out.back();
      const Box joined{std::min(a.lo, b.lo), std::max(a.hi, b.hi), std::min(a.top, b.top),
                       std::max(a.bottom, b.bottom), a.covered + b.covered};
      const bool small = joined.Area() - joined.covered <= Damage::kJoinWaste + joined.covered / 8;
      // The next few in reading order are the ones a join could run over.
      bool clear = small;
      for (size_t k = i + 1; clear && k < boxes.size() && boxes[k].top < joined.bottom; ++k) {
        clear = !Overlap(joined, boxes[k]);
      }
      std::erase_if(live, [&](size_t k) { return out[k].bottom <= a.top; });
      for (size_t k : live) clear = clear && !Overlap(joined, out[k]);
      if (clear) {
        a = joined;
        continue;
      }
      live.push_back(out.size() - 1);
    }
    out.push_back(b);
  }
  return out;
}

}  // namespace

std::vector<QRect> Damage::Rects() const {
  std::vector<Box> boxes;
  boxes.reserve(added_.size());
  for (const QRect& r : added_) boxes.push_back(BoxOf(r));
  boxes = JoinWithinBands(std::move(boxes));
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
  std::vector<QRect> rects;
  for (const Box& b : JoinWhileWasteIsSmall(Union(boxes))) {
    rects.emplace_back(b.lo, b.top, b.hi - b.lo, b.bottom - b.top);
  }
  return rects;
}

std::vector<QRect> Damage::TakeAbove(int bottom, int64_t atLeast) {
  const auto above = std::partition(added_.begin(), added_.end(),
                                    [bottom](const QRect& r) { return r.bottom() < bottom; });
  int64_t pixels = 0;
  for (auto r = added_.begin(); r != above; ++r) pixels += int64_t{r->width()} * r->height();
  if (above == added_.begin() || pixels < atLeast) return {};
  Damage taken;
  taken.added_.assign(added_.begin(), above);
  added_.erase(added_.begin(), above);
  return taken.Rects();
}

}  // namespace varnelle
