#include <gtest/gtest.h>

#include "view/folder_list.h"

namespace tarnwick {
namespace {

// The whole chain from the root when the folder's own item fits, else the folder in the middle.
TEST(FirstRowInViewTest, ShowsTheChainOrTheFolderAmongItsNeighbours) {
  struct Case {
    std::size_t own_row;
    std::size_t rows;
    std::size_t first;
  };
  for (const Case& c :
       {Case{0, 9, 0}, Case{8, 9, 0}, Case{9, 9, 5}, Case{20, 9, 16}, Case{3, 0, 3}}) {
    EXPECT_EQ(FirstRowInView(c.own_row, c.rows), c.first) << c.own_row << " of " << c.rows;
  }
}

}  // namespace
}  // namespace tarnwick
