#pragma once
// The built program as a child process: run in a working folder with HOME
// and XDG_DATA_HOME in a home folder of the test's, its output (stdout and
// stderr) in home/output.txt. Killed when still running at the end.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tq::test {

class ChildProgram {
 public:
  // environment: further variables for the child; an empty value unsets one.
  ChildProgram(const std::string& executable, const std::filesystem::path& workDir, const std::filesystem::path& home,
               const std::vector<std::string>& args,
               const std::vector<std::pair<std::string, std::string>>& environment = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // The exit code, or -1 when it did not end in time (or ended by a signal).
  int wait(std::chrono::milliseconds timeout);
  bool running();
  void signal(int number) const;
  std::string output() const;
  pid_t pid() const { return mPid; }
  // Waits until the output holds the text; false on timeout or when the
  // program ended without it.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);

 private:
  pid_t mPid = -1;
  bool mExited = false;
  int mExitCode = -1;
  std::string mOutput;
};

}  // namespace tq::test
