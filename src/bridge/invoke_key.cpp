/*
 * Produces the random material behind the per-run invoke key and UUIDs. system_random fills a
 * buffer from getrandom, and falls back to /dev/urandom only when the kernel lacks that call.
 * generate_invoke_key and random_uuid each draw 16 bytes through an injectable RandomFill, so
 * tests can supply fixed bytes, and format them: the key in Z85, the UUID as dashed hex. A source
 * that reports failure becomes a std::runtime_error from key_failure, so neither function returns
 * text built from a buffer the source did not report as filled.
 */
#include "bridge/invoke_key.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace rulmon::bridge {

namespace {

bool read_urandom(std::span<std::uint8_t> out) {
  // The "e" in the mode is the glibc close-on-exec flag, so programs started later do not inherit
  // this descriptor.
  std::FILE* f = std::fopen("/dev/urandom", "rbe");
  if (f == nullptr) return false;
  // A short read counts as failure; unlike the getrandom path, there is no retry.
  const bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
  std::fclose(f);
  return ok;
}

[[noreturn]] void key_failure() { throw std::runtime_error("failed to generate invoke key"); }

}  // namespace

bool system_random(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // getrandom may return fewer bytes than asked, so each pass continues from `done` into the
    // unfilled tail.
    const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kernels without getrandom: fall back to the older device.
      return errno == ENOSYS && read_urandom(out.subspan(done));
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string z85_encode(std::span<const std::uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  // Every 4 bytes become 5 characters, since 85^5 exceeds 2^32; the 16 key bytes give 20
  // characters.
  if (bytes.size() % 4 != 0) throw std::invalid_argument("z85: length must be a multiple of 4");
  std::string out;
  out.reserve(bytes.size() / 4 * 5);
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    // Bytes are packed big-endian: 00 00 00 55 (hex) gives the value 85.
    std::uint32_t value = (std::uint32_t{bytes[i]} << 24) | (std::uint32_t{bytes[i + 1]} << 16) |
                          (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
    char chunk[5];
    // Digits are written from the last position back. For 85 the digits are 0,0,0,1,0, so the
    // chunk is alphabet entries 0,0,0,1,0.
    for (int j = 4; j >= 0; --j) {
      chunk[j] = kAlphabet[value % 85];
      value /= 85;
    }
    out.append(chunk, 5);
  }
  return out;
}

std::string generate_invoke_key(const RandomFill& fill) {
  std::array<std::uint8_t, 16> raw{};
  if (!fill(raw)) key_failure();
  return z85_encode(raw);
}

std::string random_uuid(const RandomFill& fill) {
  std::array<std::uint8_t, 16> raw{};
  if (!fill(raw)) key_failure();
  // Keeps the low nibble and sets the high nibble to 4, which is the digit that opens the third
  // group of the text form.
  raw[6] = static_cast<std::uint8_t>((raw[6] & 0x0f) | 0x40);  // version 4
  raw[8] = static_cast<std::uint8_t>((raw[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 hex digits, 36 characters in
    // all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[raw[i] >> 4];
    out += kHex[raw[i] & 0x0f];
  }
  return out;
}

}  // namespace rulmon::bridge
