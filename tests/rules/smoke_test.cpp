/*
 * Starts one new game on the fake platform and checks the caption.
 */
#include <gtest/gtest.h>

#include "rules/lifecycle.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
TEST(Smoke, NewGameStarts) {
  testing::FakePlatform p;
  Game g(p, Edition::A);
  NewGame(g);
  EXPECT_EQ(p.caption, "Varnelle");
}
}  // namespace varnelle
