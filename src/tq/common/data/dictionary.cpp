#include "tq/common/data/dictionary.h"

#include <json/json.h>

#include <boost/pool/pool.hpp>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "tq/common/log.h"
#include "tq/common/loglite.h"

namespace tq {

// --- value pool -------------------------------------------------------------

struct JsonValuePool::Impl {
  // Fixed-size chunks; free() is the unordered O(1) form.
  boost::pool<> storage{sizeof(Json::Value), 1000};
  std::size_t live = 0;
  mutable std::mutex mutex;
};

JsonValuePool::JsonValuePool() : mImpl(std::make_unique<Impl>()) {}
JsonValuePool::~JsonValuePool() = default;

Json::Value* JsonValuePool::construct() {
  void* chunk = nullptr;
  {
    std::lock_guard<std::mutex> lock(mImpl->mutex);
    chunk = mImpl->storage.malloc();
    if (chunk == nullptr) throw std::bad_alloc();
    ++mImpl->live;
  }
  return new (chunk) Json::Value();
}

void JsonValuePool::destroy(Json::Value* value) {
  if (value == nullptr) return;
  value->~Value();
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  mImpl->storage.free(value);
  --mImpl->live;
}

std::size_t JsonValuePool::liveCount() const {
  std::lock_guard<std::mutex> lock(mImpl->mutex);
  return mImpl->live;
}

JsonValuePool& GetJsonValuePool() {
  // Never destroyed: Dictionaries that are still alive when the process exits
  // (static ones, or the core's when a program ends with exit()) must not
  // find their values' storage freed under them.
  static JsonValuePool* pool = new JsonValuePool;
  return *pool;
}

// --- globals ----------------------------------------------------------------

Dictionary MakeNullDictionary() {
  Dictionary d(static_cast<const Json::Value*>(nullptr));
  d.mValue = GetJsonValuePool().construct();
  d.mView = d.mValue;
  return d;
}

const Json::Value gNullJsonValue;
Dictionary gNullDictionary = MakeNullDictionary();

namespace {

// JSON type codes as the warnings print them.
constexpr int kCodeReal = Json::realValue;
constexpr int kCodeString = Json::stringValue;
constexpr int kCodeBool = Json::booleanValue;

void WarnIncorrectType(const char* key, int code) {
  loglite::warning("Dictionary Error: Key is incorrect type!", key, std::to_string(code));
}

void WarnOutOfRange(const char* key, int code) {
  loglite::warning("Dictionary Error: Key is out of range!", key, std::to_string(code));
}

void WarnNotOfType(const char* key, const char* type) {
  TQ_LOG(WARN) << "Dictionary Error: Key \"" << key << "\" is not of type " << type << "!";
}

bool IsNumber(const Json::Value& v) {
  switch (v.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
      return true;
    default:
      return false;
  }
}

// Whether a real lies below T's limit 2^digits. The JSON library compares
// against the largest value converted to double, which rounds up to 2^64 for
// 64-bit types and lets 2^64 through to an undefined conversion.
template <typename T>
bool RealBelowTypeLimit(double d) {
  return d < std::ldexp(1.0, std::numeric_limits<T>::digits);
}

// Reads a number through the JSON library's conversion, which throws when the
// value does not fit the target type.
template <typename T, typename Convert>
T GetNumber(const Json::Value* v, const char* key, T defaultValue, Convert convert) {
  if (v == nullptr) return defaultValue;
  if (!IsNumber(*v)) {
    WarnIncorrectType(key, kCodeReal);
    return defaultValue;
  }
  if constexpr (std::numeric_limits<T>::is_integer) {
    if (v->type() == Json::realValue && !RealBelowTypeLimit<T>(v->asDouble())) {
      WarnOutOfRange(key, kCodeReal);
      return defaultValue;
    }
  }
  try {
    return static_cast<T>(convert(*v));
  } catch (const Json::Exception&) {
    WarnOutOfRange(key, kCodeReal);
    return defaultValue;
  }
}

void MergeInto(Json::Value& target, const Json::Value& source) {
  if (!source.isObject()) return;
  if (!target.isNull() && !target.isObject()) return;
  for (auto it = source.begin(); it != source.end(); ++it) {
    const std::string name = it.name();
    const Json::Value& member = *it;
    if (member.isObject()) {
      const Json::Value* existing = target.find(name.data(), name.data() + name.size());
      if (existing != nullptr && existing->isObject()) {
        MergeInto(*const_cast<Json::Value*>(existing), member);
      }
    } else {
      target[name] = member;
    }
  }
}

}  // namespace

// --- Dictionary -------------------------------------------------------------

Dictionary::Dictionary() : mOwning(true), mValue(GetJsonValuePool().construct()), mView(mValue) {}

Dictionary::Dictionary(const Json::Value* view) : mOwning(false), mValue(nullptr), mView(view) {}

Dictionary::Dictionary(const Dictionary& other)
    : mOwning(false), mValue(other.mOwning ? nullptr : other.mValue), mView(other.mView) {}

Dictionary& Dictionary::operator=(const Dictionary& other) {
  if (this == &other) return *this;
  if (mOwning) {
    if (other.mView != mValue) *mValue = other.mView ? *other.mView : Json::Value();
    mView = mValue;
  } else {
    mValue = other.mOwning ? nullptr : other.mValue;
    mView = other.mView;
  }
  return *this;
}

Dictionary::~Dictionary() {
  if (mOwning) GetJsonValuePool().destroy(mValue);
}

const Json::Value* Dictionary::find(const char* key) const {
  if (key == nullptr || mView == nullptr || !mView->isObject()) return nullptr;
  return mView->find(key, key + std::strlen(key));
}

bool Dictionary::has(const char* key) const { return find(key) != nullptr; }

std::vector<std::string> Dictionary::keys() const {
  if (mView == nullptr || !mView->isObject()) return {};
  return mView->getMemberNames();
}

bool Dictionary::checkWritable(const char* what) const {
  if (!mOwning || mValue == nullptr) {
    TQ_LOG(FATAL) << "Can't " << what << " non-owning dictionary";
    return false;
  }
  if (!mValue->isNull() && !mValue->isObject()) {
    TQ_LOG(FATAL) << "Can't " << what << " dictionary that isn't a json object";
    return false;
  }
  return true;
}

void Dictionary::set(const std::string& key, const Json::Value& v) {
  if (!checkWritable("set a key in")) return;
  (*mValue)[key] = v;
}

void Dictionary::set(const std::string& key, bool v) { set(key, Json::Value(v)); }
void Dictionary::set(const std::string& key, double v) { set(key, Json::Value(v)); }
void Dictionary::set(const std::string& key, int v) { set(key, Json::Value(v)); }
void Dictionary::set(const std::string& key, unsigned v) { set(key, Json::Value(Json::UInt(v))); }
void Dictionary::set(const std::string& key, std::uint64_t v) {
  set(key, Json::Value(Json::UInt64(v)));
}
void Dictionary::set(const std::string& key, const std::string& v) { set(key, Json::Value(v)); }

void Dictionary::set(const std::string& key, const Dictionary& v) {
  // The viewed value is the owned one for an owning argument; a view is copied
  // the same way rather than dereferencing its (absent) owned value.
  set(key, v.mView ? *v.mView : Json::Value());
}

bool Dictionary::populate(const Json::Value& value) {
  if (!mOwning || mValue == nullptr) {
    TQ_LOG(FATAL) << "Can't populate non-owning dictionary";
    return false;
  }
  if (&value != mValue) *mValue = value;
  mView = mValue;
  return true;
}

void Dictionary::merge(const Dictionary& other) {
  if (other.mView == nullptr || !checkWritable("merge into")) return;
  MergeInto(*mValue, *other.mView);
}

Dictionary Dictionary::getDictionary(const char* key) const {
  const Json::Value* v = find(key);
  if (v == nullptr) return gNullDictionary;
  if (!v->isObject()) {
    WarnNotOfType(key, "object");
    return gNullDictionary;
  }
  return Dictionary(v);
}

const Json::Value& Dictionary::getArray(const char* key) const {
  const Json::Value* v = find(key);
  if (v == nullptr) return gNullJsonValue;
  if (!v->isArray()) {
    WarnNotOfType(key, "array");
    return gNullJsonValue;
  }
  return *v;
}

template <>
bool Dictionary::get<bool>(const char* key, bool defaultValue) const {
  const Json::Value* v = find(key);
  if (v == nullptr) return defaultValue;
  if (v->type() != Json::booleanValue) {
    WarnIncorrectType(key, kCodeBool);
    return defaultValue;
  }
  return v->asBool();
}

template <>
int Dictionary::get<int>(const char* key, int defaultValue) const {
  return GetNumber<int>(find(key), key, defaultValue,
                        [](const Json::Value& v) { return v.asInt(); });
}

template <>
unsigned Dictionary::get<unsigned>(const char* key, unsigned defaultValue) const {
  return GetNumber<unsigned>(find(key), key, defaultValue,
                             [](const Json::Value& v) { return v.asUInt(); });
}

template <>
std::uint64_t Dictionary::get<std::uint64_t>(const char* key, std::uint64_t defaultValue) const {
  return GetNumber<std::uint64_t>(find(key), key, defaultValue,
                                  [](const Json::Value& v) { return v.asLargestUInt(); });
}

template <>
double Dictionary::get<double>(const char* key, double defaultValue) const {
  return GetNumber<double>(find(key), key, defaultValue,
                           [](const Json::Value& v) { return v.asDouble(); });
}

template <>
const char* Dictionary::get<const char*>(const char* key, const char* defaultValue) const {
  const Json::Value* v = find(key);
  if (v == nullptr) return defaultValue;
  if (v->type() != Json::stringValue) {
    WarnIncorrectType(key, kCodeString);
    return defaultValue;
  }
  return v->asCString();
}

template <>
std::string Dictionary::get<std::string>(const char* key, std::string defaultValue) const {
  const Json::Value* v = find(key);
  if (v == nullptr) return defaultValue;
  if (v->type() != Json::stringValue) {
    WarnIncorrectType(key, kCodeString);
    return defaultValue;
  }
  return v->asString();
}

}  // namespace tq
