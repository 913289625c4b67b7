#pragma once
// Resource references in data files: a path and a key in parentheses,
// "(sprite/gui/d_hint, icon)".

#include <string>

namespace tq {

// Splits "(path, key)" into its two parts. Text of any other form is a FATAL
// error ("Couldn't split resource ref <text>"); path and key stay untouched.
void SplitResourceRef(const std::string& text, std::string& path, std::string& key);
// The same without the log: false for text of any other form (the content
// tools check references before the game reads them).
bool TrySplitResourceRef(const std::string& text, std::string& path, std::string& key);

}  // namespace tq
