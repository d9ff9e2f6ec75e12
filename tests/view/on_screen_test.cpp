/*
 * Checks where a window ends up when it must be kept inside a monitor's work area. A table pairs
 * each window and work area with the expected place, including work areas that don't start at 0,0
 * and ones smaller than the window.
 */
#include "view/on_screen.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The window at 200 %: 278,106 scaled, an expanded outer size of 550 by 600.
constexpr layout::Place kExpandedAt200{556, 212, 550, 600};

TEST(KeptInsideTest, MovesUpAndLeftOnlyAsFarAsNeeded) {
  struct Case {
    const char* what;
    // Places are left, top, width and height, so a work area's far edge is its start plus its
    // size: {0, 40, 1280, 760} ends at 800, and a window 300 high goes to top 500.
    layout::Place window;
    layout::Place work_area;
    layout::Place kept;
  };
  // When the window is too big, the top-left corner wins: 560 - 600 would put the top at -40, so
  // it stays at 0. Width and height are the same before and after in every case.
  const Case cases[] = {
      {"fits", {278, 106, 275, 300}, {0, 0, 1280, 760}, {278, 106, 275, 300}},
      {"touches the lower right corner",
       {1005, 460, 275, 300},
       {0, 0, 1280, 760},
       {1005, 460, 275, 300}},
      {"too low: above the task bar", kExpandedAt200, {0, 0, 1366, 728}, {556, 128, 550, 600}},
      {"too far right", {556, 212, 550, 208}, {0, 0, 800, 560}, {250, 212, 550, 208}},
      {"too low and too far right", kExpandedAt200, {0, 0, 1024, 728}, {474, 128, 550, 600}},
      {"taller than the work area: its top at the top",
       kExpandedAt200,
       {0, 0, 1280, 560},
       {556, 0, 550, 600}},
      {"wider and taller: the top-left corner at the work area's",
       kExpandedAt200,
       {0, 0, 500, 400},
       {0, 0, 550, 600}},
      {"task bar at the top and left: moved down and right into the work area",
       {20, 10, 275, 300},
       {60, 40, 1220, 760},
       {60, 40, 275, 300}},
      {"task bar at the top: too low",
       {278, 600, 275, 300},
       {0, 40, 1280, 760},
       {278, 500, 275, 300}},
      {"monitor left of and above the main one",
       {-300, 700, 550, 600},
       {-1920, -200, 1920, 1040},
       {-550, 240, 550, 600}},
      {"on a monitor left of the main one, reaching past its right edge",
       {-100, 106, 275, 300},
       {-1920, 0, 1920, 1080},
       {-275, 106, 275, 300}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptInside(c.window, c.work_area), c.kept) << c.what;
}

}  // namespace
}  // namespace tarnwick
