// libFuzzer target for the bridge's message intake and services.
// The first byte picks the sender and whether the run's key is put into a
// message that parses as an object, so the fuzzer reaches the services.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_host.h"

using rulmon::bridge::testing::Harness;
using rulmon::bridge::testing::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness* h = new Harness();  // one bridge per process, as in the host
  if (size == 0) return 0;
  static const char* senders[] = {"host://localhost/", "https://example.com/", "host://localhost.evil/", ""};
  const std::uint8_t mode = data[0];
  std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  // Written out again only within the nesting the bridge takes in: deeper
  // text goes to the bridge as it is, to be refused there.
  if ((mode & 4) && rulmon::bridge::within_nesting_limit(body)) {
    json m = json::parse(body, nullptr, false);
    if (m.is_object()) {
      m["__HOST_INVOKE_KEY__"] = h->bridge.invoke_key();
      body = m.dump(-1, ' ', false, json::error_handler_t::replace);
    }
  }
  h->bridge.receive_message(body, senders[mode & 3]);
  h->settle();
  h->window.take_scripts();
  return 0;
}
