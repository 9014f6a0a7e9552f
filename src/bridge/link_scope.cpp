#include "bridge/link_scope.h"

#include <array>

namespace rulmon::bridge {

namespace {

// "\w" of the pattern: ASCII only, whatever the process's locale.
bool word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace

bool in_link_scope(std::string_view address) {
  static constexpr std::array<std::string_view, 4> kOpenings = {"mailto:", "tel:", "http://", "https://"};
  for (std::string_view opening : kOpenings) {
    if (!address.starts_with(opening)) continue;
    // "\w+" then ".+": a word character, then any one character but a line
    // break (which a longer run of word characters cannot change, since a
    // word character is never a line break).
    const std::size_t at = opening.size();
    return address.size() > at + 1 && word_character(address[at]) && address[at + 1] != '\n' && address[at + 1] != '\r';
  }
  return false;
}

}  // namespace rulmon::bridge
