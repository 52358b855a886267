/*
 * Runs ParseByteRange over a table of Range headers and sizes, checking which yield one part,
 * which cannot be satisfied and which fall back to the whole content.
 */
#include <tarnel/server/http/ByteRange.h>

#include <gtest/gtest.h>

namespace tarnel::server::http {
namespace {

TEST(ByteRange, ServesOneRangeAndNeverSeveral) {
  using K = ByteRange::Kind;
  struct Case {
    const char* header;
    uint64_t size;
    K kind;
    uint64_t first;
    uint64_t last;
  };
  // Both ends are inclusive: of 1000 bytes, "bytes=-100" gives 900 to 999, and ends past the size
  // are cut to 999.
  const Case cases[] = {
      {"bytes=0-99", 1000, K::Part, 0, 99},
      {"bytes=100-", 1000, K::Part, 100, 999},
      {"bytes=-100", 1000, K::Part, 900, 999},
      {"bytes=-5000", 1000, K::Part, 0, 999},
      {"bytes=990-5000", 1000, K::Part, 990, 999},
      {"bytes=1000-", 1000, K::Unsatisfiable, 0, 0},
      {"bytes=-0", 1000, K::Unsatisfiable, 0, 0},
      {"bytes=0-", 0, K::Unsatisfiable, 0, 0},
      {"bytes=0-,0-", 1000, K::Whole, 0, 0},
      {"bytes=0-1,2-3", 1000, K::Whole, 0, 0},
      {"bytes=5-1", 1000, K::Whole, 0, 0},
      {"bytes=a-b", 1000, K::Whole, 0, 0},
      {"items=0-1", 1000, K::Whole, 0, 0},
      {"bytes=99999999999999999999-", 1000, K::Whole, 0, 0},
  };
  for (const Case& c : cases) {
    ByteRange range = ParseByteRange(c.header, c.size);
    EXPECT_EQ(range.kind, c.kind) << c.header;
    // The zeros in the other rows are fillers, so positions are compared for Part only.
    if (c.kind == K::Part) {
      EXPECT_EQ(range.first, c.first) << c.header;
      EXPECT_EQ(range.last, c.last) << c.header;
    }
  }
}

}  // namespace
}  // namespace tarnel::server::http
