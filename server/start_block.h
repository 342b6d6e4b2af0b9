#pragma once

#include "server/backend.h"

namespace kestrova::server {

/// Serves `app` on 127.0.0.1, at the port of `KO_PORT` or 5199, until the process is told to stop: SIGINT or SIGTERM,
/// and on Windows Ctrl+C or Ctrl+Break too. The server then takes no more requests, finishes those that it began, and
/// sends their answers before it returns. Off the main thread no signal can reach it, and it serves until the process
/// ends.
void _start_block(const Backend& backend);

}  // namespace kestrova::server
