/*
 * Tests the invoke-key helpers: the Z85 encoder against fixed bytes, the shape and freshness of
 * generated keys, the error raised when the random source reports failure, and the format of
 * random version-four UUIDs.
 */
#include <gtest/gtest.h>

#include <array>
#include <regex>

#include "bridge/invoke_key.h"

namespace rulmon::bridge {
namespace {

TEST(InvokeKey, Z85MatchesTheReferenceVector) {
  const std::array<std::uint8_t, 8> hello{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(hello), "HelloWorld");
  // Z85 turns each 4 bytes into 5 characters, so four 0xFF bytes give the encoder's largest group;
  // 3 bytes are not a whole group and are refused.
  const std::array<std::uint8_t, 4> extremes{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(z85_encode(extremes), "%nSc0");
  EXPECT_THROW(z85_encode(std::array<std::uint8_t, 3>{}), std::invalid_argument);
}

// Twenty characters are four groups of five, so each key carries 16 random bytes.
TEST(InvokeKey, IsTwentyZ85CharactersAndFreshEachDraw) {
  const std::string a = generate_invoke_key();
  const std::string b = generate_invoke_key();
  const std::regex z85(R"([0-9a-zA-Z.\-:+=^!/*?&<>()\[\]{}@%$#]{20})");
  EXPECT_TRUE(std::regex_match(a, z85)) << a;
  EXPECT_NE(a, b);
}

TEST(InvokeKey, FailingRandomSourceIsFatalWithItsText) {
  const RandomFill broken = [](std::span<std::uint8_t>) { return false; };
  try {
    generate_invoke_key(broken);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "failed to generate invoke key");
  }
  EXPECT_THROW(random_uuid(broken), std::runtime_error);
}

TEST(InvokeKey, UuidsAreVersionFour) {
  const std::regex v4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string u = random_uuid();
  EXPECT_TRUE(std::regex_match(u, v4)) << u;
  EXPECT_NE(u, random_uuid());
}

}  // namespace
}  // namespace rulmon::bridge
