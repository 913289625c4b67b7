#include "tq/common/data/jsontools.h"

#include <json/json.h>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <sstream>

#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/platform/atomicfile.h"

namespace tq::JsonTools {

namespace {

// Existence test that reports an unreadable parent folder as "not there"
// rather than throwing.
namespace fs {
bool exists(const char* path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}
}  // namespace fs

// The one reader set-up behind every parse. It is built once (thread-safe
// static initialisation) and only read afterwards; each parse makes its own
// reader from it, so the main and the loading thread can parse at once.
const Json::CharReaderBuilder& ReaderBuilder() {
  struct Strict {
    Json::CharReaderBuilder builder;
    Strict() {
      builder["allowComments"] = false;
      builder["strictRoot"] = true;
      builder["allowDroppedNullPlaceholders"] = false;
      builder["allowNumericKeys"] = false;
      builder["allowSingleQuotes"] = false;
      builder["stackLimit"] = 1000;
      builder["failIfExtra"] = true;
      builder["rejectDupKeys"] = false;
      builder["allowSpecialFloats"] = false;
    }
  };
  static const Strict strict;
  return strict.builder;
}

const Json::StreamWriterBuilder& WriterBuilder() {
  static const Json::StreamWriterBuilder builder;
  return builder;
}

// Writes text through the shared atomic writer, warning on failure.
bool WriteFileReplacing(const char* path, const std::string& text) {
  std::string error;
  if (platform::WriteFileAtomically(path, text, &error)) return true;
  TQ_LOG(WARN) << "Couldn't write " << path << ": " << error;
  return false;
}

bool IsNonFiniteReal(const Json::Value& value) {
  return value.type() == Json::realValue && !std::isfinite(value.asDouble());
}

bool HasNonFiniteReal(const Json::Value& value) {
  if (IsNonFiniteReal(value)) return true;
  if (!value.isArray() && !value.isObject()) return false;
  for (const Json::Value& element : value) {
    if (HasNonFiniteReal(element)) return true;
  }
  return false;
}

void NullNonFiniteReals(Json::Value& value) {
  if (IsNonFiniteReal(value)) {
    value = Json::Value();
    return;
  }
  if (!value.isArray() && !value.isObject()) return;
  for (Json::Value& element : value) NullNonFiniteReals(element);
}

}  // namespace

bool Load(Dictionary* dict, const char* path) {
  TQ_CHECK(path != nullptr);
  if (path == nullptr) return false;
  TQ_CHECK(fs::exists(path));
  if (!fs::exists(path)) return false;
  std::ifstream in(path);
  if (!in.is_open()) return false;
  return Parse(dict, in, path);
}

bool LoadString(Dictionary* dict, const std::string& text) {
  membuf buffer(text.data(), text.size());
  std::istream in(&buffer);
  return Parse(dict, in, "<no path>");
}

bool Parse(Dictionary* dict, std::istream& in, const std::string& name) {
  TQ_CHECK(dict != nullptr) << "JsonTools::Parse called with nullptr dict";
  if (dict == nullptr) return false;

  Json::Value root;
  std::string errors;
  bool parsed = false;
  try {
    parsed = Json::parseFromStream(ReaderBuilder(), in, &root, &errors);
  } catch (const Json::Exception& e) {
    // The reader throws rather than reports when nesting passes its limit.
    errors = e.what();
  }
  if (!parsed) {
    TQ_LOG(WARN) << "Failed to parse resource " << name << " \n" << errors;
    return false;
  }
  if (!root.isObject()) {
    TQ_LOG(WARN) << "Resource " << name << " isn't a json object";
    return false;
  }
  try {
    return dict->populate(root);
  } catch (const std::exception& e) {
    TQ_LOG(WARN) << e.what();
    return false;
  }
}

bool Save(const Dictionary* dict, std::ostream& out) {
  TQ_CHECK(dict != nullptr) << "JsonTools::Save called with nullptr dict";
  if (dict == nullptr) return false;
  const std::unique_ptr<Json::StreamWriter> writer(WriterBuilder().newStreamWriter());
  const Json::Value& root = dict->view() != nullptr ? *dict->view() : gNullJsonValue;
  if (HasNonFiniteReal(root)) {
    // The writer's text for an infinity is one the reader refuses.
    TQ_LOG(WARN) << "A number that is not finite is written as null.";
    Json::Value copy = root;
    NullNonFiniteReals(copy);
    writer->write(copy, &out);
  } else {
    writer->write(root, &out);
  }
  return out.good();
}

std::string SaveToString(const Dictionary* dict) {
  std::ostringstream out;
  if (!Save(dict, out)) return {};
  return out.str();
}

bool SaveToFile(const Dictionary* dict, const char* path) {
  TQ_CHECK(path != nullptr);
  if (path == nullptr) return false;
  const std::string text = SaveToString(dict);
  if (text.empty()) return false;
  return WriteFileReplacing(path, text);
}

}  // namespace tq::JsonTools
