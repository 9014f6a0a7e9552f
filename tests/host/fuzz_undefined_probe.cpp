// Undefined behaviour on purpose, for the test that a fuzz run stops on it.
#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  volatile int largest = INT_MAX;
  const int sum = largest + data[0];  // signed overflow for any byte but 0
  return sum == 0 ? 1 : 0;
}
