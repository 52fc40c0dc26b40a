#pragma once
// Condition files: every input of the filter panel as UTF-8 JSON. Every key is
// optional and an absent key keeps the panel's initial state, so "{}" is the
// untouched panel. A file is accepted whole or refused whole.

#include <optional>
#include <string>
#include <string_view>

#include "twostar/conditions.h"

namespace twostar {

struct ConditionFileError {
  std::string keyPath;  // for example "danGroup.rows[2].countBoxes"; empty for a syntax error
  std::string problem;
};

struct ConditionFileResult {
  std::optional<Conditions> conditions;  // set when accepted
  ConditionFileError error;              // set when refused
};

// Strict UTF-8 JSON: duplicate keys and any byte after the document but white
// space are refused. Peak memory is about the text's size plus the strings it
// holds. Error texts are printable and short (see printableExcerpt).
ConditionFileResult parseConditionFile(std::string_view json);

// Writes every key, so that parsing the text gives `conditions` back.
std::string writeConditionFile(const Conditions& conditions);

// `text` made safe for a one-line message: line breaks, tabs and other control
// characters and bytes that are not UTF-8 are written as \n, \r, \t or
// \x1B; cut with "…" once `maxBytes` are written.
std::string printableExcerpt(std::string_view text, std::size_t maxBytes = static_cast<std::size_t>(-1));

// One line describing the keys of the format, for --help.
std::string conditionFileKeysHelp();

}  // namespace twostar
