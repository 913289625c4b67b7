// The binary archive (Archive): a stream of sized records, vectors of
// records, unsized records with texts, fixed strings, enums, colours and
// points, damaged and read back with the same calls, with archive errors
// fatal and not. An undamaged stream reads back as written.

#include <array>
#include <cstring>
#include <sstream>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "vek/fixed_string.h"

namespace tq::fuzz {

namespace {

enum class Shade : std::uint8_t { Dark = 0, Light = 1, Glowing = 2 };

struct Header {
  std::int32_t count = 0;
  std::uint16_t flags = 0;
  double depth = 0.0;
  bool open = false;
  Shade shade = Shade::Dark;
  sf::Color colour;
  sf::Vector2f position;
  std::array<std::int16_t, 3> corners{};
  vek::fixed_string<15> title;
  void serialise(Archive& archive, std::uint32_t) {
    archive.serialise(count);
    archive.serialise(flags);
    archive.serialise(depth);
    archive.serialise(open);
    archive.serialise(shade);
    archive.serialise(colour);
    archive.serialise(position);
    archive.serialise(corners);
    archive.serialise(title);
  }
  bool operator==(const Header&) const = default;
};

struct Slot {
  std::int32_t item = 0;
  vek::fixed_string<7> tag;
  void serialise(Archive& archive, std::uint32_t) {
    archive.serialise(item);
    archive.serialise(tag);
  }
  bool operator==(const Slot&) const = default;
};

struct Line {
  std::string text;
  std::uint64_t stamp = 0;
  void serialise(Archive& archive, std::uint32_t) {
    archive.serialise(text);
    archive.serialise(stamp);
  }
  bool operator==(const Line&) const = default;
};

struct Stream {
  Header header;
  std::vector<Slot> slots;
  std::vector<Line> lines;
  std::string note;
  bool operator==(const Stream&) const = default;
};

// Both directions with the same calls, as every saved record does.
bool Serialise(Archive& archive, Stream& s) {
  archive.serialiseMarker();
  archive.serialiseVersion(3);
  archive.serialiseStruct(s.header);
  archive.serialiseVersion(2);
  archive.serialiseVector(s.slots);
  archive.serialiseVersion(0);
  archive.serialiseVector(s.lines);
  archive.serialise(s.note);
  archive.serialiseMarker();
  return !archive.fail();
}

Stream Sample(int n) {
  Stream s;
  s.header.count = 3 * n;
  s.header.flags = 0x8001;
  s.header.depth = -12.25;
  s.header.open = true;
  s.header.shade = Shade::Glowing;
  s.header.colour = sf::Color(10, 20, 30, 40);
  s.header.position = {1.5f, -2.0f};
  s.header.corners = {1, -1, 300};
  s.header.title = "vault";
  for (int i = 0; i < n; ++i) {
    Slot slot;
    slot.item = i * 11;
    slot.tag = std::string(static_cast<std::size_t>(i % 8), 'k');
    s.slots.push_back(slot);
    s.lines.push_back({std::string(static_cast<std::size_t>(i * 3), 'x'), 1000u + static_cast<unsigned>(i)});
  }
  s.note = "end of stream";
  return s;
}

// A fixed string ends inside its buffer and its length is its text's.
template <int N>
bool Terminated(const vek::fixed_string<N>& text) {
  return std::memchr(text.buffer(), '\0', N + 1) != nullptr && std::strlen(text.c_str()) == text.size();
}

std::string Written(Stream s) {
  std::ostringstream out;
  Archive archive(&out, "FuzzOut");
  Serialise(archive, s);
  return out.str();
}

class ArchiveDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 400; }

  std::vector<Seed> seeds() override {
    return {{"archive with 5 records", Written(Sample(5)), 0, 5}, {"archive with 0 records", Written(Sample(0)), 0, 0}};
  }

  std::string run(const Input& input) override {
    const ScopedArchiveErrorsAreFatal errors((input.index / 2) % 2 == 0);
    std::istringstream in(input.bytes);
    Archive archive(&in, "FuzzIn");
    Stream read;
    const bool ok = Serialise(archive, read);
    if (read.slots.size() > input.bytes.size() || read.lines.size() > input.bytes.size()) {
      return "more records than bytes";
    }
    if (!Terminated(read.header.title)) return "the title runs past its buffer";
    for (const Slot& slot : read.slots) {
      if (!Terminated(slot.tag)) return "a tag runs past its buffer";
    }
    if (input.bytes == input.seed->bytes && (!ok || !(read == Sample(input.seed->tag)))) {
      return "an undamaged stream did not read back as written";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeArchiveDriver() { return std::make_unique<ArchiveDriver>(); }

}  // namespace tq::fuzz
