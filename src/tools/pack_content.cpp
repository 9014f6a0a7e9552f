// Build step: packs the page's build folder into the content table.
//   rulmon-pack-content DIST_DIR OUT_DIR QUALITY
// writes OUT_DIR/content.bin (the Brotli streams), OUT_DIR/content_blob.S
// (links the blob into read-only data) and OUT_DIR/content_index.cpp, and
// keeps compressed streams for the next run in OUT_DIR/stream-cache/.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "content/pack.h"

namespace fs = std::filesystem;

namespace {

// Rewrites a file only when its text changes, so unchanged outputs do not
// trigger recompiles.
void write_if_changed(const fs::path& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (old == text) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " DIST_DIR OUT_DIR QUALITY\n";
    return 2;
  }
  try {
    fs::path dist = argv[1], out = argv[2];
    int quality = std::atoi(argv[3]);
    if (!fs::is_regular_file(dist / "index.html")) {
      throw std::runtime_error(dist.string() + " has no index.html; build the page first");
    }
    fs::create_directories(out);
    // Streams are kept between builds: the page build rewrites every file,
    // but most contents (pictures above all) stay the same.
    auto packed = rulmon::content::pack(rulmon::content::read_folder(dist), quality,
                                        std::max(1u, std::thread::hardware_concurrency()), out / "stream-cache");
    const std::string symbol = "rulmon_content_blob";
    write_if_changed(out / "content.bin", std::string(packed.blob.begin(), packed.blob.end()));
    write_if_changed(out / "content_blob.S", rulmon::content::blob_assembly(out / "content.bin", symbol));
    write_if_changed(out / "content_index.cpp", rulmon::content::index_source(packed, symbol));
    std::cout << "content table: " << packed.entries.size() << " keys, " << packed.distinct_streams << " streams, "
              << packed.blob.size() << " bytes\n";
  } catch (const std::exception& e) {
    std::cerr << "rulmon-pack-content: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
