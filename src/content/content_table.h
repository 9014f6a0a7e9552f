// The page's files, compiled into the executable as Brotli streams and
// looked up by exact key ("/index.html", "/assets/app-3f2a.js", ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rulmon::content {

struct ContentEntry {
  std::string_view key;
  std::uint64_t offset;         // of the stream inside the blob
  std::uint64_t size;           // of the stream
  std::uint64_t original_size;  // of the file, so decoding allocates once
};

class ContentTable {
 public:
  // `entries` must be sorted by key (byte order) with unique keys.
  constexpr ContentTable(std::span<const ContentEntry> entries, const std::uint8_t* blob)
      : entries_(entries), blob_(blob) {}

  // Exact, case-sensitive match; nullptr when absent.
  const ContentEntry* find(std::string_view key) const;

  std::span<const std::uint8_t> stream(const ContentEntry& entry) const {
    return {blob_ + entry.offset, static_cast<std::size_t>(entry.size)};
  }

  std::span<const ContentEntry> entries() const { return entries_; }

 private:
  std::span<const ContentEntry> entries_;
  const std::uint8_t* blob_;
};

// The table generated from dist/ at build time.
const ContentTable& embedded_content();

}  // namespace rulmon::content
