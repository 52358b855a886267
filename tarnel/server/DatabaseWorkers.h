#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnel::server {

// A few threads of their own for the reads of the score board, so that a slow or locked
// database holds up only the requests that need it and never an event loop (static files,
// health checks and answers already at hand go on). The queue is bounded: a server that
// cannot keep up says so at once instead of piling up waiting clients.
class DatabaseWorkers {
 public:
  // A job runs once with `run` true on a worker, or with `run` false when the workers stop
  // before reaching it, so that it can still answer its client. It must not throw.
  using Job = std::function<void(bool run)>;

  DatabaseWorkers(size_t threads, size_t maxQueued);
  ~DatabaseWorkers();
  DatabaseWorkers(const DatabaseWorkers&) = delete;
  DatabaseWorkers& operator=(const DatabaseWorkers&) = delete;

  // False, and `job` is dropped uncalled, when `maxQueued` jobs are already waiting or the
  // workers have stopped.
  [[nodiscard]] bool TryRun(Job job);

  // Lets the jobs running finish, calls the waiting ones with false and joins the threads.
  // Idempotent.
  void Stop();

 private:
  void Work();

  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<Job> m_queue;
  size_t m_maxQueued;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace tarnel::server
