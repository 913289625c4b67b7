// One fuzzing driver as a libFuzzer target (velmora_libfuzz_<family>, built
// with -DVELMORA_LIBFUZZER=ON): libFuzzer's inputs go to the driver's run in
// process, judged as the harness judges them in its children.
//
// An input's first byte chooses the driver's seed input (its format, for the
// drivers whose seeds carry one) and the index a driver may read; the rest
// are the bytes. Every input runs as the process's first FATAL would see it:
// a loader that may log FATAL ends by the throw of its first FATAL line, which
// is its documented way out. (Inputs after a first FATAL, when nothing
// throws any more, stay with the harness: its drivers read its log then.)
// An empty corpus folder on the command line is filled with the seed inputs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/common/log.h"

namespace {

namespace fs = std::filesystem;
using namespace tq::fuzz;

// Keeps the last lines for a failure's message and counts the FATALs.
class QuietLogger : public cpplog::BaseLogger {
 public:
  bool sendMessage(cpplog::LogData* data) override {
    if (data->level == tq::LL_FATAL || data->level == tq::LL_G_FATAL) ++fatals;
    std::string text;
    for (int i = 0; i < cpplog::kLogBufferSize && data->buffer[i] != '\0' && text.size() < 400; ++i) {
      if (!tq::IsLogColourByte(data->buffer[i])) text.push_back(data->buffer[i]);
    }
    if (lines.size() == 32) lines.pop_front();
    lines.push_back(std::move(text));
    return true;
  }
  std::deque<std::string> lines;
  int fatals = 0;
};

QuietLogger gQuiet;
std::unique_ptr<Driver> gDriver;
std::vector<Seed> gSeeds;

[[noreturn]] void Fail(const std::string& verdict, const Input& input) {
  std::fprintf(stderr, "velmora_libfuzz_%s: %s (from seed input \"%s\", index %llu)\n-- last log lines --\n",
               VELMORA_LIBFUZZ_FAMILY, verdict.c_str(), input.seed->name.c_str(),
               static_cast<unsigned long long>(input.index));
  for (const std::string& line : gQuiet.lines) std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  std::abort();  // libFuzzer keeps the input as a crash
}

// Fills each empty folder named on the command line with the seed inputs.
void WriteSeedCorpus(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (argv[i][0] == '-' || !fs::is_directory(argv[i], ec) || !fs::is_empty(argv[i], ec)) continue;
    for (std::size_t s = 0; s < gSeeds.size() && s < 256; ++s) {
      std::ofstream out(fs::path(argv[i]) / ("seed-" + std::to_string(s)), std::ios::binary);
      out.put(static_cast<char>(s));
      out << gSeeds[s].bytes;
    }
  }
}

void RemoveScratchFolder() {
  std::error_code ec;
  fs::remove_all(fs::path(ScratchFolder()).parent_path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tq::gLogger = &gQuiet;
  const Family* family = FindFamily(VELMORA_LIBFUZZ_FAMILY);
  if (family == nullptr) {
    std::fprintf(stderr, "no fuzzing family %s\n", VELMORA_LIBFUZZ_FAMILY);
    std::exit(2);
  }
  gDriver = family->make();
  gSeeds = gDriver->seeds();
  if (gSeeds.empty()) {
    std::fprintf(stderr, "the %s driver has no seed inputs\n", VELMORA_LIBFUZZ_FAMILY);
    std::exit(2);
  }
  WriteSeedCorpus(*argc, *argv);
  // The folder's path first: made before the handler, it is destroyed after it.
  ScratchFolder();
  std::atexit(&RemoveScratchFolder);
  gDriver->setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Input input;
  input.seed = &gSeeds[data[0] % gSeeds.size()];
  input.index = data[0] / gSeeds.size();
  input.bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

  tq::gFatalRaised = false;
  tq::gArchiveErrorsAreFatal = true;
  gQuiet.lines.clear();
  gQuiet.fatals = 0;
  std::string verdict;
  bool threw = false;
  try {
    verdict = gDriver->run(input);
  } catch (const std::runtime_error& e) {
    threw = true;
    if (!gDriver->mayBeFatal() || gQuiet.fatals == 0) verdict = std::string("threw: ") + e.what();
  } catch (const std::exception& e) {
    threw = true;
    verdict = std::string("threw ") + typeid(e).name() + ": " + e.what();
  } catch (...) {
    threw = true;
    verdict = "threw a non-standard exception";
  }
  if (!verdict.empty()) Fail(verdict, input);
  if (threw && gDriver->restartAfterThrow()) {
    // The throw left the driver's state half-made: start it afresh.
    gDriver->tearDown();
    gDriver->setUp();
  }
  return 0;
}
