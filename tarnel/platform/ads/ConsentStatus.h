#pragma once

#include <string_view>

namespace tarnel {

// The answer of the privacy options form.
enum class ConsentStatus { Unknown = 0, NETWORK_ERROR = 1, ALLOW = 2, NOT_ALLOW = 3 };

// "Unknown", "NETWORK_ERROR", "ALLOW" or "NOT_ALLOW".
std::string_view ConsentStatusName(ConsentStatus status);

}  // namespace tarnel
