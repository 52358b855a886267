/*
 * Opens a command's shared module from a folder found relative to the running executable, and
 * looks up the functions it exports. Open gives either a Module that owns the dlopen handle or a
 * message saying why there is none. Moves pass that ownership on, so a handle is closed by one
 * object only.
 */
#include "app/module/Module.h"

#include <dlfcn.h>

#include <utility>

namespace tarnel::app {

std::filesystem::path ModuleFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / TARNEL_MODULES_FROM_PROGRAM).lexically_normal();
}

Result<Module> Module::Open(std::string_view name) {
  const std::filesystem::path folder = ModuleFolder();
  if (folder.empty()) return Fail("cannot find the running program through /proc/self/exe");
  const std::filesystem::path file = folder / (std::string(name) + ".so");
  // Local: two modules never see each other's symbols. No delete: see the class comment.
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    // dlerror may return null, and a string must not be built from that.
    const char* why = dlerror();
    return Fail(why ? why : "cannot open " + file.string());
  }
  return Module(handle, std::string(name));
}

Module::Module(Module&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_name(std::move(other.m_name)) {}

// Swapping leaves the old handle to `other`, whose destructor closes it, and makes self-assignment
// harmless.
Module& Module::operator=(Module&& other) noexcept {
  std::swap(m_handle, other.m_handle);
  std::swap(m_name, other.m_name);
  return *this;
}

Module::~Module() {
  if (m_handle) dlclose(m_handle);
}

Result<void*> Module::Find(const char* symbol) const {
  dlerror();
  void* address = dlsym(m_handle, symbol);
  if (!address) return Fail("the module " + m_name + " has no " + symbol);
  return address;
}

}  // namespace tarnel::app
