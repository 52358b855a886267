#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"

namespace tarnel::server::test {

// A throwaway PostgreSQL cluster for one test program: made with initdb in a temporary folder,
// its server a child of the test process listening on 127.0.0.1 and a free port, stopped when
// the program ends (or dies: the server is told to quit with its parent). Run as "nobody" when
// the tests run as root, since PostgreSQL refuses to run as root.
class PostgresCluster {
 public:
  // The program's cluster, started on first use; null (and `whyNot` set) where PostgreSQL is
  // not installed or cannot start.
  static PostgresCluster* Get(std::string& whyNot);

  // A new, empty database of its own for one test: its connection URI.
  std::string NewDatabase();

  ~PostgresCluster();

 private:
  PostgresCluster() = default;
  bool Start(std::string& whyNot);

  tarnel::test::TempDir m_dir{"tarnel-pg"};
  std::filesystem::path m_bin;
  int m_port = 0;
  pid_t m_server = -1;
  int m_databases = 0;
};

}  // namespace tarnel::server::test
