/*
 * Checks which implementation the engine serves for an interface. Service<Greeter>() returns the
 * one given to Provide beforehand or, if there is none, the one built by the interface's static
 * MakeDefault.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tarnel/base/Log.h>
#include <tarnel/engine/core/HeadlessHost.h>
#include "tests/support/TempDir.h"

namespace tarnel {
namespace {

// An interface whose default implementation is its own choice; a test provides another.
struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
  // Defined further down, because it needs the complete PlainGreeter, which itself derives from
  // this interface.
  static std::shared_ptr<Greeter> MakeDefault(Engine& engine);
};
struct PlainGreeter : Greeter {
  std::string Greet() const override { return "hello"; }
};
struct LoudGreeter : Greeter {
  std::string Greet() const override { return "HELLO"; }
};
std::shared_ptr<Greeter> Greeter::MakeDefault(Engine&) {
  return std::make_shared<PlainGreeter>();
}

struct ServiceFixture : ::testing::Test {
  test::TempDir dir{"tarnel-service"};
  HeadlessHost host{EngineOptions{.dataFolder = dir.Path()}};
  Engine& engine = host.engine();
};

TEST_F(ServiceFixture, InterfaceWithoutProvidedImplementationUsesItsDefault) {
  EXPECT_EQ(engine.Service<Greeter>().Greet(), "hello");
}

TEST_F(ServiceFixture, ProvidedImplementationIsTheOneServedAndCannotBeSwappedOnceInUse) {
  ASSERT_TRUE(engine.Provide<Greeter>(std::make_shared<LoudGreeter>()));
  EXPECT_EQ(engine.Service<Greeter>().Greet(), "HELLO");
  LogCapture log;
  // The loud greeter has been served by now, so the replacement is refused with a log line and the
  // next call still gets "HELLO".
  EXPECT_FALSE(engine.Provide<Greeter>(std::make_shared<PlainGreeter>()));
  EXPECT_EQ(engine.Service<Greeter>().Greet(), "HELLO");
  EXPECT_TRUE(log.Contains("cannot provide service"));
}

}  // namespace
}  // namespace tarnel
