#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <sstream>
#include <string>

#include "support/capture_logger.h"
#include "tq/common/data/archive.h"
#include "tq/common/debugallocations.h"
#include "tq/world/array2d.h"

namespace {

std::string ByteString(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

// A plan cell: two flags and a value, six bytes stored.
struct Cell {
  bool flag1 = false;
  bool flag2 = false;
  std::int32_t value = 0;
  void serialise(tq::Archive& ar, std::uint32_t) {
    ar.serialise(flag1);
    ar.serialise(flag2);
    ar.serialise(value);
  }
  bool operator==(const Cell&) const = default;
};

struct Big {
  char bytes[32] = {};
};

TEST(Array2D, AccessOutsideLandsOnOneSpareElement) {
  tq::Array2D<int> grid(3, 2, 7);
  EXPECT_EQ(grid.at(2, 1), 7);
  grid.at(1, 1) = 5;
  EXPECT_EQ(grid.at(sf::Vector2i(1, 1)), 5);
  EXPECT_EQ(grid.at(-1, 0), 0);

  grid.at(-1, 0) = 42;
  for (auto [x, y] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{-5, -5}, std::pair{1000000, 3}}) {
    EXPECT_FALSE(grid.inBounds(x, y));
    EXPECT_EQ(&grid.at(x, y), &grid.at(-1, 0));
    EXPECT_EQ(grid.at(x, y), 42);
  }
  EXPECT_TRUE(grid.inBounds(2, 1));

  grid.resize(3, 2, 9);  // clears every cell and the spare element
  EXPECT_EQ(grid.at(1, 1), 9);
  EXPECT_EQ(grid.at(-1, 0), 0);
  grid.at(7, 7) = 1;
  grid.reset();
  EXPECT_EQ(grid.width(), 0);
  EXPECT_EQ(grid.height(), 0);
  EXPECT_FALSE(grid.inBounds(0, 0));
  EXPECT_EQ(grid.at(0, 0), 0);

  tq::Array2D<int> empty;
  EXPECT_FALSE(empty.inBounds(0, 0));
  empty.at(0, 0) = 3;
  EXPECT_EQ(empty.at(5, -2), 3);
}

TEST(Array2D, ResizeFillsEveryCellAndUsesBottomRowFirstLayout) {
  tq::Array2D<int> grid(4, 4, 0);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) grid.at(x, y) = x + 10 * y;
  }
  EXPECT_EQ(grid.at(3, 2), 23);
  grid.resize(4, 4, -1);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 4; ++y) EXPECT_EQ(grid.at(x, y), -1);
  }
  grid.resize(2, 5, 8);
  EXPECT_EQ(grid.width(), 2);
  EXPECT_EQ(grid.height(), 5);
  EXPECT_EQ(grid.at(1, 4), 8);
  EXPECT_FALSE(grid.inBounds(2, 0));
}

TEST(Array2D, LargeGridsAreReportedWhileDebuggingAllocations) {
  tq::test::LogCapture log;
  tq::gDebugAllocations = true;
  tq::Array2D<Big> big;
  big.resize(256, 256, Big());
  tq::Array2D<int> ints;
  ints.resize(256, 256, 0);
  tq::gDebugAllocations = false;
  big.resize(256, 256, Big());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Resizing Array2D<"), std::string::npos);
  EXPECT_NE(log.lines()[0].find("Big> (width x height, megabytes) (256x256, 2)"), std::string::npos)
      << log.lines()[0];
}

// The child dies only when the failed check threw, as the first FATAL must.
void DiesByFatal(void (*run)()) {
  try {
    run();
  } catch (const std::runtime_error&) {
    std::abort();
  }
}

TEST(Array2DDeathTest, NegativeSizesFailTheirCheck) {
  EXPECT_DEATH(DiesByFatal([] {
                 tq::Array2D<int> grid;
                 grid.resize(-1, 5, 0);
               }),
               "Check failed: \\(check\\): Resizing Array2D \\(-1, 5\\)");
  EXPECT_DEATH(DiesByFatal([] { tq::Array2D<int> grid(2, -3, 0); }), "Creating Array2D \\(2, -3\\)");
}

TEST(Array2DDeathTest, AfterTheFirstFatalBadSizesChangeNothing) {
  EXPECT_EXIT(
      {
        try {
          tq::Array2D<int> first(-1, -1, 0);
          std::exit(10);
        } catch (const std::runtime_error&) {
        }
        tq::Array2D<int> grid(2, 2, 4);
        grid.resize(-1, 3, 0);
        tq::Array2D<int> bad(-2, 2, 1);
        std::exit(grid.width() == 2 && grid.at(1, 1) == 4 && bad.width() == 0 ? 0 : 11);
      },
      testing::ExitedWithCode(0), "Resizing Array2D");
}

std::string Written(tq::Array2D<Cell>& grid, std::uint32_t version) {
  std::ostringstream out;
  tq::Archive ar(&out, "OutArchive");
  if (version != 0) ar.serialiseVersion(version);
  ar.serialise(grid);
  EXPECT_FALSE(ar.fail());
  return out.str();
}

TEST(Array2D, ArchiveFormIsColumnByColumn) {
  const Cell a{true, false, 5};
  const Cell b{false, true, -1};
  const std::string cellA = ByteString({1, 0, 5, 0, 0, 0});
  const std::string cellB = ByteString({0, 1, 0xFF, 0xFF, 0xFF, 0xFF});

  tq::Array2D<Cell> wide(2, 1, Cell());
  wide.at(0, 0) = a;
  wide.at(1, 0) = b;
  EXPECT_EQ(Written(wide, 0), ByteString({2, 0, 0, 0, 1, 0, 0, 0}) + cellA + cellB);

  tq::Array2D<Cell> tall(1, 2, Cell());
  tall.at(0, 0) = a;
  tall.at(0, 1) = b;
  EXPECT_EQ(Written(tall, 0), ByteString({1, 0, 0, 0, 2, 0, 0, 0}) + cellA + cellB);

  // With a version each cell carries its size.
  const std::string sized = Written(tall, 1);
  EXPECT_EQ(sized, ByteString({1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 6, 0, 0, 0}) + cellA + ByteString({6, 0, 0, 0}) + cellB);

  tq::Array2D<Cell> grid(3, 4, Cell());
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 4; ++y) grid.at(x, y) = Cell{x == 1, y == 2, x * 100 + y};
  }
  for (std::uint32_t version : {0u, 2u}) {
    std::istringstream in(Written(grid, version));
    tq::Archive ar(&in, "InArchive");
    if (version != 0) ar.serialiseVersion(version);
    tq::Array2D<Cell> back;
    back.at(-1, -1) = Cell{true, true, 1};
    ar.serialise(back);
    EXPECT_FALSE(ar.fail());
    EXPECT_EQ(back, grid);
    EXPECT_EQ(back.at(-1, -1), Cell());
  }
}

TEST(Array2D, BadGridSizesFailCleanly) {
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"more cells than bytes", ByteString({0x00, 0x10, 0, 0, 0x00, 0x10, 0, 0, 1, 2, 3}),
       "Couldn't allocate buffer of size 134217728b when serialising array of struct."},
      {"side beyond int", ByteString({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}), "b when serialising array of struct."},
      {"cells cut short", ByteString({2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 0, 1}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tq::test::LogCapture log;
    tq::ScopedArchiveErrorsAreFatal tolerant(false);
    std::istringstream in(c.bytes);
    tq::Archive ar(&in, "ConnectorGenerator::Plan");
    tq::Array2D<Cell> grid(1, 1, Cell{true, true, 3});
    ar.serialise(grid);
    EXPECT_TRUE(ar.fail());
    if (c.message) {
      EXPECT_EQ(log.count(c.message), 1);
      EXPECT_EQ(grid.width(), 1);  // left as it was
      EXPECT_EQ(grid.at(0, 0).value, 3);
    }
  }
}

}  // namespace
