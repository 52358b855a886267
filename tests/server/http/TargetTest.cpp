/*
 * Checks how SplitTarget cuts a request target into a decoded path and decoded query parameters.
 */
#include <tarnel/server/http/Target.h>

#include <gtest/gtest.h>

namespace tarnel::server::http {
namespace {

TEST(SplitTarget, DecodesPathAndQueryAsTheGameEscapesThem) {
  std::string path;
  QueryParams query;
  SplitTarget("/a%2Fb+c?name=Zo%C3%AB+%26+J&flag&&x=%zz&x=2#frag", path, query);
  EXPECT_EQ(path, "/a/b+c");  // '+' is a blank only in the query
  EXPECT_EQ(query.find("name")->second, "Zoë & J");
  EXPECT_EQ(query.find("flag")->second, "");
  EXPECT_EQ(query.count("x"), 2u);
  EXPECT_EQ(query.find("x")->second, "%zz");
  // name, flag and two x make four: the empty piece in "&&" adds nothing.
  EXPECT_EQ(query.size(), 4u);
}

}  // namespace
}  // namespace tarnel::server::http
