// twostar-cli convert --to-group|--to-direct: a pasted list of numbers turned
// into 组选 or 直选 bets; and how every command prints a list of numbers.

#include <ostream>

#include "commands.h"
#include "twostar/cli/cli.h"
#include "twostar/gbk.h"

namespace twostar::cli {

// NotThis leaves i alone so the caller can try its own options. Read after --separator has moved i
// onto the value.
OptionRead readNumberOutputOption(const Args& args, std::size_t& i, Io& io, NumberOutput& output) {
  const std::string& arg = args[i];
  if (arg == "--gbk") {
    output.gbk = true;
    return OptionRead::Read;
  }
  if (arg != "--separator") return OptionRead::NotThis;
  // --separator as the last argument has no value to read.
  if (i + 1 == args.size()) {
    refuse(io, "--separator needs blank, comma or line");
    return OptionRead::Refused;
  }
  const std::optional<Separator> s = separatorFromName(args[++i]);
  if (!s) {
    refuse(io, "--separator " + args[i] + ": not blank, comma or line");
    return OptionRead::Refused;
  }
  output.separator = *s;
  return OptionRead::Read;
}

int writeOutput(Io& io, const std::string& text, const NumberOutput& output) {
  // The whole text is converted first, so nothing is written when any character has no GBK form. A
  // failed flush gives 1, not the refusal code.
  if (output.gbk) {
    const GbkText gbk = utf8ToGbk(text);
    if (!gbk.bytes) return refuse(io, "\"" + gbk.unencodable + "\" cannot be written in GBK");
    io.out << *gbk.bytes;
  } else {
    io.out << text;
  }
  return io.out.flush() ? kOk : 1;
}

// Number output options are tried first on each argument. The returned pointers point into args,
// so args must outlive the RunOptions.
std::optional<RunOptions> readRunOptions(const Args& args, std::string_view command, std::string_view fileKind,
                                         bool withGroup, Io& io) {
  const std::string prefix(command);
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionRead option = readNumberOutputOption(args, i, io, options.output);
    if (option == OptionRead::Refused) return std::nullopt;
    if (option == OptionRead::Read) continue;
    std::string refusal;
    if (arg == "--json") {
      options.asJson = true;
    } else if (arg == "--group" && withGroup) {
      options.asGroup = true;
    } else if (arg == "--history") {
      if (i + 1 == args.size()) {
        refusal = "--history needs a history file";
      } else if (options.historyPath) {
        refusal = "give --history once";
      } else {
        options.historyPath = &args[++i];
      }
    } else if (arg.size() > 1 && arg.front() == '-') {
      refusal = "unknown option " + arg + " (see --help)";
    } else if (options.path) {
      refusal = "give exactly one " + std::string(fileKind) + " (see --help)";
    } else {
      options.path = &arg;
    }
    if (!refusal.empty()) {
      refuse(io, prefix + refusal);
      return std::nullopt;
    }
  }
  if (!options.path) {
    refuse(io, prefix + "no " + std::string(fileKind) + " given (see --help)");
    return std::nullopt;
  }
  return options;
}

int runConvertCommand(const Args& args, Io& io) {
  std::optional<BetForm> to;
  NumberOutput output;
  std::vector<const std::string*> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionRead option = readNumberOutputOption(args, i, io, output);
    if (option == OptionRead::Refused) return kRefused;
    if (option == OptionRead::Read) continue;
    if (arg == "--to-group" || arg == "--to-direct") {
      const BetForm form = arg == "--to-group" ? BetForm::Group : BetForm::Direct;
      // Giving the same form twice is accepted. Only mixing --to-group with --to-direct is
      // refused.
      if (to && *to != form) return refuse(io, "convert: give either --to-group or --to-direct");
      to = form;
    } else if (arg.size() > 1 && arg.front() == '-') {
      return refuse(io, "convert: unknown option " + arg + " (see --help)");
    } else {
      operands.push_back(&arg);
    }
  }
  if (!to) return refuse(io, "convert: give --to-group or --to-direct (see --help)");
  if (operands.size() > 1) return refuse(io, "convert: give at most one file; standard input is read without one");
  // With no file operand the list is read from standard input.
  const std::optional<std::string> text = readInput(operands.empty() ? "-" : *operands[0], io);
  if (!text) return kRefused;
  const TwoDigitNumbers read = readTwoDigitNumbers(*text);
  // Reading stops at the first token that is not two digits, and the whole command is refused.
  if (read.badToken) return refuse(io, "convert: \"" + *read.badToken + "\" is not a number of two digits");
  const NumberSet converted = *to == BetForm::Group ? groupOf(read.numbers) : directOf(read.numbers);
  // The caption counts the numbers after conversion, not the numbers that were read.
  return writeOutput(io,
                     joinNumbers(converted, output.separator) + "\n" +
                         betCountCaption(static_cast<int>(converted.count()), *to) + "\n",
                     output);
}

}  // namespace twostar::cli
