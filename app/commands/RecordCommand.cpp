#include "app/commands/Commands.h"

namespace tarnel::app {
void AddRecordCommand(CLI::App&, int&) {}
}  // namespace tarnel::app
