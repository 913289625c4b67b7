#pragma once
// tq::Dictionary: the program's handle on one JSON object. A Dictionary either
// owns a JSON value (drawn from the shared value pool) or only views one;
// getters take a default for every key, and a present key of the wrong type
// logs a warning and yields the default instead of failing.
//
// Owning Dictionaries are held in place; copying any Dictionary yields a
// non-owning view of what the source views. A view is valid only as long as
// the JSON value it points at.
//
// The JSON library stays out of this header: include <json/json.h> where the
// raw values (getArray, populate, set with a JSON value) are used.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace tq {

class Dictionary {
 public:
  // An owning Dictionary over a fresh null value from the pool.
  Dictionary();
  // A non-owning Dictionary viewing the value (used to walk arrays and objects).
  explicit Dictionary(const Json::Value* view);
  // Copies are views of the source's value, never owners.
  Dictionary(const Dictionary& other);
  // An owning target takes a copy of the other's viewed value; a non-owning
  // target becomes a view of it.
  Dictionary& operator=(const Dictionary& other);
  ~Dictionary();

  bool has(const char* key) const;
  bool has(const std::string& key) const { return has(key.c_str()); }
  // Member names of the viewed object in the JSON library's (sorted) order.
  std::vector<std::string> keys() const;

  // Create or replace a member of the owned value. Only owning Dictionaries
  // are written to.
  void set(const std::string& key, bool v);
  void set(const std::string& key, double v);  // stored as a JSON real
  void set(const std::string& key, int v);
  void set(const std::string& key, unsigned v);
  void set(const std::string& key, std::uint64_t v);
  void set(const std::string& key, const std::string& v);
  void set(const std::string& key, const char* v) { set(key, std::string(v ? v : "")); }
  void set(const std::string& key, const Dictionary& v);  // a copy of its value
  void set(const std::string& key, const Json::Value& v);  // a copy

  // The owned value becomes a copy of the argument. A non-owning Dictionary
  // cannot be populated: FATAL, and false is returned.
  bool populate(const Json::Value& value);

  // Copies the other's members into this Dictionary's value. Object members
  // merge into existing object members of the same name (and are never added
  // where this has no object of that name); every other member is copied,
  // creating or replacing it.
  void merge(const Dictionary& other);

  // A non-owning view of the member if it is an object; otherwise a copy of
  // gNullDictionary (with a warning when the member has another type).
  Dictionary getDictionary(const char* key) const;
  Dictionary getDictionary(const std::string& key) const { return getDictionary(key.c_str()); }
  // The member if it is an array; otherwise gNullJsonValue (with a warning
  // when the member has another type).
  const Json::Value& getArray(const char* key) const;
  const Json::Value& getArray(const std::string& key) const { return getArray(key.c_str()); }

  // The member converted to T, or the default when the key is missing
  // (silently), holds another type, or holds a number out of T's range (both
  // with a warning). Instances: bool, int, unsigned, std::uint64_t, double,
  // const char* (points at the JSON value's own characters) and std::string.
  template <typename T>
  T get(const char* key, T defaultValue) const;
  template <typename T>
  T get(const std::string& key, T defaultValue = T()) const {
    return get<T>(key.c_str(), defaultValue);
  }

  bool owning() const { return mOwning; }
  // The owned value (null for views, except copies of gNullDictionary).
  Json::Value* value() { return mValue; }
  const Json::Value* value() const { return mValue; }
  // What every getter reads; equals value() for an owning Dictionary.
  const Json::Value* view() const { return mView; }

 private:
  // The member under the key, or null when the view is not an object or has
  // no such member.
  const Json::Value* find(const char* key) const;
  bool checkWritable(const char* what) const;

  bool mOwning = false;
  Json::Value* mValue = nullptr;
  const Json::Value* mView = nullptr;

  friend Dictionary MakeNullDictionary();
};

template <>
bool Dictionary::get<bool>(const char* key, bool defaultValue) const;
template <>
int Dictionary::get<int>(const char* key, int defaultValue) const;
template <>
unsigned Dictionary::get<unsigned>(const char* key, unsigned defaultValue) const;
template <>
std::uint64_t Dictionary::get<std::uint64_t>(const char* key, std::uint64_t defaultValue) const;
template <>
double Dictionary::get<double>(const char* key, double defaultValue) const;
template <>
const char* Dictionary::get<const char*>(const char* key, const char* defaultValue) const;
template <>
std::string Dictionary::get<std::string>(const char* key, std::string defaultValue) const;

// A non-owning Dictionary over one shared null value: every getter on it
// yields its default. Returned for members that are missing or not objects.
extern Dictionary gNullDictionary;
// A null JSON value, returned by getArray for members that are missing or not
// arrays.
extern const Json::Value gNullJsonValue;

// The process-wide pool of JSON values behind owning Dictionaries. Blocks
// hold 1000 values at first and grow without limit; a value taken from it is
// null. Safe to use from several threads (the main and the loading thread).
class JsonValuePool {
 public:
  ~JsonValuePool();
  JsonValuePool(const JsonValuePool&) = delete;
  JsonValuePool& operator=(const JsonValuePool&) = delete;

  Json::Value* construct();
  void destroy(Json::Value* value);
  // Values taken and not yet returned.
  std::size_t liveCount() const;

 private:
  JsonValuePool();
  friend JsonValuePool& GetJsonValuePool();
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

JsonValuePool& GetJsonValuePool();

}  // namespace tq
