#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <tarnel/base/Result.h>

namespace tarnel::app {

// The folder of the program's modules: beside the libraries, found from the running program
// (/proc/self/exe) by the same relative path in the build tree and in an installed tree under
// any prefix. Empty when the running program cannot be found.
std::filesystem::path ModuleFolder();

// One of the program's shared modules (NAME.so in ModuleFolder()), opened on demand with
// dlopen so that a command loads only the libraries it uses. A module stays mapped to the end
// of the process once opened: the threads and exit handlers of its libraries may outlive the
// handle.
class Module {
 public:
  static Result<Module> Open(std::string_view name);

  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  ~Module();

  // The function the module exports under `symbol` (an extern "C" name), of type F.
  template <typename F>
  Result<F*> Function(const char* symbol) const {
    TARNEL_TRY(void* address, Find(symbol));
    return reinterpret_cast<F*>(address);
  }

 private:
  Module(void* handle, std::string name) : m_handle(handle), m_name(std::move(name)) {}
  Result<void*> Find(const char* symbol) const;

  void* m_handle = nullptr;
  std::string m_name;
};

}  // namespace tarnel::app
