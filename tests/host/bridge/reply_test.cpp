// Answer scripts: literal JSON up to the limit, JSON.parse for large
// objects and arrays.
#include <gtest/gtest.h>

#include "bridge/reply.h"
#include "fake_host.h"

namespace rulmon::bridge::testing {
namespace {

// A JSON value whose text is exactly `length` characters.
json array_of_length(std::size_t length) {
  // ["xxx...x"] is the string plus 4 characters.
  return json::array({std::string(length - 4, 'x')});
}

TEST(ReplyScript, ChoosesTheFormByLengthAndKind) {
  struct Case {
    const char* name;
    json value;
    bool parse_form;
  } cases[] = {
      {"null", nullptr, false},
      {"text", "a \"quoted\" </script> text\u2028", false},
      {"array at the limit", array_of_length(kLiteralReplyLimit), false},
      {"array over the limit", array_of_length(kLiteralReplyLimit + 1), true},
      {"object over the limit", json{{"k", std::string(kLiteralReplyLimit, 'y')}}, true},
      {"long text stays literal", std::string(kLiteralReplyLimit * 2, 'z'), false},
  };
  for (const auto& c : cases) {
    const std::string script = reply_script(4000000000u, c.value);
    const auto reply = parse_reply(script);
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->id, 4000000000u) << c.name;
    EXPECT_EQ(reply->parse_form, c.parse_form) << c.name;
    EXPECT_EQ(reply->value, c.value) << c.name;
  }
  EXPECT_EQ(to_json_text(array_of_length(kLiteralReplyLimit)).size(), kLiteralReplyLimit);
}

TEST(ReplyScript, InvalidUtf8IsReplacedNotThrown) {
  const auto reply = parse_reply(reply_script(1, std::string("bad \xff byte")));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->value, "bad \xEF\xBF\xBD byte");
}

}  // namespace
}  // namespace rulmon::bridge::testing
