#pragma once
// Reading a draw history named on the command line.

#include <optional>
#include <string>

#include "commands.h"
#include "twostar/history.h"

namespace twostar::cli {

// Reads and parses a history file ("-" is `io.in`); unreadable lines are
// reported on `io.err` and passed over. On refusal writes the one-line error.
std::optional<HistoryParse> readHistoryFile(const std::string& path, Io& io);

}  // namespace twostar::cli
