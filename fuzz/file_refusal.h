#pragma once
// What the file readers' fuzz targets ask of a refusal: a problem is given,
// and the key path and the problem are short printable lines. Aborts otherwise.

#include <cstdlib>
#include <string>

#include "twostar/condition_file.h"

inline void checkRefusal(const twostar::ConditionFileError& error) {
  if (error.problem.empty()) std::abort();
  for (const std::string* part : {&error.keyPath, &error.problem}) {
    if (part->size() > 300) std::abort();
    for (char c : *part) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
  }
}
