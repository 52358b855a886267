#include <tarnel/platform/ads/LoadInterval.h>

#include <tarnel/engine/core/Time.h>

namespace tarnel {

void LoadInterval::StartLoad() {
  m_IsAvailable = false;
  m_NeedDownload = false;
  ++m_FailedCount;
}

void LoadInterval::EndLoad(bool result) {
  m_IsAvailable = result;
  if (result) {
    m_FailedCount = 0;
    m_NeedDownload = false;
  } else {
    m_NextLoadTime = Time::realTimeSinceStartUp() + kRetryAfterFailedLoad;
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
  const float now = Time::realTimeSinceStartUp();
  if (bOk) {
    m_LastClosedTime = now;
    m_NextLoadTime = now + kReloadAfterClose;
  } else {
    m_NextLoadTime = now + kReloadAfterFailedShow;
  }
  m_NeedDownload = true;
}

bool LoadInterval::ShouldStartLoad() const {
  return m_NeedDownload && m_FailedCount <= FAILD_TRY_COUNT &&
         Time::realTimeSinceStartUp() >= m_NextLoadTime;
}

bool LoadInterval::IsTooManyError() const {
  return m_FailedCount > FAILD_TRY_COUNT;
}

}  // namespace tarnel
