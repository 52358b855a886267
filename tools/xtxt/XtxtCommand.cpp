#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include <tarnel/base/AtomicFile.h>
#include <tarnel/base/FileDescriptor.h>
#include <tarnel/base/Utf.h>
#include <tarnel/game/Loc/Export/TXTFactory.h>
#include <tarnel/game/Loc/Export/txt/GTXTError.h>
#include <tarnel/game/Loc/Export/txt/GTXTStorage.h>
#include <tarnel/game/Loc/Export/txt/TXTFile.h>
#include <tarnel/game/Loc/Export/txt/utils/GCompressUtil.h>
#include "tools/xtxt/XtxtCommand.h"

// tarnel xtxt pack|unpack|check: the text tables' tool. The build packs assets/loc/*.tsv with
// it and checks every table it makes, so a table the game cannot read fails the build.
namespace tarnel::xtxt {

namespace {

namespace fs = std::filesystem;

struct XtxtArgs {
  std::string input;
  std::string output;
  std::string maskA;
  std::string maskB;
};

// A failure the command reports as "tarnel xtxt: <message>" with exit status 1.
struct CommandError {
  std::string message;
};

// "-" is standard input.
std::vector<uint8_t> ReadFile(const std::string& path) {
  if (path == "-") {
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (ssize_t n; (n = ::read(STDIN_FILENO, chunk, sizeof chunk)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0)
        throw CommandError{fmt::format("cannot read standard input: {}", std::strerror(errno))};
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
  }
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  auto size = fs::file_size(path, error);
  if (!in || error) throw CommandError{fmt::format("cannot open {}", path)};
  std::vector<uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size))
    throw CommandError{fmt::format("cannot read {}", path)};
  return bytes;
}

void WriteToDescriptor(int fd, const std::string& name, const std::vector<uint8_t>& bytes) {
  if (!WriteAll(fd, bytes))
    throw CommandError{fmt::format("cannot write to {}: {}", name, std::strerror(errno))};
}

// Writes `bytes` to `path`. "-", /dev/stdout and /dev/stderr are the standard streams; a pipe
// or a device is written as it is. A file is replaced as a whole, so that a failed write never
// leaves a broken table where a good one was. An output that is a symbolic link is refused:
// the write would land wherever the link points.
void WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (path == "-" || path == "/dev/stdout") return WriteToDescriptor(STDOUT_FILENO, path, bytes);
  if (path == "/dev/stderr") return WriteToDescriptor(STDERR_FILENO, path, bytes);

  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode) &&
      !S_ISDIR(info.st_mode)) {
    FileDescriptor out(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (out.get() < 0)
      throw CommandError{fmt::format("cannot write {}: {}", path, std::strerror(errno))};
    return WriteToDescriptor(out.get(), path, bytes);
  }
  const auto written = WriteFileAtomically(path, bytes, {.mode = 0666, .refuseLink = true});
  if (!written) throw CommandError{written.error().message};
}

// A mask byte: -128 to 255, decimal or 0x hexadecimal, with at most one leading minus.
int8_t ParseMask(const std::string& text, const char* option) {
  std::string_view digits = text;
  bool negative = digits.starts_with('-');
  if (negative) digits.remove_prefix(1);
  int base = 10;
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    base = 16;
    digits.remove_prefix(2);
  }
  // Unsigned, so that no second sign ("--5", "0x-5") gets through.
  unsigned magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  const long value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < -128 ||
      value > 255)
    throw CommandError{
        fmt::format("{} \"{}\" is not a byte (-128 to 255, or 0x00 to 0xFF)", option, text)};
  return static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
}

// The 1-based line of the first byte that is not UTF-8, or none.
std::optional<size_t> InvalidUtf8Line(const std::vector<uint8_t>& text) {
  auto invalid = utf8::find_invalid(text.begin(), text.end());
  if (invalid == text.end()) return std::nullopt;
  return static_cast<size_t>(std::count(text.begin(), invalid, '\n')) + 1;
}

// Keeps the rows of a checked table.
class CheckStorage : public g::txt::GTXTStorage {
 public:
  void TxtComplete(g::txt::GTXTList dataList) override { rows = std::move(dataList); }
  g::txt::GTXTList rows;
};

void Pack(const XtxtArgs& args) {
  int8_t maskA =
      args.maskA.empty() ? g::txt::TXTFile::kDefaultMaskA : ParseMask(args.maskA, "--mask-a");
  int8_t maskB =
      args.maskB.empty() ? g::txt::TXTFile::kDefaultMaskB : ParseMask(args.maskB, "--mask-b");
  std::vector<uint8_t> text = ReadFile(args.input);
  if (auto line = InvalidUtf8Line(text))
    throw CommandError{fmt::format("{}: line {}: the text is not UTF-8", args.input, *line)};
  WriteOutput(args.output, g::txt::TXTFile::Pack(text, maskA, maskB));
}

std::vector<uint8_t> UnpackText(const std::string& path) {
  std::vector<uint8_t> file = ReadFile(path);
  try {
    return g::txt::TXTFile::Unpack(file);
  } catch (const g::utils::GCompressLimitError& e) {
    throw CommandError{fmt::format("{}: refused: {}", path, e.what())};
  } catch (const g::utils::GCompressError& e) {
    throw CommandError{
        fmt::format("{}: not a text table (bad scramble or gzip data: {})", path, e.what())};
  } catch (const g::txt::GTXTOutOfRange& e) {
    throw CommandError{fmt::format("{}: {}", path, e.what())};
  }
}

void Unpack(const XtxtArgs& args) {
  std::vector<uint8_t> text = UnpackText(args.input);
  WriteOutput(args.output.empty() ? "-" : args.output, text);
}

void Check(const XtxtArgs& args) {
  // Unpacked once for the scramble and gzip verdict and the UTF-8 test, then read again exactly
  // the way the game loads a table.
  std::vector<uint8_t> text = UnpackText(args.input);
  if (auto line = InvalidUtf8Line(text))
    throw CommandError{fmt::format("{}: line {}: the text is not UTF-8", args.input, *line)};
  CheckStorage storage;
  try {
    g::txt::TXTFactory::Load(args.input, storage, g::txt::TXTFactory::TXTloc());
  } catch (const std::exception& e) {
    throw CommandError{fmt::format("{}: {}", args.input, e.what())};
  }

  std::map<std::u16string, size_t> firstLine;
  size_t duplicates = 0;
  for (size_t i = 0; i < storage.rows.size(); ++i) {
    const auto& row = static_cast<const g::txt::TXTFactory::TXTloc&>(*storage.rows[i]);
    size_t line = i + 2;  // line 1 is the header and every later line is a row
    auto [it, added] = firstLine.emplace(row.id, line);
    if (!added) {
      ++duplicates;
      std::cout << fmt::format("duplicate id \"{}\" at line {} (first at line {})\n",
                               ToUtf8(row.id), line, it->second);
    }
  }
  std::cout << fmt::format("{}: {} rows, {} duplicate ids\n", args.input, storage.rows.size(),
                           duplicates);
}

// Runs one action; a failure becomes a message and exit status 1.
void Run(int& exitCode, void (*action)(const XtxtArgs&), const XtxtArgs& args) {
  try {
    action(args);
    exitCode = 0;
  } catch (const CommandError& e) {
    std::cerr << "tarnel xtxt: " << e.message << "\n";
    exitCode = 1;
  } catch (const std::exception& e) {
    std::cerr << "tarnel xtxt: " << e.what() << "\n";
    exitCode = 1;
  }
}

}  // namespace

void AddXtxtCommand(CLI::App& app, int& exitCode) {
  auto args = std::make_shared<XtxtArgs>();
  CLI::App* xtxt = app.add_subcommand("xtxt", "Build, read and check text tables (.xtxt)");
  xtxt->require_subcommand(1);

  CLI::App* pack = xtxt->add_subcommand("pack", "Gzip and scramble a UTF-8 table (TSV)");
  pack->add_option("IN", args->input,
                   "Table text: a header line, then id<TAB>text lines; - for standard input")
      ->required();
  pack->add_option("OUT", args->output, "Table file to write; - for standard output")->required();
  pack->add_option("--mask-a", args->maskA, "Mask byte A (-128 to 255 or 0xNN)");
  pack->add_option("--mask-b", args->maskB, "Mask byte B (-128 to 255 or 0xNN)");
  pack->callback([args, &exitCode] { Run(exitCode, Pack, *args); });

  CLI::App* unpack = xtxt->add_subcommand("unpack", "Write the text of a table, byte for byte");
  unpack->add_option("IN", args->input, "Table file")->required();
  unpack->add_option("OUT", args->output, "Text file to write; - or none for standard output");
  unpack->callback([args, &exitCode] { Run(exitCode, Unpack, *args); });

  CLI::App* check = xtxt->add_subcommand(
      "check", "Read a table as the game does; print its row count and duplicate ids");
  check->add_option("IN", args->input, "Table file")->required();
  check->callback([args, &exitCode] { Run(exitCode, Check, *args); });
}

}  // namespace tarnel::xtxt
