#pragma once

#include <cstdint>

namespace tarnel {

// The reload pacing of one ad format inside the ad network adapter: when a load may start,
// whether an ad is ready, and when the last one of this format closed. "Now" is the real time
// since start-up of the current engine, in double precision: a float loses the millisecond
// after a few hours, and the 80 s gap between interstitials is measured from these times.
//
// A failed load waits 30 s before the next; a closed ad 5 s and a failed show 10 s. Loading
// stops after 1 + FAILD_TRY_COUNT attempts in a row without success, until an ad of the
// format is shown again.
class LoadInterval {
 public:
  static inline int32_t FAILD_TRY_COUNT = 10;

  static constexpr float kRetryAfterFailedLoad = 30;
  static constexpr float kReloadAfterClose = 5;
  static constexpr float kReloadAfterFailedShow = 10;

  void StartLoad();
  void EndLoad(bool result);
  void StartShow();
  // bOk: the ad closed normally (false: it failed to show).
  void EndShow(bool bOk);

  bool ShouldStartLoad() const;
  bool IsTooManyError() const;

  bool IsAvailable() const { return m_IsAvailable; }
  double LastClosedTime() const { return m_LastClosedTime; }
  bool IsShowing() const { return m_IsShowing; }
  // A new load is due (at NextLoadTime at the earliest).
  bool NeedDownload() const { return m_NeedDownload; }
  double NextLoadTime() const { return m_NextLoadTime; }
  int32_t FailedCount() const { return m_FailedCount; }

 private:
  int32_t m_FailedCount = 0;
  bool m_IsAvailable = false;
  double m_NextLoadTime = 0;
  bool m_NeedDownload = false;
  double m_LastClosedTime = -9999;
  bool m_IsShowing = false;
};

}  // namespace tarnel
