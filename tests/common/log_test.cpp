#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/gameerror.h"
#include "tq/common/loggers.h"
#include "tq/common/loglite.h"
#include "vek/failure.h"

namespace {

std::string ReadLogFile(const std::filesystem::path& path) { return tq::test::ReadFileBytes(path); }

// One log file in its own temporary folder.
class TempFile {
 public:
  std::filesystem::path path() const { return mFolder / "log.txt"; }

 private:
  tq::test::TempFolder mFolder;
};

// Sends one message from the given source path and line through a file logger
// and returns what the file holds.
std::string FileLineFor(int level, const char* path, unsigned line, const std::string& text) {
  TempFile file;
  {
    cpplog::FileLogger logger(file.path().string());
    cpplog::LogMessage(path, line, level, &logger).getStream() << text;
  }
  return ReadLogFile(file.path());
}

struct LineCase {
  int level;
  const char* path;
  unsigned line;
  std::string text;
  std::string expected;
};

TEST(LogFront, FileLinesCarryTheHeaderOfTheirLevel) {
  const LineCase cases[] = {
      {tq::LL_INFO, "src/x.cpp", 9, "hello", "hello\n"},
      {tq::LL_WARN, "x", 9, "text", "!WARN x(9): text\n"},
      {tq::LL_TRACE, "a/t.cpp", 1, "t", "TRACE t.cpp(1): t\n"},
      {tq::LL_DEBUG, "a/d.cpp", 2, "d", "DEBUG d.cpp(2): d\n"},
      {tq::LL_ERROR, "a/e.cpp", 12, "e", "!ERROR e.cpp(12): e\n"},
      {7, "x", 3, "other", "OTHER x(3): other\n"},
      {-1, "x", 3, "neg", "OTHER x(3): neg\n"},
      // file name rules: behind the last '/', else the last '\', else whole
      {tq::LL_WARN, "plain.cpp", 5, "m", "!WARN plain.cpp(5): m\n"},
      {tq::LL_WARN, "C:\\src\\win.cpp", 5, "m", "!WARN win.cpp(5): m\n"},
      {tq::LL_WARN, "a\\b/c.cpp", 5, "m", "!WARN c.cpp(5): m\n"},
      {tq::LL_WARN, "a/b\\c.cpp", 5, "m", "!WARN b\\c.cpp(5): m\n"},
      {tq::LL_WARN, "dir/", 5, "m", "!WARN (5): m\n"},
      // a text that already ends its line gets no second newline
      {tq::LL_INFO, "x", 1, "done\n", "done\n"},
      {tq::LL_WARN, "x", 1, "done\n", "!WARN x(1): done\n"},
      // colour bytes never reach the file; other high bytes do
      {tq::LL_INFO, "x", 1, "a\x10" "b\x1d" "c\x0d" "d\xe9", "abc\x0d" "d\xe9\n"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(FileLineFor(c.level, c.path, c.line, c.text), c.expected) << "level " << c.level << " path " << c.path;
  }
}

TEST(LogFront, WidthSetByAStatementStaysLeftAdjusted) {
  EXPECT_EQ(FileLineFor(tq::LL_WARN, "x", 1, ""), "!WARN x(1): \n");
  TempFile file;
  {
    cpplog::FileLogger logger(file.path().string());
    cpplog::LogMessage("x", 1, tq::LL_WARN, &logger).getStream() << std::setw(4) << 7 << "|";
  }
  EXPECT_EQ(ReadLogFile(file.path()), "!WARN x(1): 7   |\n");
}

// What a killed game leaves: each WARN and worse is on disk at once, with
// the INFO lines before it; INFO lines alone wait for a flush (the frame
// loop's, once a second).
TEST(LogFront, TheFileIsOnDiskAfterEveryWarningAndAfterAFlush) {
  TempFile file;
  cpplog::FileLogger logger(file.path().string());
  cpplog::LogMessage("x", 1, tq::LL_INFO, &logger).getStream() << "quiet";
  EXPECT_EQ(ReadLogFile(file.path()), "");
  for (const int level : {tq::LL_WARN, tq::LL_ERROR}) {
    cpplog::LogMessage("x", 2, level, &logger).getStream() << "loud " << level;
    const std::string written = ReadLogFile(file.path());
    EXPECT_NE(written.find("quiet\n"), std::string::npos);
    EXPECT_NE(written.find("loud " + std::to_string(level) + "\n"), std::string::npos) << level;
  }
  cpplog::LogMessage("x", 3, tq::LL_DEBUG, &logger).getStream() << "later";
  EXPECT_EQ(ReadLogFile(file.path()).find("later"), std::string::npos);
  logger.flush();
  EXPECT_NE(ReadLogFile(file.path()).find("later\n"), std::string::npos);
}

TEST(LogFront, OverlongMessageIsCutAtTheBufferEnd) {
  const std::string header = "!WARN x(1): ";
  const std::string file = FileLineFor(tq::LL_WARN, "x", 1, std::string(25000, 'a'));
  // the buffer holds the colour byte too, which the file never sees
  ASSERT_EQ(file.size(), static_cast<std::size_t>(cpplog::kLogBufferSize - 1));
  EXPECT_EQ(file.substr(0, header.size()), header);
  EXPECT_EQ(file.back(), 'a');  // neither the line end nor the NUL fit
}

TEST(LogFront, ConsoleLoggerColoursATerminalAndRestoresTheColour) {
  tq::platform::Console terminal;
  terminal.ansi = true;
  std::ostringstream out;
  {
    cpplog::WindowsOstreamLogger logger(out, terminal);
    cpplog::LogMessage("x", 9, tq::LL_WARN, &logger).getStream() << "hot";
    cpplog::LogMessage("x", 9, tq::LL_INFO, &logger).getStream() << "a\x10" "b";
  }
  EXPECT_EQ(out.str(),
            "\x1b[91m!WARN x(9): hot\n\x1b[0m"  // bright red, then back
            "a\x1b[32m" "b\n\x1b[0m");          // grey is the default; 0x10 is green
}

TEST(LogFront, ConsoleLoggerDropsColourBytesWhenNotATerminal) {
  tq::platform::Console plain;
  std::ostringstream out;
  {
    cpplog::WindowsOstreamLogger logger(out, plain);
    cpplog::LogMessage("x", 9, tq::LL_ERROR, &logger).getStream() << "a\x10" "b";
  }
  EXPECT_EQ(out.str(), "!ERROR x(9): ab\n");
}

class RefusingLogger : public cpplog::BaseLogger {
 public:
  // Answering false keeps the record: this logger owns it from then on.
  bool sendMessage(cpplog::LogData* data) override {
    ++calls;
    delete data;
    return false;
  }
  int calls = 0;
};

TEST(LogFront, TeeCallsTheSecondLoggerOnlyWhenTheFirstTookTheMessage) {
  tq::test::CaptureLogger capture;
  RefusingLogger refusing;
  {
    cpplog::TeeLogger tee(&capture, &refusing, false, false);
    cpplog::LogMessage("x", 1, tq::LL_INFO, &tee).getStream() << "one";
  }
  EXPECT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(refusing.calls, 1);

  tq::test::CaptureLogger second;
  RefusingLogger first;
  {
    cpplog::TeeLogger tee(&first, &second, false, false);
    cpplog::LogMessage("x", 1, tq::LL_INFO, &tee).getStream() << "two";
  }
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(second.lines.empty());
}

TEST(LogFront, LogliteLinesNameTheirOwnSourceFile) {
  tq::test::LogCapture capture;
  tq::loglite::info("msg", "a", "b");
  tq::loglite::warning("careful", "1", "2");
  tq::loglite::check(true, "never", "x", "y");
  vek::LogFailure("inlined_vector::push_back exceeded capacity");
  ASSERT_EQ(capture.lines().size(), 3u);
  EXPECT_EQ(capture.lines()[0], "msg (a, b)\n");
  EXPECT_EQ(capture.lines()[1].rfind("!WARN loglite.cpp(", 0), 0u) << capture.lines()[1];
  EXPECT_NE(capture.lines()[1].find("): careful (1, 2)\n"), std::string::npos);
  EXPECT_NE(capture.lines()[2].find("): inlined_vector::push_back exceeded capacity (, )\n"), std::string::npos);
}

TEST(LogFront, CheckMacroWritesNothingWhenTheConditionHolds) {
  tq::test::LogCapture capture;
  int evaluated = 0;
  TQ_CHECK(++evaluated == 1) << "not written";
  TQ_GCHECK(evaluated == 1);
  EXPECT_EQ(evaluated, 1);
  EXPECT_TRUE(capture.lines().empty());
}

TEST(LogFront, ConcurrentStatementsNeverInterleave) {
  TempFile file;
  {
    cpplog::FileLogger logger(file.path().string());
    auto work = [&logger](char c) {
      for (int i = 0; i < 500; ++i) cpplog::LogMessage("x", 1, tq::LL_INFO, &logger).getStream() << std::string(64, c);
    };
    std::thread a(work, 'a');
    std::thread b(work, 'b');
    a.join();
    b.join();
  }
  std::istringstream in(ReadLogFile(file.path()));
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    ASSERT_TRUE(line == std::string(64, 'a') || line == std::string(64, 'b')) << line;
  }
  EXPECT_EQ(lines, 1000);
}

// The fatal levels change process-wide state, so each scenario runs in a
// child process and reports what it saw on standard error.
void ExpectThrows(bool thrown, const char* what) {
  if (!thrown) {
    std::fprintf(stderr, "no throw: %s\n", what);
    std::_Exit(1);
  }
}

template <typename Exception>
bool Throws(int level, const std::string& expectedWhat = "") {
  try {
    cpplog::LogMessage("x", 1, level, tq::gLogger).getStream() << "boom";
  } catch (const Exception& e) {
    return expectedWhat.empty() || expectedWhat == e.what();
  } catch (...) {
    return false;
  }
  return false;
}

bool Silent(int level) {
  try {
    cpplog::LogMessage("x", 1, level, tq::gLogger).getStream() << "quiet";
  } catch (...) {
    return false;
  }
  return true;
}

TEST(LogFrontDeathTest, FatalThrowsOnceThenOnlyWrites) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture capture;
        ExpectThrows(Throws<tq::GameError>(tq::LL_G_FATAL, "Game Error"), "first G_FATAL");
        ExpectThrows(Throws<tq::GameError>(tq::LL_G_FATAL, "Game Error"), "second G_FATAL");
        ExpectThrows(!tq::gFatalRaised, "G_FATAL leaves the flag");
        ExpectThrows(Throws<std::runtime_error>(tq::LL_FATAL, "Fatal Error (Check LOG)"), "first FATAL");
        ExpectThrows(tq::gFatalRaised, "FATAL sets the flag");
        ExpectThrows(Silent(tq::LL_FATAL), "second FATAL is only written");
        ExpectThrows(Silent(tq::LL_G_FATAL), "G_FATAL after FATAL is only written");
        ExpectThrows(capture.count("boom") == 3 && capture.count("quiet") == 2, "all five written");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LogFrontDeathTest, ARefusableScopeThrowsItsFatalsWithoutRaisingTheFlag) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture capture;
        {
          const tq::ScopedRefusableWork outer;
          {
            const tq::ScopedRefusableWork inner;
            ExpectThrows(Throws<tq::FatalError>(tq::LL_FATAL, "Fatal Error (Check LOG)"), "FATAL in a scope");
            ExpectThrows(inner.fatals() == 1, "the inner scope counts it");
          }
          ExpectThrows(!tq::gFatalRaised, "the flag stays down");
          ExpectThrows(Throws<tq::FatalError>(tq::LL_FATAL), "a second FATAL in a scope throws too");
          ExpectThrows(Throws<tq::GameError>(tq::LL_G_FATAL), "G_FATAL as ever");
          ExpectThrows(outer.fatals() == 3, "the outer scope counts all three");
        }
        // On another thread the work is not refusable.
        std::thread other([] { ExpectThrows(Throws<tq::FatalError>(tq::LL_FATAL), "FATAL elsewhere"); });
        other.join();
        ExpectThrows(tq::gFatalRaised, "a FATAL outside any scope raises the flag");
        {
          const tq::ScopedRefusableWork late;
          ExpectThrows(Silent(tq::LL_FATAL), "after the flag, a FATAL in a scope is only written");
          ExpectThrows(late.fatals() == 1, "and still counted");
        }
        ExpectThrows(capture.count("boom") == 4 && capture.count("quiet") == 1, "all written");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LogFrontDeathTest, FatalFlushesTheFileBeforeThrowing) {
  TempFile file;
  EXPECT_EXIT(
      {
        cpplog::FileLogger fileLogger(file.path().string());
        tq::platform::Console plain;
        std::ostringstream console;
        cpplog::WindowsOstreamLogger consoleLogger(console, plain);
        cpplog::TeeLogger tee(&fileLogger, &consoleLogger, false, false);
        tq::gLogger = &tee;
        try {
          TQ_CHECK(1 + 1 == 3) << "arithmetic";
        } catch (const std::runtime_error&) {
          const std::string written = ReadLogFile(file.path());
          std::fprintf(stderr, "[%s]", written.c_str());
          std::_Exit(written.find("Check failed: (1 + 1 == 3): arithmetic\n") != std::string::npos &&
                             written.rfind("!FATAL log_test.cpp(", 0) == 0
                         ? 0
                         : 1);
        }
        std::_Exit(2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LogFrontDeathTest, LogliteCheckFailsWithItsOwnParameterName) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture capture;
        try {
          tq::loglite::check(false, "m", "1", "2");
        } catch (const std::runtime_error& e) {
          const std::string& line = capture.lines().at(0);
          std::fprintf(stderr, "[%s]", line.c_str());
          std::_Exit(line.rfind("!FATAL loglite.cpp(", 0) == 0 &&
                             line.find("): Check failed: (check): m (1, 2)\n") != std::string::npos
                         ? 0
                         : 1);
        }
        std::_Exit(2);
      },
      testing::ExitedWithCode(0), "");
}

TEST(LogFrontDeathTest, GameCheckThrowsGameErrorWithTheConditionText) {
  EXPECT_EXIT(
      {
        tq::test::LogCapture capture;
        const int slots = 2;
        try {
          TQ_GCHECK(slots > 3);
        } catch (const tq::GameError&) {
          const std::string& line = capture.lines().at(0);
          std::_Exit(line.find("!G_FATAL log_test.cpp(") == 0 && line.find("): Check failed: (slots > 3): \n") != std::string::npos
                         ? 0
                         : 1);
        }
        std::_Exit(2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
