// Build-time side of the content table: turns a folder of files into one
// blob of Brotli streams plus a sorted index. Identical files share a stream.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/content_table.h"

namespace rulmon::content {

struct PackInput {
  std::string key;                  // "/" + path relative to the folder
  std::vector<std::uint8_t> bytes;  // file contents
};

struct PackedContent {
  struct Entry {
    std::string key;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint64_t original_size;
  };
  std::vector<std::uint8_t> blob;
  std::vector<Entry> entries;  // sorted by key
  std::size_t distinct_streams = 0;

  // A lookup view over this object; valid while it lives unchanged.
  struct View {
    std::vector<ContentEntry> entries;
    ContentTable table;
  };
  View view() const;
};

// Every regular file under `folder`, keyed as "/" + relative path with "/"
// separators. Symbolic links to files are followed.
std::vector<PackInput> read_folder(const std::filesystem::path& folder);

// Compresses with the given Brotli quality (0..11) on `threads` threads.
// With a `cache_dir`, streams of earlier runs are reused when they still
// decode to the same bytes, and entries this run did not use are removed.
PackedContent pack(std::vector<PackInput> files, int quality, unsigned threads = 1,
                   const std::filesystem::path& cache_dir = {});

// C++ source defining rulmon::content::embedded_content() over the blob
// symbol `blob_symbol` (linked from the blob file).
std::string index_source(const PackedContent& packed, const std::string& blob_symbol);

// Assembler source that places `blob_path` into read-only data as `blob_symbol`.
std::string blob_assembly(const std::filesystem::path& blob_path, const std::string& blob_symbol);

}  // namespace rulmon::content
