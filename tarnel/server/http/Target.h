#pragma once

#include <string>
#include <string_view>

#include <tarnel/server/http/HttpMessage.h>

namespace tarnel::server::http {

// Percent-decodes `text`. A '%' not followed by two hexadecimal digits stays as it is, so a
// client's stray '%' reaches the checks of the route instead of failing the whole request.
// With `plusIsBlank`, '+' becomes ' ' (query values as the game escapes them).
std::string PercentDecode(std::string_view text, bool plusIsBlank);

// Splits an origin-form target ("/p/a.php?x=1&y") into its decoded path and query parameters.
// A parameter without '=' has an empty value; empty pairs ("a=1&&b=2") are skipped.
void SplitTarget(std::string_view target, std::string& path, QueryParams& query);

}  // namespace tarnel::server::http
