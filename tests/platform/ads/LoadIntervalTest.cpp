/*
 * Checks the record that paces the loads of one ad format. Load and show results go in through
 * start and end calls, and the record answers whether an ad is ready and whether the next load is
 * due. It is given no time but reads the engine's clock, so a host must be alive while it is used.
 */
#include <tarnel/platform/ads/LoadInterval.h>

#include <gtest/gtest.h>

#include <tarnel/engine/core/HeadlessHost.h>
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

struct LoadIntervalTest : ::testing::Test {
  test::TempDir dir{"tarnel-load-interval"};
  // Half-second frames add up without rounding, so a wait can be checked on the very frame it
  // ends.
  HeadlessHost host{EngineOptions{.dataFolder = dir.Path()}, 0.5};
  LoadInterval record;
  double Now() { return host.engine().time().realTimeSinceStartUp; }
};

TEST_F(LoadIntervalTest, StartsWithNothingLoadedAndTheFirstInterstitialAllowed) {
  EXPECT_FALSE(record.IsAvailable());
  EXPECT_FALSE(record.IsShowing());
  EXPECT_FALSE(record.ShouldStartLoad());  // the first load is started directly
  // So far in the past that at time 0 a gap of 80 s has long gone by.
  EXPECT_EQ(record.LastClosedTime(), -9999);
}

TEST_F(LoadIntervalTest, AFailedLoadWaitsThirtySecondsAndASuccessResetsTheCount) {
  // Moves off time 0, so the next load is due at 2 + 30 = 32 s and the wait is seen to count from
  // the failure.
  host.RunFor(2);
  record.StartLoad();
  record.EndLoad(false);
  EXPECT_EQ(record.FailedCount(), 1);
  EXPECT_DOUBLE_EQ(record.NextLoadTime(), Now() + 30);
  host.RunFor(29.5);
  EXPECT_FALSE(record.ShouldStartLoad());
  host.RunFor(0.5);
  EXPECT_TRUE(record.ShouldStartLoad());
  record.StartLoad();
  EXPECT_FALSE(record.ShouldStartLoad());
  record.EndLoad(true);
  EXPECT_TRUE(record.IsAvailable());
  EXPECT_EQ(record.FailedCount(), 0);
  EXPECT_FALSE(record.NeedDownload());
}

TEST_F(LoadIntervalTest, ShowsPaceTheNextLoad) {
  struct Case {
    bool closedNormally;
    float wait;
    bool closeTimeSet;
  };
  // A show that failed waits longer and leaves the closing time alone, so it does not use up the
  // gap between ads.
  for (const Case c : {Case{true, 5, true}, Case{false, 10, false}}) {
    SCOPED_TRACE(c.closedNormally);
    LoadInterval r;
    r.StartLoad();
    r.EndLoad(true);
    r.StartShow();
    EXPECT_TRUE(r.IsShowing());
    EXPECT_FALSE(r.IsAvailable());
    r.EndShow(c.closedNormally);
    EXPECT_FALSE(r.IsShowing());
    EXPECT_EQ(r.LastClosedTime() == Now(), c.closeTimeSet);
    EXPECT_DOUBLE_EQ(r.NextLoadTime(), Now() + c.wait);
    EXPECT_FALSE(r.ShouldStartLoad());
    host.RunFor(c.wait);
    EXPECT_TRUE(r.ShouldStartLoad());
  }
}

TEST_F(LoadIntervalTest, GivesUpAfterElevenAttemptsUntilAShow) {
  for (int attempt = 1; attempt <= 11; ++attempt) {
    record.StartLoad();
    record.EndLoad(false);
    EXPECT_EQ(record.IsTooManyError(), attempt == 11) << attempt;
    host.RunFor(30);
    // The 30 s wait is over after the eleventh failure too; only the count holds the load back.
    EXPECT_EQ(record.ShouldStartLoad(), attempt < 11) << attempt;
  }
  // Ending a show clears the count, so loading resumes after the usual 5 s.
  record.StartShow();
  record.EndShow(true);
  EXPECT_FALSE(record.IsTooManyError());
  host.RunFor(5);
  EXPECT_TRUE(record.ShouldStartLoad());
}

}  // namespace
}  // namespace tarnel
