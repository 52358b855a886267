/*
 * Runs queued jobs on a fixed set of threads, each looping in Work. TryRun, Stop and the workers
 * share the queue and the stop flag under one mutex, but jobs are called outside it, so a slow job
 * does not block TryRun.
 */
#include <tarnel/server/DatabaseWorkers.h>

#include <algorithm>
#include <utility>

namespace tarnel::server {

DatabaseWorkers::DatabaseWorkers(size_t threads, size_t maxQueued)
    : m_maxQueued(std::max<size_t>(1, maxQueued)) {
  for (size_t i = 0; i < std::max<size_t>(1, threads); ++i)
    m_threads.emplace_back([this] { Work(); });
}

DatabaseWorkers::~DatabaseWorkers() {
  Stop();
}

bool DatabaseWorkers::TryRun(Job job) {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping || m_queue.size() >= m_maxQueued) return false;
    m_queue.push_back(std::move(job));
  }
  m_ready.notify_one();
  return true;
}

void DatabaseWorkers::Stop() {
  std::deque<Job> left;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    left.swap(m_queue);
  }
  m_ready.notify_all();
  // Swapped out under the lock, these jobs are beyond the workers' reach, so none is called twice.
  for (Job& job : left) job(false);
  for (std::thread& thread : m_threads)
    if (thread.joinable()) thread.join();
}

void DatabaseWorkers::Work() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      // Past the wait, an empty queue can only mean that the workers are stopping.
      if (m_queue.empty()) return;
      job = std::move(m_queue.front());
      m_queue.pop_front();
    }
    job(true);
  }
}

}  // namespace tarnel::server
