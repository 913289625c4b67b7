#include "main/support/child_program.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/temp_folder.h"

namespace tq::test {

using namespace std::chrono_literals;

ChildProgram::ChildProgram(const std::string& executable, const std::filesystem::path& workDir,
                           const std::filesystem::path& home, const std::vector<std::string>& args,
                           const std::vector<std::pair<std::string, std::string>>& environment) {
  mOutput = (home / "output.txt").string();
  // Built before the fork: the child only calls what is safe there.
  std::vector<std::string> copies = args;
  std::string exe = executable;
  std::vector<char*> argv;
  argv.push_back(exe.data());
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string share = (home / "share").string();
  mPid = fork();
  if (mPid == 0) {
    if (chdir(workDir.c_str()) != 0) _exit(127);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", share.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    if (!freopen(mOutput.c_str(), "w", stdout) || !freopen(mOutput.c_str(), "a", stderr)) _exit(127);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
}

ChildProgram::~ChildProgram() {
  if (mPid > 0 && !mExited) {
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
}

bool ChildProgram::running() {
  if (mExited || mPid <= 0) return false;
  int status = 0;
  if (waitpid(mPid, &status, WNOHANG) == mPid) {
    mExited = true;
    mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  return true;
}

int ChildProgram::wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
  return mExited ? mExitCode : -1;
}

void ChildProgram::signal(int number) const {
  if (mPid > 0 && !mExited) kill(mPid, number);
}

std::string ChildProgram::output() const { return ReadFileBytes(mOutput); }

bool ChildProgram::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (output().find(text) != std::string::npos) return true;
    if (!running()) return output().find(text) != std::string::npos;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

}  // namespace tq::test
