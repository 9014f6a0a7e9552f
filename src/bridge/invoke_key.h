// The per-run key that every page message must carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace rulmon::bridge {

// Fills the buffer with cryptographic random bytes; false on failure.
using RandomFill = std::function<bool(std::span<std::uint8_t>)>;

// The operating system's random source: getrandom, then /dev/urandom.
bool system_random(std::span<std::uint8_t> out);

// Z85 (ZeroMQ RFC 32) encoding; the input length must be a multiple of 4.
std::string z85_encode(std::span<const std::uint8_t> bytes);

// 16 random bytes, Z85-encoded: 20 characters. Throws std::runtime_error
// with the text "failed to generate invoke key" when the source fails.
std::string generate_invoke_key(const RandomFill& fill = system_random);

// A random (version 4) UUID in its usual lower-case text form. Throws like
// generate_invoke_key when the source fails.
std::string random_uuid(const RandomFill& fill = system_random);

}  // namespace rulmon::bridge
