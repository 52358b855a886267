/*
 * Opens the window before building the engine, because the engine starts at the size the window
 * really got, then gives control to the window's loop until that ends.
 */
#include "app/play/WindowHost.h"

#include <memory>
#include <ostream>
#include <string>

#include <tarnel/engine/core/Engine.h>
#include "app/module/Module.h"
#include "app/play/HotReload.h"
#include "app/play/Window.h"

namespace tarnel::app {

int RunWindow(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  // Declared before the window so that it is destroyed after it: the window's code, its destructor
  // included, lives in this module.
  Result<Module> module = Module::Open(kWindowModule);
  Result<OpenWindowFunction*> open =
      module ? module->Function<OpenWindowFunction>(kOpenWindowSymbol) : Fail(module.error());
  if (!open) {
    err << "tarnel play: cannot load the window host: " << open.error().message << "\n";
    return 1;
  }
  std::string why;
  const std::unique_ptr<Window> window((*open)(options.width, options.height, &why));
  if (!window) {
    err << "tarnel play: no display to open a window on (" << why
        << "). Run the game headless with `tarnel play --headless` (add --script FILE to drive "
           "it).\n";
    return kNoDisplayExitCode;
  }

  PlaySession session(options);
  uint64_t frames = 0;
  {
    // The inner scope destroys the engine while the session and the window still exist, and before
    // the closing line is printed.
    EngineOptions engineOptions = session.engineOptions();
    // The size can be smaller than asked: 1600x1200 on a usable area of 1000x1000 opens at
    // 900x675.
    engineOptions.screenWidth = window->width();
    engineOptions.screenHeight = window->height();
    Engine engine(engineOptions);
    session.Begin(engine);
    if (options.watch) HotReload::Start(engine, out, err);
    frames = window->Run(engine, out, [&] {
      out << "window open: " << window->width() << "x" << window->height() << " ("
          << window->driver() << ")" << std::endl;
    });
  }
  out << "window closed after " << frames << " frames" << std::endl;
  return 0;
}

}  // namespace tarnel::app
