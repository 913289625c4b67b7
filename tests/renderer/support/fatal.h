#pragma once
// Runs a statement that must fail a FATAL check: expects the throw of the
// first FATAL and the message in the log, then clears the process's fatal flag
// so that later checks throw again (a test-only reset).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/capture_logger.h"
#include "tq/common/log.h"

#define TQ_EXPECT_FATAL(statement, text)                                    \
  do {                                                                      \
    ::tq::test::LogCapture fatalLog_;                                       \
    bool fatalThrew_ = false;                                               \
    try {                                                                   \
      statement;                                                            \
    } catch (const std::runtime_error&) {                                   \
      fatalThrew_ = true;                                                   \
    }                                                                       \
    ::tq::gFatalRaised = false;                                             \
    EXPECT_TRUE(fatalThrew_) << "no FATAL from: " #statement;               \
    EXPECT_TRUE(fatalLog_.contains(text)) << "log lacks: " << (text);       \
  } while (0)
