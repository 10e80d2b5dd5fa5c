// Whole pictures of a scripted game on the beginner board, drawn through the
// real rules, render hooks and built-in sheet, compared pixel for pixel with
// the PNG files beside this test.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "render/renderer.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "rules/presets.h"
#include "tests/support/board_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"
#include "wiring/wiring.h"

namespace varnelle::testing {
namespace {

// Seven mines, five of them in a cluster; the corner cell (0, 0) opens a
// region that ends in numbers around the cluster.
const std::vector<std::string_view> kBeginner = {
    "........",  //
    "........",  //
    "........",  //
    "....**..",  //
    "...***..",  //
    "........",  //
    "*.......",  //
    "......*.",  //
};

int16_t At(const Game& g, int column, int row) { return CellAt(g.board, column, row); }

// Flags on a mine and on a safe cell, question marks on a mine and on a safe
// cell, a region opened, 42 seconds on the clock; edition A then opens a
// mine and loses.
Surface PlayScript(Edition edition, int scale) {
  FakePlatform platform;
  Game game(platform, edition);
  Renderer renderer;
  game.FirstLoadDone = true;  // the first-start defaults would reset the scale
  game.ViewScale = static_cast<float>(scale);
  platform.checks[kScaleItems[scale - 1]] = true;
  InstallGameHooks(game, renderer);
  NewGame(game);
  SetBoardFromPicture(game, kBeginner);                         // the fresh board stays all closed
  CycleMark(game, At(game, 4, 3));                              // flag on a mine
  CycleMark(game, At(game, 2, 7));                              // flag on a safe cell
  for (int i = 0; i < 2; ++i) CycleMark(game, At(game, 0, 6));  // question on a mine
  for (int i = 0; i < 2; ++i) CycleMark(game, At(game, 7, 7));  // question on a safe cell
  OpenCell(game, At(game, 0, 0));
  game.hooks.DrawFace(kFaceSmile);  // as the pointer release does
  game.ElapsedTime = 41;
  TimerTick(game);
  if (edition == Edition::A) OpenCell(game, At(game, 6, 7));
  return renderer.surface;
}

QImage ToImage(const Surface& s) {
  QImage image(s.Width(), s.Height(), QImage::Format_RGB32);
  for (int y = 0; y < s.Height(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < s.Width(); ++x) line[x] = 0xFF000000u | s.At(x, y);
  }
  return image;
}

struct GoldenCase {
  std::string name;
  Edition edition;
  int scale;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, PictureMatchesTheCheckedInImage) {
  const auto& c = GetParam();
  const QImage actual = ToImage(PlayScript(c.edition, c.scale));
  const std::string expectedPath = std::string(VARNELLE_GOLDEN_DIR) + "/" + c.name + ".png";
  const char* update = std::getenv("VARNELLE_UPDATE_GOLDEN");
  if (update && std::string_view(update) == "1") {
    ASSERT_TRUE(actual.save(QString::fromStdString(expectedPath), "PNG")) << expectedPath;
    std::cout << "wrote " << expectedPath << "\n";
    return;
  }
  QImage expected;
  ASSERT_TRUE(expected.load(QString::fromStdString(expectedPath), "PNG"))
      << "cannot read " << expectedPath << "; run with VARNELLE_UPDATE_GOLDEN=1 to create it";
  expected = expected.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  if (expected.size() == actual.size()) {
    for (int y = 0; y < actual.height(); ++y) {
      for (int x = 0; x < actual.width(); ++x) {
        if ((expected.pixel(x, y) & 0xFFFFFFu) != (actual.pixel(x, y) & 0xFFFFFFu)) ++differing;
      }
    }
  }
  if (expected.size() != actual.size() || differing != 0) {
    const std::string actualPath =
        std::string(VARNELLE_GOLDEN_OUT_DIR) + "/" + c.name + ".actual.png";
    actual.save(QString::fromStdString(actualPath), "PNG");
    FAIL() << c.name << ": " << differing << " pixels differ (expected " << expected.width()
           << " x " << expected.height() << ", drawn " << actual.width() << " x " << actual.height()
           << "); the drawn picture is " << actualPath;
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, Golden,
                         ::testing::Values(GoldenCase{"edition_a_scale1", Edition::A, 1},
                                           GoldenCase{"edition_a_scale2", Edition::A, 2},
                                           GoldenCase{"edition_b_scale1", Edition::B, 1},
                                           GoldenCase{"edition_b_scale2", Edition::B, 2}),
                         testing::CaseName());

}  // namespace
}  // namespace varnelle::testing
