#include "tq/common/loglite.h"

#include "tq/common/log.h"
#include "vek/failure.h"

namespace tq::loglite {

void info(const std::string& msg, const std::string& a, const std::string& b) {
  TQ_LOG(INFO) << msg << " (" << a << ", " << b << ")";
}

void warning(const std::string& msg, const std::string& a, const std::string& b) {
  TQ_LOG(WARN) << msg << " (" << a << ", " << b << ")";
}

void check(bool check, const std::string& msg, const std::string& a, const std::string& b) {
  TQ_CHECK(check) << msg << " (" << a << ", " << b << ")";
}

}  // namespace tq::loglite

namespace vek {

void LogFailure(const char* msg) { tq::loglite::warning(msg, "", ""); }

}  // namespace vek

namespace vek::detail {

void LogFixedStringTooLong() { tq::loglite::warning("fixed_string is too long!", "", ""); }

}  // namespace vek::detail
