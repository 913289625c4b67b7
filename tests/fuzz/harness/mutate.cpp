// Mutations of valid inputs. A small generator of our own (splitmix64) keeps
// every input the same on every machine and library version.

#include <json/json.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"

namespace tq::fuzz {

namespace {

std::uint64_t Next(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// 0 .. n - 1 (n > 0).
std::size_t Below(std::uint64_t& state, std::size_t n) { return static_cast<std::size_t>(Next(state) % n); }

bool OneIn(std::uint64_t& state, std::size_t n) { return Below(state, n) == 0; }

std::uint64_t Hash(const std::string& text, std::uint64_t value) {
  std::uint64_t h = 1469598103934665603ull ^ value;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Integer values at the ends of the ranges of each width.
constexpr std::uint64_t kExtremes[] = {
    0,          1,          0xFFFFFFFFFFFFFFFFull, 0x7F,        0x80,        0xFF,
    0x7FFF,     0x8000,     0xFFFF,                0x10000,     0x7FFFFFFF,  0x80000000,
    0xFFFFFFFF, 0x100000000ull, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull, 0xFFFFFFFE, 0x40000000,
};

std::size_t Position(std::uint64_t& state, std::size_t size, std::size_t focus) {
  // Mostly inside the focus, where fields are parsed one by one.
  const std::size_t limit = (focus != 0 && focus < size && !OneIn(state, 5)) ? focus : size;
  return Below(state, limit);
}

void MutateOnce(std::string& bytes, std::size_t focus, std::uint64_t& state) {
  const std::size_t kind = Below(state, 9);
  if (bytes.empty()) {
    bytes.push_back(static_cast<char>(Next(state)));
    return;
  }
  const std::size_t at = Position(state, bytes.size(), focus);
  switch (kind) {
    case 0:  // flip a bit
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << Below(state, 8)));
      break;
    case 1:  // a random byte
      bytes[at] = static_cast<char>(Next(state));
      break;
    case 2:  // truncate
      bytes.resize(at);
      break;
    case 3: {  // insert random bytes
      std::string extra(1 + Below(state, 16), '\0');
      for (char& c : extra) c = static_cast<char>(Next(state));
      bytes.insert(at, extra);
      break;
    }
    case 4: {  // duplicate a run
      const std::size_t length = 1 + Below(state, std::min<std::size_t>(bytes.size() - at, 256));
      const std::string run = bytes.substr(at, length);
      const std::size_t times = OneIn(state, 8) ? 2 + Below(state, 30) : 1;
      std::string copies;
      for (std::size_t i = 0; i < times; ++i) copies += run;
      bytes.insert(at + Below(state, length + 1), copies);
      break;
    }
    case 5: {  // delete a run
      const std::size_t length = 1 + Below(state, std::min<std::size_t>(bytes.size() - at, 64));
      bytes.erase(at, length);
      break;
    }
    default: {  // an integer field set to an extreme value
      static constexpr std::size_t kWidths[] = {1, 2, 4, 4, 4, 8};
      const std::size_t width = kWidths[Below(state, std::size(kWidths))];
      std::uint64_t value = kExtremes[Below(state, std::size(kExtremes))];
      if (OneIn(state, 4)) value = Next(state);
      // Fields of the binary formats lie on their natural alignment mostly.
      std::size_t where = OneIn(state, 3) ? at : at - at % width;
      if (where + width > bytes.size()) where = bytes.size() >= width ? bytes.size() - width : 0;
      for (std::size_t i = 0; i < width && where + i < bytes.size(); ++i) {
        bytes[where + i] = static_cast<char>(value >> (8 * i));
      }
      break;
    }
  }
}

// ---- JSON ----

// Numbers written as they stand in the text (the writer would print some of
// them as reals): each replaces a placeholder string after writing.
constexpr const char* kNumberTexts[] = {
    "2147483648", "-2147483649", "1e300",      "18446744073709551616", "-1",  "0",
    "2147483647", "-2147483648", "4294967295", "4294967296",           "-1e300", "65536",
    "1e-300",     "9223372036854775807", "-9223372036854775808", "18446744073709551615", "0.5", "-0.0",
    "65535",      "32768",       "-32769",     "1000000000",           "256",  "1.5e9",
};

bool LooksLikeBase64(const std::string& text) {
  if (text.size() < 8 || text.size() % 4 != 0) return false;
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') return false;
  }
  return true;
}

struct JsonMutator {
  std::uint64_t& state;
  std::vector<std::string> numbers;  // placeholder index -> text

  void collect(Json::Value& value, std::vector<Json::Value*>& out) {
    out.push_back(&value);
    if (value.isArray() || value.isObject()) {
      for (Json::Value& child : value) collect(child, out);
    }
  }

  Json::Value placeholder(const char* text) {
    numbers.push_back(text);
    return Json::Value("@@fuzz-number-" + std::to_string(numbers.size() - 1) + "@@");
  }

  Json::Value anyOtherType(const Json::Value& value) {
    switch (Below(state, 7)) {
      case 0:
        return Json::Value(Json::nullValue);
      case 1:
        return Json::Value(OneIn(state, 2));
      case 2:
        return value.isString() ? Json::Value(static_cast<Json::Int>(Next(state) % 1000)) : Json::Value("x");
      case 3:
        return Json::Value(Json::arrayValue);
      case 4: {
        Json::Value wrapped(Json::arrayValue);
        wrapped.append(value);
        return wrapped;
      }
      case 5:
        return Json::Value(Json::objectValue);
      default:
        return placeholder(kNumberTexts[Below(state, std::size(kNumberTexts))]);
    }
  }

  void mutate(Json::Value& root) {
    std::vector<Json::Value*> nodes;
    collect(root, nodes);
    Json::Value& node = *nodes[Below(state, nodes.size())];
    const std::size_t kind = Below(state, 10);
    if (node.isNumeric() && !node.isBool() && kind < 6) {
      node = placeholder(kNumberTexts[Below(state, std::size(kNumberTexts))]);
    } else if (node.isString() && kind < 4) {
      const std::string text = node.asString();
      if (LooksLikeBase64(text) && OneIn(state, 2)) {
        // A binary blob inside the document (template cells, fluids).
        node = Base64Encode(MutateBytes(Base64Decode(text), 0, state));
        return;
      }
      switch (Below(state, 5)) {
        case 0:
          node = std::string();
          break;
        case 1:
          node = text + std::string(300 + Below(state, 2000), 'w');
          break;
        case 2:  // a number in a string
          node = kNumberTexts[Below(state, std::size(kNumberTexts))];
          break;
        case 3: {  // a damaged text (resource references, colours, key names)
          std::string damaged = text;
          MutateOnce(damaged, 0, state);
          node = damaged;
          break;
        }
        default:
          node = std::string("\0zero", 5) + text;
          break;
      }
    } else if (node.isObject() && node.size() > 0 && kind < 7) {
      const std::vector<std::string> names = node.getMemberNames();
      const std::string& name = names[Below(state, names.size())];
      if (OneIn(state, 2)) {
        node.removeMember(name);
      } else {
        node[name] = anyOtherType(node[name]);
      }
    } else if (node.isArray() && node.size() > 0 && kind < 7) {
      const Json::ArrayIndex i = static_cast<Json::ArrayIndex>(Below(state, node.size()));
      switch (Below(state, 4)) {
        case 0: {  // drop an element
          Json::Value removed;
          node.removeIndex(i, &removed);
          break;
        }
        case 1: {  // repeat an element
          const Json::Value copy = node[i];
          const std::size_t times = OneIn(state, 6) ? 50 : 1;
          for (std::size_t k = 0; k < times; ++k) node.append(copy);
          break;
        }
        case 2:
          node[i] = anyOtherType(node[i]);
          break;
        default:
          node.clear();
          break;
      }
    } else if (&node != &root) {
      node = anyOtherType(node);
    }
  }

  std::string write(const Json::Value& root) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    std::string text = Json::writeString(builder, root);
    for (std::size_t k = 0; k < numbers.size(); ++k) {
      const std::string key = "\"@@fuzz-number-" + std::to_string(k) + "@@\"";
      for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        text.replace(at, key.size(), numbers[k]);
      }
    }
    return text;
  }
};

}  // namespace

std::string MutateBytes(const std::string& bytes, std::size_t focus, std::uint64_t& state) {
  std::string out = bytes;
  const std::size_t rounds = 1 + Below(state, OneIn(state, 4) ? 16 : 4);
  for (std::size_t i = 0; i < rounds; ++i) MutateOnce(out, focus, state);
  return out;
}

std::string MutateJson(const std::string& text, std::uint64_t& state) {
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  // A seed nested past the reader's limit makes it throw: its bytes are damaged instead.
  bool parsed = false;
  try {
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const Json::Exception&) {
    parsed = false;
  }
  // Now and then damage the text itself: the parser is part of every loader.
  if (!parsed || OneIn(state, 6)) return MutateBytes(text, 0, state);
  JsonMutator mutator{state, {}};
  const std::size_t rounds = 1 + Below(state, OneIn(state, 3) ? 8 : 3);
  for (std::size_t i = 0; i < rounds; ++i) mutator.mutate(root);
  return mutator.write(root);
}

Input MakeInput(const std::vector<Seed>& seeds, InputKind kind, const std::string& family, std::uint64_t runSeed,
                std::uint64_t index) {
  std::uint64_t state = Hash(family, runSeed * 0x100000001B3ull + index);
  Next(state);
  Input input;
  input.seed = &seeds[Below(state, seeds.size())];
  input.index = index;
  // One input in sixteen is a seed as it stands: the loader must take it (or,
  // a reproducer, refuse it).
  if (index % 16 == 0) {
    input.bytes = input.seed->bytes;
  } else if (kind == InputKind::Json) {
    input.bytes = MutateJson(input.seed->bytes, state);
  } else {
    input.bytes = MutateBytes(input.seed->bytes, input.seed->focus, state);
  }
  return input;
}

}  // namespace tq::fuzz
