/*
 * Paces loads through paired calls, StartLoad with EndLoad and StartShow with EndShow. A failed
 * load or a finished show sets the need and the earliest time that ShouldStartLoad tests.
 */
#include <tarnel/platform/ads/LoadInterval.h>

#include <tarnel/engine/core/Engine.h>

namespace tarnel {

namespace {
double Now() {
  return Engine::Current().time().realTimeSinceStartUp;
}
}  // namespace

void LoadInterval::StartLoad() {
  m_IsAvailable = false;
  m_NeedDownload = false;
  // Counted as a failure up front; only EndLoad(true) or StartShow sets it back to zero.
  ++m_FailedCount;
}

void LoadInterval::EndLoad(bool result) {
  m_IsAvailable = result;
  if (result) {
    m_FailedCount = 0;
    m_NeedDownload = false;
  } else {
    m_NextLoadTime = Now() + kRetryAfterFailedLoad;
    m_NeedDownload = true;
  }
}

void LoadInterval::StartShow() {
  m_IsAvailable = false;
  m_FailedCount = 0;
  m_IsShowing = true;
}

void LoadInterval::EndShow(bool bOk) {
  m_IsShowing = false;
  const double now = Now();
  if (bOk) {
    m_LastClosedTime = now;
    m_NextLoadTime = now + kReloadAfterClose;
  } else {
    m_NextLoadTime = now + kReloadAfterFailedShow;
  }
  m_NeedDownload = true;
}

bool LoadInterval::ShouldStartLoad() const {
  // m_NeedDownload starts false, so the very first load has to be started without this test. With
  // FAILD_TRY_COUNT at 10, the eleventh straight attempt brings the count to 11 and this stays
  // false.
  return m_NeedDownload && m_FailedCount <= FAILD_TRY_COUNT && Now() >= m_NextLoadTime;
}

bool LoadInterval::IsTooManyError() const {
  return m_FailedCount > FAILD_TRY_COUNT;
}

}  // namespace tarnel
