// Percent-encoding of the leaderboard's form fields and query values: the unreserved
// characters of RFC 3986 stay, every other byte becomes %XX.
#pragma once

#include <string>
#include <string_view>

namespace zel {

std::string UrlEscape(std::string_view value);

}  // namespace zel
