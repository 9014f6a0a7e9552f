#include "content/pack.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace rulmon::content {
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& bytes, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;  // input too large for the bound
  std::vector<std::uint8_t> out(size);
  // Larger windows only pay off for large files; 24 is Brotli's maximum.
  int lgwin = BROTLI_DEFAULT_WINDOW;
  while (lgwin < BROTLI_MAX_WINDOW_BITS && (std::size_t{1} << lgwin) < bytes.size()) ++lgwin;
  if (!BrotliEncoderCompress(quality, lgwin, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size, out.data())) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

// Writes `s` as a C string literal; octal escapes keep non-ASCII bytes exact.
void write_literal(std::ostream& out, std::string_view s) {
  out << '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c >= 0x20 && c < 0x7f && c != '?') {  // '?' avoids trigraphs
      out << c;
    } else {
      static const char* digits = "01234567";
      out << '\\' << digits[(c >> 6) & 7] << digits[(c >> 3) & 7] << digits[c & 7];
    }
  }
  out << '"';
}

bool decodes_to(const std::vector<std::uint8_t>& stream, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out(bytes.size());
  std::size_t size = out.size();
  return BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data()) == BROTLI_DECODER_RESULT_SUCCESS &&
         size == bytes.size() && out == bytes;
}

std::string cache_name(const std::vector<std::uint8_t>& bytes, int quality) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a; hits are verified by decoding
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%zu-q%d.br", static_cast<unsigned long long>(hash), bytes.size(), quality);
  return name;
}

std::vector<std::uint8_t> compress_cached(const std::vector<std::uint8_t>& bytes, int quality,
                                          const fs::path& cache_dir, std::string& name) {
  if (cache_dir.empty()) return compress(bytes, quality);
  name = cache_name(bytes, quality);
  fs::path entry = cache_dir / name;
  std::error_code ec;
  if (fs::is_regular_file(entry, ec)) {
    auto cached = read_file(entry);
    if (decodes_to(cached, bytes)) return cached;
  }
  auto stream = compress(bytes, quality);
  fs::path temporary = entry;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
  }
  fs::rename(temporary, entry, ec);
  return stream;
}

}  // namespace

std::vector<PackInput> read_folder(const fs::path& folder) {
  std::vector<PackInput> files;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink);
       it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    std::string key = "/";
    key += fs::relative(it->path(), folder).generic_string();
    files.push_back({std::move(key), read_file(it->path())});
  }
  return files;
}

PackedContent pack(std::vector<PackInput> files, int quality, unsigned threads, const fs::path& cache_dir) {
  if (!cache_dir.empty()) fs::create_directories(cache_dir);
  std::sort(files.begin(), files.end(), [](const PackInput& a, const PackInput& b) { return a.key < b.key; });
  for (std::size_t i = 1; i < files.size(); ++i) {
    if (files[i].key == files[i - 1].key) throw std::runtime_error("duplicate key " + files[i].key);
  }

  // One stream per distinct content, in first-seen order so the output is stable.
  std::vector<std::size_t> stream_of(files.size());
  std::vector<const std::vector<std::uint8_t>*> distinct;
  {
    std::unordered_map<std::string_view, std::size_t> seen;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const auto& b = files[i].bytes;
      std::string_view content(reinterpret_cast<const char*>(b.data()), b.size());
      auto [it, added] = seen.emplace(content, distinct.size());
      if (added) distinct.push_back(&b);
      stream_of[i] = it->second;
    }
  }

  // Largest first, so one big file does not finish alone at the end.
  std::vector<std::size_t> order(distinct.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return distinct[a]->size() > distinct[b]->size(); });
  std::vector<std::vector<std::uint8_t>> streams(distinct.size());
  std::vector<std::string> cache_names(distinct.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < order.size();) {
      std::size_t s = order[i];
      streams[s] = compress_cached(*distinct[s], quality, cache_dir, cache_names[s]);
    }
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(work);
    work();
  }

  if (!cache_dir.empty()) {
    std::unordered_set<std::string> used(cache_names.begin(), cache_names.end());
    for (const auto& entry : fs::directory_iterator(cache_dir)) {
      if (!used.contains(entry.path().filename().string())) fs::remove(entry.path());
    }
  }

  PackedContent out;
  out.distinct_streams = streams.size();
  std::vector<std::uint64_t> offsets;
  for (const auto& s : streams) {
    offsets.push_back(out.blob.size());
    out.blob.insert(out.blob.end(), s.begin(), s.end());
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::size_t s = stream_of[i];
    out.entries.push_back({files[i].key, offsets[s], streams[s].size(), files[i].bytes.size()});
  }
  return out;
}

PackedContent::View PackedContent::view() const {
  std::vector<ContentEntry> list;
  for (const auto& e : entries) list.push_back({e.key, e.offset, e.size, e.original_size});
  View v{std::move(list), ContentTable({}, blob.data())};
  v.table = ContentTable(v.entries, blob.data());
  return v;
}

std::string index_source(const PackedContent& packed, const std::string& blob_symbol) {
  std::ostringstream out;
  out << "// Generated from the page's build folder. Do not edit.\n"
      << "#include \"content/content_table.h\"\n\n"
      << "extern \"C\" const std::uint8_t " << blob_symbol << "[];\n\n"
      << "namespace rulmon::content {\nnamespace {\n"
      << "constexpr ContentEntry kEntries[] = {\n";
  for (const auto& e : packed.entries) {
    out << "    {";
    write_literal(out, e.key);
    out << ", " << e.offset << "u, " << e.size << "u, " << e.original_size << "u},\n";
  }
  if (packed.entries.empty()) out << "    {\"\", 0u, 0u, 0u},\n";
  out << "};\n}  // namespace\n\n"
      << "const ContentTable& embedded_content() {\n"
      << "  static const ContentTable table(std::span<const ContentEntry>(kEntries, " << packed.entries.size() << "), "
      << blob_symbol << ");\n"
      << "  return table;\n}\n\n}  // namespace rulmon::content\n";
  return out.str();
}

std::string blob_assembly(const fs::path& blob_path, const std::string& blob_symbol) {
  std::string path = fs::absolute(blob_path).string();
  std::string quoted;
  for (char c : path) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  std::ostringstream out;
  out << "  .section .rodata." << blob_symbol << ",\"a\"\n"
      << "  .global " << blob_symbol << "\n"
      << "  .type " << blob_symbol << ", @object\n"
      << "  .balign 16\n"
      << blob_symbol << ":\n"
      << "  .incbin \"" << quoted << "\"\n"
      << "  .byte 0\n"  // keeps the symbol valid when the blob is empty
      << "  .size " << blob_symbol << ", . - " << blob_symbol << "\n"
      << "  .section .note.GNU-stack,\"\",@progbits\n";
  return out.str();
}

}  // namespace rulmon::content
