// Every text of every shipped screen fits, in every language and screen size of the check.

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

INSTANTIATE_TEST_SUITE_P(Languages, LayoutCheckTest, ::testing::ValuesIn(LayoutLanguages()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarnel::app
