#pragma once

// The goal every UI frame benchmark is held to: a frame at 1080 x 1920 (a large phone) within
// 4 ms and within 8 times one full fill of that framebuffer.
namespace tarnel::bench {

inline constexpr int kFrameWidth = 1080;
inline constexpr int kFrameHeight = 1920;
inline constexpr double kFrameLimitMs = 4.0;
inline constexpr double kFrameToFillLimit = 8.0;

}  // namespace tarnel::bench
