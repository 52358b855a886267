/*
 * Gives each consent answer a fixed text name.
 */
#include <tarnel/platform/ads/ConsentStatus.h>

namespace tarnel {

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::NETWORK_ERROR:
      return "NETWORK_ERROR";
    case ConsentStatus::ALLOW:
      return "ALLOW";
    case ConsentStatus::NOT_ALLOW:
      return "NOT_ALLOW";
  }
  // Covers values outside the enumerators, such as 7 cast to ConsentStatus.
  return "Unknown";
}

}  // namespace tarnel
