// The link-opening scope: which addresses may be handed to the system's
// opener (the default browser, mail or telephone program).
#pragma once

#include <cstddef>
#include <string_view>

namespace rulmon::bridge {

// The scope as the application describes it, in ECMAScript syntax; named in
// the refusal of an address outside it.
inline constexpr std::string_view kLinkPattern = R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";

// The longest address handed to the opener, by a followed link or by Shell
// "open", in bytes of UTF-8. Common web servers refuse a request line much
// longer than 8 KB (the default limits of Apache and nginx), so a longer
// address would open no page. A followed link's address comes from the web
// view percent-encoded, all ASCII, so there bytes and characters agree.
inline constexpr std::size_t kMaxOpenedAddress = 8192;

// Whether kLinkPattern finds a match in `address`. Decided by hand from the
// first few characters, so any length is checked in constant time and
// without recursion (a backtracking matcher recurses once per character).
bool in_link_scope(std::string_view address);

}  // namespace rulmon::bridge
