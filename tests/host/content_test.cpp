// Content table and content serving, without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "content/pack.h"
#include "content/serve.h"
#include "content/sniff.h"
#include "content/text.h"

namespace rulmon::content {
namespace {

// Convert between text and byte vectors for building inputs and reading bodies.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string text(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// The explicit lengths keep the embedded zero bytes at which a C string literal would otherwise
// end; both headers are what the sniffer is expected to recognise.
const std::string kWebp = std::string("RIFF\x24\0\0\0WEBPVP8 ", 16) + "....";
const std::string kIco = std::string("\0\0\1\0\1\0\x10\x10", 8);

// A small page build, packed the way the build step packs dist/.
const PackedContent& site() {
  // Packed once and kept static. The set includes two files with identical bytes, an empty file, a
  // file without an extension and two bodies holding a byte that is not valid UTF-8.
  static const PackedContent packed = pack(
      {
          {"/index.html", bytes("<!doctype html>\n<p>entry \xff</p>")},
          {"/about.html", bytes("<p>about</p>")},
          {"/docs/index.html", bytes("<p>docs</p>")},
          {"/barcha.json", bytes("[{\"id\":1}]")},
          {"/same.json", bytes("[{\"id\":1}]")},
          {"/raw.json", bytes("\"\xff\"")},
          {"/data/variants/v5.json", bytes("{\"v\":5}")},
          {"/my file.json", bytes("{}")},
          {"/images/a.webp", bytes(kWebp)},
          {"/logo.svg", bytes("<?xml version=\"1.0\"?><svg/>")},
          {"/assets/app-1.js", bytes("import x from './y.js';")},
          {"/assets/index.css", bytes("body{}")},
          {"/favicon.ico", bytes(kIco)},
          {"/notes.txt", bytes("hello")},
          {"/README", bytes("plain words")},
          {"/empty.txt", bytes("")},
      },
      5, 2);
  return packed;
}

const ContentTable& table() {
  // The view is static too, so the returned table reference stays valid for the whole test run.
  static const auto view = site().view();
  return view.table;
}

struct ServeCase {
  std::string address;
  std::string body;  // of the file that must be served
  std::string type;
  // Exact text expected on the error stream; empty when the address is served without fallback or
  // belongs to another origin.
  std::string diagnostics;
};

class ServeContent : public ::testing::TestWithParam<ServeCase> {};

// Every address is answered with status 200, fallbacks to the entry page included, and with
// exactly two headers. Addresses with another host, scheme, user part or host case get the entry
// page silently, while missing paths on the content origin log a fallback line.
TEST_P(ServeContent, AnswersFromTheTable) {
  const ServeCase& c = GetParam();
  std::ostringstream err;
  auto response = serveContent(table(), c.address, err);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(text(response->body), c.body);
  EXPECT_EQ(response->header("Content-Type"), c.type);
  EXPECT_EQ(response->header("Access-Control-Allow-Origin"), "host://localhost");
  EXPECT_EQ(response->headers.size(), 2u) << "no other header, no security policy";
  EXPECT_EQ(err.str(), c.diagnostics);
}

// The served index.html has its invalid byte replaced by the replacement character, whereas
// raw.json is served with its byte untouched, so the repair applies to the HTML entry here and not
// to JSON.
const std::string kEntry = "<!doctype html>\n<p>entry \xEF\xBF\xBD</p>";  // repaired
// asked is the decoded path without its leading slash. The line names asked.html even when another
// page is served, as when docs is answered with docs/index.html.
std::string missing(const std::string& asked) {
  return "Asset `" + asked + "` not found; fallback to " + asked + ".html\n";
}

// One case a line reads best as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Addresses, ServeContent,
    ::testing::Values(
        ServeCase{"host://localhost", kEntry, "text/html", ""},
        ServeCase{"host://localhost/", kEntry, "text/html", ""},
        ServeCase{"host://localhost/?lang=ru#top", kEntry, "text/html", ""},
        ServeCase{"host://localhost/variant", kEntry, "text/html", missing("variant")},
        ServeCase{"host://localhost/barcha.json?lang=uz", "[{\"id\":1}]", "application/json", ""},
        ServeCase{"host://localhost/data/variants/v5.json/", "{\"v\":5}", "application/json", ""},
        ServeCase{"host://localhost/my%20file.json", "{}", "application/json", ""},
        ServeCase{"host://localhost/no%20such", kEntry, "text/html", missing("no such")},
        ServeCase{"host://localhost/missing.json", kEntry, "text/html", missing("missing.json")},
        ServeCase{"host://other/barcha.json", kEntry, "text/html", ""},
        ServeCase{"host://localhost.example/barcha.json", kEntry, "text/html", ""},
        ServeCase{"host://LOCALHOST/barcha.json", kEntry, "text/html", ""},
        ServeCase{"host://user@localhost/barcha.json", kEntry, "text/html", ""},
        ServeCase{"https://host.localhost/barcha.json", kEntry, "text/html", ""},
        ServeCase{"host://localhost/about", "<p>about</p>", "text/html", missing("about")},
        ServeCase{"host://localhost/docs", "<p>docs</p>", "text/html", missing("docs")},
        ServeCase{"host://localhost/docs/", "<p>docs</p>", "text/html", missing("docs")},
        ServeCase{"host://localhost/logo.svg", "<?xml version=\"1.0\"?><svg/>", "image/svg+xml", ""},
        ServeCase{"host://localhost/images/a.webp", kWebp, "image/webp", ""},
        ServeCase{"host://localhost/assets/app-1.js#x", "import x from './y.js';", "text/javascript", ""},
        ServeCase{"host://localhost/assets/index.css", "body{}", "text/css", ""},
        ServeCase{"host://localhost/favicon.ico", kIco, "image/vnd.microsoft.icon", ""},
        ServeCase{"host://localhost/notes.txt", "hello", "text/plain", ""},
        ServeCase{"host://localhost/README", "plain words", "text/html", ""},
        ServeCase{"host://localhost/empty.txt", "", "text/plain", ""},
        ServeCase{"host://localhost/raw.json", "\"\xff\"", "application/json", ""},
        ServeCase{"host://localhost//barcha.json", "[{\"id\":1}]", "application/json", ""},
        ServeCase{"host://localhost/./data\\variants/v5.json", "{\"v\":5}", "application/json", ""},
        ServeCase{"host://localhost/Barcha.json", kEntry, "text/html", missing("Barcha.json")},
        ServeCase{"host://localhost/%ff", kEntry, "text/html", missing("\xEF\xBF\xBD")},
        ServeCase{"host://localhost/x/../barcha.json", kEntry, "text/html", missing("x/../barcha.json")}),
    [](const ::testing::TestParamInfo<ServeCase>& info) {
      // A readable name: the address without its scheme, letters and digits only.
      std::string name = std::to_string(info.index) + "_";
      for (char c : info.param.address.substr(std::string_view("host://").size())) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });
// clang-format on

// The one rule of which addresses belong to the content origin, which the
// window's navigation rule uses too.
TEST(ContentPath, IsThePathOfTheExactOriginOnly) {
  struct Case {
    std::string_view address;
    std::optional<std::string_view> path;
  };
  // Only the exact lowercase scheme given, followed by '://localhost/', counts: no user part,
  // port, escaped character or other host. The path ends before the first '?' or '#', and a
  // doubled slash is kept as written.
  const Case cases[] = {
      // The root without its "/" is another address to the web view, one
      // outside the bridge's scope: not the program's.
      {"host://localhost", std::nullopt},
      {"host://localhost?x#y", std::nullopt},
      {"host://localhost#/", std::nullopt},
      {"host://localhost/", "/"},
      {"host://localhost/?x", "/"},
      {"host://localhost/profile?x=/a#/b", "/profile"},
      {"host://localhost//a", "//a"},
      {"host://LOCALHOST/profile", std::nullopt},
      {"HOST://localhost/profile", std::nullopt},
      {"host://user@localhost/", std::nullopt},
      {"host://localhost:80/", std::nullopt},
      {"host://localhost.example/", std::nullopt},
      {"host://localhost%2F/", std::nullopt},
      {"host://other/localhost/", std::nullopt},
      {"hosts://localhost/", std::nullopt},
      {"https://localhost/", std::nullopt},
      {"host:/localhost/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(content_path(c.address, "host"), c.path) << c.address;
  // The scheme is a parameter, so the same rule serves another scheme and refuses host addresses
  // under it.
  EXPECT_EQ(content_path("app://localhost/a", "app"), "/a");
  EXPECT_EQ(content_path("host://localhost/a", "app"), std::nullopt);
}

TEST(ServeContentFailure, FailsOnlyWithoutAnEntryPage) {
  // This table has no /index.html, so a miss has no page to fall back to: serveContent returns no
  // value but still writes the fallback line, while hits are served as usual.
  static const PackedContent packed = pack({{"/a.json", bytes("{}")}}, 1);
  auto view = packed.view();
  std::ostringstream err;
  EXPECT_FALSE(serveContent(view.table, "host://localhost/b", err).has_value());
  EXPECT_EQ(err.str(), missing("b"));
  EXPECT_TRUE(serveContent(view.table, "host://localhost/a.json", err).has_value());
}

TEST(GetContent, DecodesEveryHitAndMissesOnABrokenStream) {
  // getContent accepts a key with or without its leading slash, and each hit decodes into a buffer
  // of its own, so two lookups never share storage.
  auto first = getContent(table(), "barcha.json");
  auto second = getContent(table(), "/barcha.json");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(text(*first), "[{\"id\":1}]");
  EXPECT_NE(first->data(), second->data()) << "each hit gets its own buffer";

  // A table whose only entry points at four bytes that do not decode: the lookup reports a miss
  // rather than throwing.
  std::vector<ContentEntry> entries{{"/bad.json", 0, 4, 10}};
  static const std::uint8_t garbage[] = {0xff, 0xff, 0xff, 0xff};
  ContentTable broken(entries, garbage);
  EXPECT_FALSE(getContent(broken, "/bad.json").has_value());
}

TEST(NormalizeKey, CollapsesSeparatorsAndDotComponents) {
  // A leading slash is added, repeated separators and backslashes become one slash, '.' parts and
  // a trailing slash are dropped, '..' is kept as a part, and an empty path becomes '/'.
  const std::pair<std::string, std::string> cases[] = {
      {"", "/"},           {"/", "/"},        {"a", "/a"},           {"//a//b/", "/a/b"}, {"a\\b\\c", "/a/b/c"},
      {"./a/./b", "/a/b"}, {"../a", "/../a"}, {"a/../b", "/a/../b"}, {"/.", "/"},         {"index.html", "/index.html"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(normalize_key(path), key) << path;
}

TEST(Pack, SharesIdenticalContentAndKeepsKeysExact) {
  const PackedContent& packed = site();
  // Sixteen files pack into fifteen streams because barcha.json and same.json hold the same bytes
  // and share one offset. find takes keys exactly: a different case, a trailing slash or a missing
  // leading slash all miss. An empty file is a hit with an empty buffer.
  EXPECT_EQ(packed.entries.size(), 16u);
  EXPECT_EQ(packed.distinct_streams, 15u);
  const ContentEntry* a = table().find("/barcha.json");
  const ContentEntry* b = table().find("/same.json");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->offset, b->offset);
  EXPECT_EQ(table().find("/BARCHA.json"), nullptr);
  EXPECT_EQ(table().find("/barcha.json/"), nullptr);
  EXPECT_EQ(table().find("barcha.json"), nullptr);
  auto empty = getContent(table(), "/empty.txt");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(Pack, ReusesCachedStreamsOnlyWhenTheyStillDecode) {
  namespace fs = std::filesystem;
  // The cache folder is named with the process id so parallel test runs do not share it, and it is
  // removed before and after.
  fs::path cache = fs::temp_directory_path() / ("rulmon-pack-cache-" + std::to_string(::getpid()));
  fs::remove_all(cache);
  auto files = [] {
    return std::vector<PackInput>{{"/a.json", bytes("{\"a\": 1}")}, {"/b.txt", bytes("bbbbbbbbbbbbbbbb")}};
  };
  PackedContent first = pack(files(), 9, 1, cache);
  auto entries = [&] {
    std::vector<fs::path> list;
    for (const auto& e : fs::directory_iterator(cache)) list.push_back(e.path());
    std::sort(list.begin(), list.end());
    return list;
  };
  // One cache entry for each of the two files.
  ASSERT_EQ(entries().size(), 2u);

  // A damaged entry is compressed again, never served.
  std::ofstream(entries().front(), std::ios::binary | std::ios::trunc) << "garbage";
  // After the first entry in sorted order is overwritten, packing again still yields the first
  // blob byte for byte, and the stream decodes.
  PackedContent second = pack(files(), 9, 1, cache);
  EXPECT_EQ(second.blob, first.blob);
  auto view = second.view();
  EXPECT_EQ(text(*getContent(view.table, "/a.json")), "{\"a\": 1}");

  // Entries no file uses any more are dropped.
  pack({{"/a.json", bytes("{\"a\": 1}")}}, 9, 1, cache);
  EXPECT_EQ(entries().size(), 1u);
  fs::remove_all(cache);
}

#ifdef FIXTURE_DIST
// Built only when FIXTURE_DIST names a fixture folder: the embedded index.html must equal the file
// on disk, two identical data files share one stream, and no key ends in a slash.
TEST(EmbeddedTable, HoldsTheFixtureBuildFolder) {
  const ContentTable& embedded = embedded_content();
  auto index = getContent(embedded, "/index.html");
  ASSERT_TRUE(index);
  std::ifstream file(std::string(FIXTURE_DIST) + "/index.html", std::ios::binary);
  std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text(*index), expected);
  const ContentEntry* t = embedded.find("/data/t.json");
  const ContentEntry* same = embedded.find("/data/same.json");
  ASSERT_TRUE(t && same);
  EXPECT_EQ(t->offset, same->offset);
  for (const auto& e : embedded.entries()) EXPECT_FALSE(e.key.ends_with("/")) << e.key;
}
#endif

TEST(ContentType, SniffsThenFallsBackToTheExtension) {
  const std::string png = "\x89PNG\r\n\x1A\n....";
  // The sniffed type wins where there is one, as with PNG bytes in a.json or HTML in a.txt, except
  // that an .svg name keeps image/svg+xml. Without a sniffed type the extension decides, and an
  // unknown extension or none gives text/html.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"a.js", "export {}", "text/javascript"},
      {"a.mjs", "export {}", "text/javascript"},
      {"a.less", "a{}", "text/css"},
      {"a.sass", "a{}", "text/css"},
      {"a.styl", "a{}", "text/css"},
      {"a.csv", "1,2", "text/csv"},
      {"a.jsonld", "{}", "application/ld+json"},
      {"a.mp4", "....", "video/mp4"},
      {"a.bin", "....", "application/octet-stream"},
      {"a.rtf", "....", "application/rtf"},
      {"a.woff3", "....", "text/html"},
      {"variant", "<!DOCTYPE html><p>", "text/html"},
      {"a.svg", png, "image/svg+xml"},
      {"a.json", png, "image/png"},
      {"a.html", "plain", "text/html"},
      {"a.txt", "<html><body>", "text/html"},
  };
  for (const auto& [path, body, type] : cases) {
    auto b = bytes(body);
    EXPECT_EQ(content_type(path, b), type) << path;
  }
}

TEST(Sniff, RecognisesLeadingBytes) {
  // Writes a 32-bit value as four bytes, lowest first, for the BMP header fields.
  auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  // An empty result means unrecognised. HTML is found after leading whitespace or a byte order
  // mark and in either case, and some tag names count, but unknown ones such as <bogus> and <br/>
  // do not; two letters alone, as in 'BMW drives', are not taken as BMP.
  const std::pair<std::string, std::string> cases[] = {
      {"\x89PNG\r\n\x1A\nrest", "image/png"},
      {"\xFF\xD8\xFF\xE0", "image/jpeg"},
      {"GIF89a..", "image/gif"},
      {kWebp, "image/webp"},
      {kIco, "image/vnd.microsoft.icon"},
      {"BM" + u32(70) + u32(0) + u32(54) + u32(40), "image/bmp"},
      {"wOF2....", "font/woff2"},
      {"wOFF....", "font/woff"},
      {std::string("\0\1\0\0\0\x10", 6), "font/ttf"},
      {"OTTO....", "font/otf"},
      {"%PDF-1.7", "application/pdf"},
      {"PK\x03\x04....", "application/zip"},
      {"\x1F\x8B\x08", "application/gzip"},
      {std::string("\0\0\0\x1C"
                   "ftypavif",
                   12),
       "image/avif"},
      {"<!DOCTYPE html><html>", "text/html"},
      {"  \n<!doctype HTML>", "text/html"},
      {"\xEF\xBB\xBF<html lang=uz>", "text/html"},
      {"<b>bold</b>", "text/html"},
      {"<!-- note -->", "text/html"},
      {"<?xml version=\"1.0\"?>", "text/xml"},
      {"BMW drives", ""},
      {"import x from 'y';", ""},
      {"{\"a\": 1}", ""},
      {"<bogus>", ""},
      {"<br/>", ""},
      {"", ""},
  };
  for (const auto& [body, type] : cases) {
    auto b = bytes(body);
    EXPECT_EQ(sniff_type(b), type) << body;
  }
}

TEST(Text, PercentDecodingAndUtf8Repair) {
  // Malformed escapes stay as written, hex digits may be either case, and decoded bytes that are
  // not valid UTF-8 become the replacement character; decoded slashes and backslashes are returned
  // as plain characters.
  const std::pair<std::string, std::string> decode[] = {
      {"a%20b", "a b"},
      {"%41%4a%4A", "AJJ"},
      {"%", "%"},
      {"%2", "%2"},
      {"%zz", "%zz"},
      {"%C3%A9", "\xC3\xA9"},
      {"%ff", "\xEF\xBF\xBD"},
      {"%C3", "\xEF\xBF\xBD"},
      {"%2F..%5C", "/..\\"},
  };
  for (const auto& [in, out] : decode) EXPECT_EQ(percent_decode(in), out) << in;

  const std::string R = "\xEF\xBF\xBD";
  // Valid sequences pass through unchanged. A sequence cut short, even when a plain letter follows
  // it, becomes one replacement character, while the other invalid forms here give one for each
  // byte.
  const std::pair<std::string, std::string> repair[] = {
      {"plain", "plain"},
      {"o\xCA\xBBzbek \xD1\x9E \xF0\x9F\x9A\x97", "o\xCA\xBBzbek \xD1\x9E \xF0\x9F\x9A\x97"},
      {"\xE2\x82", R},
      {"\xED\xA0\x80", R + R + R},
      {"\xF0\x9F\x98"
       "A",
       R + "A"},
      {"\xC0\xAF", R + R},
      {"\xF5\x80", R + R},
      {"a\x80z", "a" + R + "z"},
  };
  for (const auto& [in, out] : repair) EXPECT_EQ(repair_utf8(in), out) << in;
}

}  // namespace
}  // namespace rulmon::content
