/*
 * Finds an entry by binary search, which relies on the sorted unique keys the constructor
 * requires; a nearby but unequal key counts as absent.
 */
#include "content/content_table.h"

#include <algorithm>

namespace rulmon::content {

const ContentEntry* ContentTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const ContentEntry& e, std::string_view k) { return e.key < k; });
  if (it == entries_.end() || it->key != key) return nullptr;
  return &*it;
}

}  // namespace rulmon::content
