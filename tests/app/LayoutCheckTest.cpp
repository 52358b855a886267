// Every text of every shipped screen fits at every screen size of the check, here in three
// languages that stand for the rest: English, Arabic (right to left, its own script) and the
// long pseudo-language. The sanitized build runs it slowly, so scripts/test runs
// `tarnel scene lint` over every language on the release build as well.

#include "app/play/LayoutCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnel::app {
namespace {

class LayoutCheckTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LayoutCheckTest, NoTextOverflowsBreaksInsideAWordIsCutOrOverlaps) {
  LayoutCheckOptions options;
  options.languages = {GetParam()};
  for (const LayoutFinding& finding : CheckLayout(options)) ADD_FAILURE() << finding.ToString();
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutCheckTest,
                         ::testing::Values(std::string("en"), std::string("ar"), std::string("xa")),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarnel::app
