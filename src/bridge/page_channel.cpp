/*
 * Default process exit: flushes every C output stream, then ends without atexit handlers or static
 * destructors.
 */
#include "bridge/page_channel.h"

#include <cstdio>
#include <cstdlib>

namespace rulmon::bridge {

void PageChannel::exit_process(int code) {
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace rulmon::bridge
