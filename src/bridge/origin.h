// The origin of a sender's address, for the check that only the host's own
// pages may call it.
#pragma once

#include <string>
#include <string_view>

namespace rulmon::bridge {

// "scheme://host[:port]" of an address, lower-cased; empty when the text
// has no scheme and authority.
std::string origin_of(std::string_view address);

}  // namespace rulmon::bridge
