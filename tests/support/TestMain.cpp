// The main of every test program. The build settings load once, before any test, as a
// program loads them at start-up. The tests always load the development file of the source
// tree, whatever TARNEL_CONFIG says, so that their known answers hold on every machine; a
// broken file fails the whole run with its reason.
#include <gtest/gtest.h>

#include <cstdio>

#include <tarnel/base/BuildSettings.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  try {
    tarnel::BuildSettings::Install(tarnel::BuildSettings::LoadFile(TARNEL_SOURCE_CONFIG));
  } catch (const tarnel::BuildSettingsError& e) {
    std::fprintf(stderr, "cannot load the build settings: %s\n", e.what());
    return 3;
  }
  return RUN_ALL_TESTS();
}
