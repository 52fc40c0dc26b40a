#pragma once
// A strict JSON reader for condition files. Unlike a general parser it keeps
// at most one copy of each string (so a huge kill list costs its own size
// once), refuses duplicate keys and anything after the document but white
// space, and bounds every container, since no valid condition file needs more.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace twostar::json_reader {

// Limits that no valid condition file comes near.
inline constexpr std::size_t kMaxDepth = 16;
inline constexpr std::size_t kMaxMembers = 64;  // per object or array

struct ReadError {
  bool syntax = true;   // malformed text; otherwise a structural refusal at keyPath
  std::string keyPath;  // printable, for structural refusals
  std::string problem;  // printable, one line
};

// Parses `text` into `out`, allowing `maxMembers` per object or array. On
// failure returns false and fills `error`.
bool read(std::string_view text, nlohmann::json& out, ReadError& error, std::size_t maxMembers = kMaxMembers);

// A key path step: "a" + "b" -> "a.b", with the key made printable and short.
std::string joinKey(const std::string& path, std::string_view key);

}  // namespace twostar::json_reader
