#pragma once
// The loader fuzzing harness: one mutation driver per loader of outside data,
// each fed randomly damaged copies of valid inputs. Inputs run in forked
// child processes, a batch per child, so that a crash, a sanitizer report or
// a FATAL that changes process state never reaches the caller, and so that a
// hang can be cut off from outside. Every input is a pure function of the
// family, the run seed and its index, so any failure can be made again.
//
// Used by the unit suite (test_fuzz, a few hundred inputs per family) and by
// the command-line runner velmora_fuzz (any number).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::fuzz {

// A valid input to start mutating from.
struct Seed {
  std::string name;   // where it came from (fixture or package file)
  std::string bytes;
  // Binary seeds: most byte mutations land in the first focus bytes (the part
  // parsed field by field); 0 for all of it.
  std::size_t focus = 0;
  int tag = 0;  // the driver's own (which key, which format), or kReproducerTag
};

// The tag of a reproducer kept among a driver's seeds: a malformed input that
// once got through (or ended the program), which the loader must refuse as
// it stands. Its damaged copies are inputs like any other.
inline constexpr int kReproducerTag = -1000;

enum class InputKind {
  Binary,  // byte mutations and extreme integer fields
  Json,    // value mutations of the parsed document, sometimes bytes
};

// One input as the driver gets it.
struct Input {
  const Seed* seed = nullptr;
  std::uint64_t index = 0;
  std::string bytes;
};

class Driver {
 public:
  virtual ~Driver() = default;

  virtual InputKind kind() const = 0;
  // Whether the loader may log FATAL. Such drivers run every other input
  // after a first FATAL (nothing throws any more); before it, the throw of
  // the loader's first FATAL line is its documented way out, not a failure.
  virtual bool mayBeFatal() const { return true; }
  // Inputs per family in the unit suite: a small share of a few seconds.
  virtual int unitInputs() const { return 200; }
  // Whether a child must start afresh after an input threw (the driver's
  // process state, a core say, is left half-made by the throw).
  virtual bool restartAfterThrow() const { return false; }

  // The valid inputs; called once, in the parent, before any child starts.
  virtual std::vector<Seed> seeds() = 0;
  // In each child before its first input and after its last.
  virtual void setUp() {}
  virtual void tearDown() {}
  // Loads one input. Returns an empty text when the result is sound, else
  // what is wrong with it. Exceptions are judged by the harness.
  virtual std::string run(const Input& input) = 0;
};

// A family name and how to make its driver.
struct Family {
  const char* name;
  const char* description;
  std::unique_ptr<Driver> (*make)();
};

// Every registered family in registry order.
const std::vector<Family>& Families();
// The family of that name, or null.
const Family* FindFamily(const std::string& name);

// ---- Running ----

struct Options {
  std::uint64_t seed = 1;
  std::uint64_t first = 0;   // index of the first input
  std::uint64_t inputs = 0;  // 0: the driver's unit-suite count
  int timeoutMs = 5000;      // per input, enforced by the parent
  int batch = 250;           // inputs per child process
  // Where offending inputs are saved; empty: not saved. velmora_fuzz saves
  // them under DefaultFailureFolder() unless told otherwise.
  std::string failureFolder;
  int maxSavedFailures = 10;
};

enum class FailureKind { Crash, Hang, WrongResult };
const char* FailureKindName(FailureKind kind);

struct Failure {
  FailureKind kind = FailureKind::Crash;
  std::uint64_t index = 0;  // of the input; ~0 for the child's set-up
  std::string seedName;
  std::string message;      // the driver's verdict, or the end of the child's output
  std::string savedPath;    // of the input, when saved
};

struct Report {
  std::string family;
  std::uint64_t inputs = 0;  // run to an end (including failures)
  std::uint64_t crashes = 0;
  std::uint64_t hangs = 0;
  std::uint64_t wrongResults = 0;
  double slowestMs = 0.0;
  std::uint64_t slowestIndex = 0;
  double seconds = 0.0;  // wall time of the whole run
  std::vector<Failure> failures;  // the first few of each run
  bool clean() const { return crashes == 0 && hangs == 0 && wrongResults == 0; }
};

// Runs the family's inputs first .. first + inputs - 1.
Report RunFamily(const Family& family, const Options& options);

// Input index of a run (exposed for tests and replays).
Input MakeInput(const std::vector<Seed>& seeds, InputKind kind, const std::string& family, std::uint64_t runSeed,
                std::uint64_t index);

// ---- Mutation ----

// Byte-level damage: flips, random bytes, truncation, insertion, duplicated
// and deleted runs, integer fields set to extreme values.
std::string MutateBytes(const std::string& bytes, std::size_t focus, std::uint64_t& state);
// Value-level damage of a JSON document: numbers set to extremes, strings and
// types swapped, members dropped or duplicated; sometimes bytes as well.
std::string MutateJson(const std::string& text, std::uint64_t& state);

// ---- Helpers for drivers ----

// The built default package's folder (with a trailing slash).
std::string PackageFolder();
// "fuzz-failures" in the build folder: where velmora_fuzz saves offending
// inputs by default, out of the source tree.
std::string DefaultFailureFolder();
// Whole files; empty when missing.
std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
// The package files with that extension under a folder of the package, sorted.
std::vector<std::string> PackageFiles(const std::string& folder, const std::string& extension);
// A fresh folder for the process (removed at exit of the process that made it).
const std::string& ScratchFolder();

// The lines the loaders logged since the last input began (the last 64).
std::string RecentLog();
// FATAL and G_FATAL lines logged since the input began.
int FatalsLogged();

}  // namespace tq::fuzz
