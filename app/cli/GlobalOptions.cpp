#include "app/cli/GlobalOptions.h"

namespace tarnel::app {

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
  CLI::Option* level =
      app.add_option("--log-level", options.logLevel,
                     "least severe log line shown on standard error: info, warning or error")
          ->check(CLI::IsMember({"info", "warning", "error"}))
          ->option_text("LEVEL");
  app.add_flag("-q,--quiet", options.quiet, "show only errors on standard error")->excludes(level);
  // A command's own options and these may come in any order, so each command takes them too.
  // (CLI11's fall-through to the parent would take the words of nested commands as well.)
  for (CLI::App* command : app.get_subcommands({})) AddGlobalOptions(*command, options);
}

}  // namespace tarnel::app
