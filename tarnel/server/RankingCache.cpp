/*
 * Keeps finished ranking texts and merges concurrent reads of one key and generation. A caller
 * tries Find, then Join; the one told true reads and must call Finish, which stores the text
 * before it removes the waiter list. The two maps have a lock each, and the two are not held
 * together.
 */
#include <tarnel/server/RankingCache.h>

namespace tarnel::server {

RankingCache::RankingCache(std::chrono::milliseconds maxAge, size_t maxKeys)
    : m_maxAge(maxAge), m_maxKeys(maxKeys) {}

std::shared_ptr<const std::string> RankingCache::Find(const std::string& key, int64_t sinceMicros,
                                                      uint64_t generation) const {
  std::shared_lock lock(m_keptMutex);
  auto it = m_kept.find(key);
  if (it == m_kept.end()) return nullptr;
  const Kept& kept = it->second;
  // A clock set back (since before the read's) may bring back entries the answer left out.
  if (kept.generation != generation || sinceMicros < kept.sinceMicros ||
      sinceMicros > kept.oldestSetAtMicros || Clock::now() - kept.readAt > m_maxAge)
    return nullptr;
  return kept.body;
}

bool RankingCache::Join(const std::string& key, uint64_t generation, Waiter waiter) {
  std::lock_guard lock(m_readsMutex);
  auto [it, fresh] = m_reads.try_emplace({key, generation});
  it->second.push_back(std::move(waiter));
  return fresh;
}

void RankingCache::Finish(const std::string& key, uint64_t generation, std::optional<Answer> answer,
                          bool refused) {
  std::shared_ptr<const std::string> body;
  if (answer) {
    body = std::make_shared<const std::string>(std::move(answer->body));
    std::unique_lock lock(m_keptMutex);
    auto it = m_kept.find(key);
    // A slow read may finish after one of a later generation: its text still reaches its own
    // waiters but does not replace the newer one.
    if (it == m_kept.end() || it->second.generation <= generation) {
      // Keys come from clients (any game name): the whole set goes rather than growing.
      if (it == m_kept.end() && m_kept.size() >= m_maxKeys) m_kept.clear();
      m_kept.insert_or_assign(key, Kept{body, answer->sinceMicros, answer->oldestSetAtMicros,
                                        generation, Clock::now()});
    }
  }
  std::vector<Waiter> waiters;
  {
    std::lock_guard lock(m_readsMutex);
    auto it = m_reads.find({key, generation});
    if (it != m_reads.end()) {
      waiters = std::move(it->second);
      m_reads.erase(it);
    }
  }
  // The local body keeps the text alive through these calls, even if another thread clears m_kept
  // meanwhile.
  for (Waiter& waiter : waiters) waiter(body.get(), refused && !body);
}

}  // namespace tarnel::server
