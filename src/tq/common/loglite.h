#pragma once
// Small logging calls with two extra values, for code that should not pull in
// the stream statement form. Lines read: msg (a, b).
#include <string>

namespace tq::loglite {

void info(const std::string& msg, const std::string& a, const std::string& b);
void warning(const std::string& msg, const std::string& a, const std::string& b);
// When check is false, logs "Check failed: (check): msg (a, b)" at FATAL.
void check(bool check, const std::string& msg, const std::string& a, const std::string& b);

}  // namespace tq::loglite
