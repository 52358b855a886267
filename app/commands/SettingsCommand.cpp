#include "app/commands/Commands.h"

namespace tarnel::app {
void AddSettingsCommand(CLI::App&, int&) {}
}  // namespace tarnel::app
