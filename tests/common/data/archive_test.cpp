#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/archive_geometry.h"
#include "tq/common/log.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    if (!text.empty()) text.push_back(' ');
    text.push_back(digits[c >> 4]);
    text.push_back(digits[c & 15]);
  }
  return text;
}

// Runs a writer on a fresh output archive and returns the bytes; an archive
// over a string must write the same.
std::string Written(const std::function<void(tq::Archive&)>& write) {
  std::ostringstream out(std::ios::binary);
  tq::Archive archive(&out, "OutArchive");
  write(archive);
  EXPECT_FALSE(archive.fail());
  std::string bytes;
  tq::Archive stringArchive(&bytes, "OutArchive");
  write(stringArchive);
  EXPECT_FALSE(stringArchive.fail());
  EXPECT_EQ(Hex(bytes), Hex(out.str())) << "an archive over a string";
  return out.str();
}

// Twelve bytes: a, b, c.
struct Rec12 {
  std::int32_t a = 0;
  std::int32_t b = 0;
  float c = 0;
  void serialise(tq::Archive& ar, std::uint32_t) {
    ar.serialise(a);
    ar.serialise(b);
    ar.serialise(c);
  }
  bool operator==(const Rec12&) const = default;
};

// Thirteen bytes: the same and a flag.
struct Rec13 {
  Rec12 base;
  bool flag = false;
  void serialise(tq::Archive& ar, std::uint32_t version) {
    base.serialise(ar, version);
    ar.serialise(flag);
  }
};

// A later program's form of Rec12: one more field from version 3 on.
struct Rec12v3 {
  Rec12 base;
  std::int32_t d = 0;
  void serialise(tq::Archive& ar, std::uint32_t version) {
    base.serialise(ar, version);
    if (version >= 3) ar.serialise(d);
  }
};

// A record of variable size (version 0 streams only).
struct Named {
  std::string name;
  std::uint16_t id = 0;
  void serialise(tq::Archive& ar, std::uint32_t) {
    ar.serialise(name);
    ar.serialise(id);
  }
  bool operator==(const Named&) const = default;
};

enum class Small : std::uint8_t { A = 1, B = 200 };
enum Signed16 : std::int16_t { kMinusOne = -1 };

TEST(Archive, ValueFormsAreRawLittleEndian) {
  const std::string bytes = Written([](tq::Archive& ar) {
    bool t = true;
    std::uint8_t u8 = 0xAB;
    std::uint16_t u16 = 0x1234;
    std::int32_t i32 = -2;
    float f = 1.0f;
    double d = 1.0;
    std::int64_t i64 = 0x0102030405060708;
    Small e8 = Small::B;
    Signed16 e16 = kMinusOne;
    // (sf::Color's constructors live in the graphics library; the archive
    // needs only its four bytes)
    auto colour = std::bit_cast<sf::Color>(std::array<std::uint8_t, 4>{1, 2, 3, 4});
    sf::Vector2i vi(5, -1);
    sf::Vector2<double> vd(0.0, 2.0);
    std::int32_t fixed[2] = {7, 8};
    std::string empty;
    std::string abc = "abc";
    ar.serialise(t);
    ar.serialise(u8);
    ar.serialise(u16);
    ar.serialise(i32);
    ar.serialise(f);
    ar.serialise(d);
    ar.serialise(i64);
    ar.serialise(e8);
    ar.serialise(e16);
    ar.serialise(colour);
    ar.serialise(vi);
    ar.serialise(vd);
    ar.serialise(fixed);
    ar.serialise(empty);
    ar.serialise(abc);
    ar.serialiseVersion(3);
    ar.serialiseMarker();
    ar.serialiseRawBinaryString("xy");
  });
  const std::string expected =
      Bytes({0x01, 0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}) +
      Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}) +
      Bytes({200, 0, 0, 0, 0xFF, 0xFF, 0, 0}) +  // enumerations: 32 bits, zero-extended
      Bytes({1, 2, 3, 4, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) + Bytes({0, 0, 0, 0, 0, 0, 0, 0}) +
      Bytes({0, 0, 0, 0, 0, 0, 0, 0x40}) + Bytes({7, 0, 0, 0, 8, 0, 0, 0}) + Bytes({0, 0, 0, 0}) +
      Bytes({3, 0, 0, 0, 'a', 'b', 'c'}) + Bytes({3, 0, 0, 0}) + Bytes({0x0D, 0xF0, 0x0D, 0xF0}) + "xy";
  EXPECT_EQ(Hex(bytes), Hex(expected));

  // Reading the same calls back gives the values.
  std::istringstream in(bytes.substr(0, bytes.size() - 2));
  tq::Archive ar(&in, "InArchive");
  bool t = false;
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  float f = 0;
  double d = 0;
  std::int64_t i64 = 0;
  Small e8 = Small::A;
  Signed16 e16{};
  auto colour = std::bit_cast<sf::Color>(std::uint32_t{0});
  sf::Vector2i vi;
  sf::Vector2<double> vd;
  std::int32_t fixed[2] = {};
  std::string empty = "not empty";
  std::string abc;
  ar.serialise(t);
  ar.serialise(u8);
  ar.serialise(u16);
  ar.serialise(i32);
  ar.serialise(f);
  ar.serialise(d);
  ar.serialise(i64);
  ar.serialise(e8);
  ar.serialise(e16);
  ar.serialise(colour);
  ar.serialise(vi);
  ar.serialise(vd);
  ar.serialise(fixed);
  ar.serialise(empty);
  ar.serialise(abc);
  ar.serialiseVersion(3);
  ar.serialiseMarker();
  EXPECT_FALSE(ar.fail());
  EXPECT_TRUE(t);
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(i64, 0x0102030405060708);
  EXPECT_EQ(e8, Small::B);
  EXPECT_EQ(e16, kMinusOne);
  EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b, colour.a}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(vi, sf::Vector2i(5, -1));
  EXPECT_EQ(vd, sf::Vector2<double>(0.0, 2.0));
  EXPECT_EQ(fixed[1], 8);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(abc, "abc");
  EXPECT_EQ(ar.version(), 3u);
}

TEST(Archive, AnyNonZeroByteReadsAsTrue) {
  std::istringstream in(Bytes({0x02, 0x00}));
  tq::Archive ar(&in, "InArchive");
  bool first = false;
  bool second = true;
  ar.serialise(first);
  ar.serialise(second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

TEST(Archive, FixedStringCarriesCapacityLengthAndWholeBuffer) {
  vek::fixed_string<32> hi(true);
  hi = "hi";
  const std::string expected = Bytes({0x20, 0, 0, 0, 0x02, 0, 0, 0, 'h', 'i'}) + std::string(31, '\0');
  EXPECT_EQ(Hex(Written([&](tq::Archive& ar) { ar.serialise(hi); })), Hex(expected));
  std::ostringstream plain;
  tq::WriteBinary(plain, hi);
  EXPECT_EQ(plain.str(), expected);

  // Read back into strings with and without truncation.
  vek::fixed_string<32> cut(true);
  vek::fixed_string<32> strict;
  std::istringstream in(expected + expected);
  tq::ReadBinary(in, cut);
  tq::Archive ar(&in, "InArchive");
  ar.serialise(strict);
  EXPECT_FALSE(ar.fail());
  EXPECT_EQ(cut.str(), "hi");
  EXPECT_EQ(strict.str(), "hi");

  // A full string keeps all 32 characters.
  vek::fixed_string<32> full(std::string(32, 'x'));
  std::stringstream stream;
  tq::WriteBinary(stream, full);
  vek::fixed_string<32> back;
  tq::ReadBinary(stream, back);
  EXPECT_EQ(back.str(), std::string(32, 'x'));
}

TEST(Archive, FixedStringOfWrongCapacityOrLengthIsRefused) {
  const std::string wrongCapacity = Bytes({0x28, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'}) + std::string(39, '\0');
  const std::string tooLong = Bytes({0x20, 0, 0, 0, 0x40, 0, 0, 0}) + std::string(33, 'z');
  for (const std::string& bytes : {wrongCapacity, tooLong}) {
    vek::fixed_string<32> value("kept");
    std::istringstream plain(bytes);
    try {
      tq::ReadBinary(plain, value);
      ADD_FAILURE() << "no exception for " << Hex(bytes.substr(0, 8));
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "FixedString has incompatible length while reading!");
    }
    EXPECT_EQ(value.str(), "kept");

    tq::test::LogCapture log;
    tq::ScopedArchiveErrorsAreFatal tolerant(false);
    std::istringstream in(bytes);
    tq::Archive ar(&in, "Player State");
    ar.serialise(value);
    EXPECT_TRUE(ar.fail());
    EXPECT_EQ(value.str(), "kept");
    EXPECT_EQ(log.count("Player State: FixedString has incompatible length while reading!"), 1);
  }
}

TEST(Archive, RecordsCarryTheirSizeOnlyInVersionedBlocks) {
  Rec12 record{1, 2, 3.0f};
  const std::string body = Bytes({1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x40, 0x40});
  EXPECT_EQ(Hex(Written([&](tq::Archive& ar) { ar.serialiseStruct(record); })), Hex(body));
  EXPECT_EQ(Hex(Written([&](tq::Archive& ar) {
              ar.serialiseVersion(2);
              ar.serialiseStruct(record);
            })),
            Hex(Bytes({2, 0, 0, 0, 0x0C, 0, 0, 0}) + body));

  // A vector: the count, then each record with its size.
  std::vector<Rec12> three = {{1, 2, 3.0f}, {4, 5, 6.0f}, {7, 8, 9.0f}};
  const std::string vectorBytes = Written([&](tq::Archive& ar) {
    ar.serialiseVersion(1);
    ar.serialiseVector(three);
  });
  ASSERT_EQ(vectorBytes.size(), 4u + 4u + 3u * 16u);
  EXPECT_EQ(Hex(vectorBytes.substr(4, 8)), Hex(Bytes({3, 0, 0, 0, 0x0C, 0, 0, 0})));
  EXPECT_EQ(Hex(vectorBytes.substr(24, 4)), Hex(Bytes({0x0C, 0, 0, 0})));

  std::istringstream in(vectorBytes);
  tq::Archive ar(&in, "InArchive");
  std::vector<Rec12> back = {{9, 9, 9.0f}};
  ar.serialiseVersion(1);
  ar.serialise(back);
  EXPECT_FALSE(ar.fail());
  EXPECT_EQ(back, three);
}

TEST(Archive, VariableRecordsInVersionZeroVectors) {
  std::vector<Named> names = {{"alpha", 1}, {"", 2}, {"gamma", 3}};
  std::istringstream in(Written([&](tq::Archive& ar) { ar.serialise(names); }));
  tq::Archive ar(&in, "InArchive");
  std::vector<Named> back;
  ar.serialise(back);
  EXPECT_FALSE(ar.fail());
  EXPECT_EQ(back, names);

  // Cut inside the last record: the list is not kept in part.
  const std::string bytes = Written([&](tq::Archive& ar) { ar.serialise(names); });
  std::istringstream cut(bytes.substr(0, bytes.size() - 1));
  tq::Archive cutArchive(&cut, "InArchive");
  back = {{"old", 9}};
  cutArchive.serialise(back);
  EXPECT_TRUE(cutArchive.fail());
  EXPECT_TRUE(back.empty());
}

TEST(Archive, ReaderSkipsFieldsOfANewerWriterAndWarnsAboutVersions) {
  Rec12v3 newer{{1, 2, 3.0f}, 4};
  const std::string bytes = Written([&](tq::Archive& ar) {
    ar.serialiseVersion(3);
    ar.serialiseStruct(newer);
    ar.serialise(std::int32_t{77});
  });
  ASSERT_EQ(bytes.substr(4, 4), Bytes({0x10, 0, 0, 0}));

  tq::test::LogCapture log;
  std::istringstream in(bytes);
  tq::Archive ar(&in, "Region Header");
  Rec12 older;  // this program knows only the first three fields
  std::int32_t after = 0;
  ar.serialiseVersion(2);
  ar.serialiseStruct(older);
  ar.serialise(after);
  EXPECT_FALSE(ar.fail());
  EXPECT_EQ(older, (Rec12{1, 2, 3.0f}));
  EXPECT_EQ(after, 77);
  EXPECT_EQ(log.count("Region Header v3 is newer than v2"), 1);

  std::istringstream old(Bytes({1, 0, 0, 0}));
  tq::Archive oldArchive(&old, "Region Header");
  oldArchive.serialiseVersion(2);
  EXPECT_EQ(oldArchive.version(), 1u);
  EXPECT_EQ(log.count("Region Header v1 is older than v2"), 1);
}

TEST(Archive, CachedRecordsMatchNormalWrites) {
  Rec12 first{1, 2, 3.0f};
  Rec12 other{4, 5, 6.0f};
  std::string cached;
  const std::string viaCache = Written([&](tq::Archive& ar) {
    ar.serialiseVersion(5);
    ar.serialiseStruct(first);
    cached = ar.cacheStruct(other);
    ar.serialiseCachedStruct(cached);
    ar.serialiseCachedStruct(cached);
  });
  EXPECT_EQ(cached.size(), 12u);
  const std::string normal = Written([&](tq::Archive& ar) {
    ar.serialiseVersion(5);
    ar.serialiseStruct(first);
    ar.serialiseStruct(other);
    ar.serialiseStruct(other);
  });
  EXPECT_EQ(Hex(viaCache), Hex(normal));
}

// Records that write part of themselves through the archive's stream, in a
// version block: sized and ordered alike over a stream and over a string.
struct HalfDirect {
  std::uint16_t a = 0;
  std::uint8_t raw[3] = {};
  std::uint8_t flags[2] = {};
  void serialise(tq::Archive& ar, std::uint32_t) {
    ar.serialise(a);
    ar.outStream().write(reinterpret_cast<const char*>(raw), sizeof raw);
    ar.serialise(flags);
  }
};

TEST(Archive, RecordsWritingThroughTheStreamAreMeasuredOverStringsToo) {
  std::vector<HalfDirect> records = {{0x0102, {3, 4, 5}, {6, 7}}, {0x0809, {10, 11, 12}, {13, 14}}};
  const std::string bytes = Written([&](tq::Archive& ar) {
    ar.serialiseVersion(1);
    ar.serialiseVector(records);
    ar.outStream() << "z";
    ar.serialiseMarker();
  });
  EXPECT_EQ(Hex(bytes), Hex(Bytes({1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 2, 1, 3, 4, 5, 6, 7, 7, 0, 0, 0, 9, 8, 10, 11,
                                   12, 13, 14, 'z', 0x0D, 0xF0, 0x0D, 0xF0})));
}

// Arrays of plain numbers are written and read whole; a cut stream still
// gives the whole values it holds and leaves the rest.
TEST(Archive, ArraysOfPlainNumbersReadOnlyWholeValuesFromACutStream) {
  std::int32_t values[100];
  for (int i = 0; i < 100; ++i) values[i] = i * 1000 - 7;
  bool flags[3] = {true, false, true};
  Small kinds[2] = {Small::A, Small::B};
  const std::string bytes = Written([&](tq::Archive& ar) {
    ar.serialise(values);
    ar.serialise(flags);
    ar.serialise(kinds);
  });
  ASSERT_EQ(bytes.size(), 400u + 3 + 8);
  EXPECT_EQ(Hex(bytes.substr(400)), Hex(Bytes({1, 0, 1, 1, 0, 0, 0, 200, 0, 0, 0})));

  std::istringstream in(bytes.substr(0, 4 * 70 + 2));
  tq::Archive ar(&in, "InArchive");
  std::int32_t read[100];
  for (std::int32_t& value : read) value = 42;
  ar.serialise(read);
  EXPECT_TRUE(ar.fail());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(read[i], i < 70 ? values[i] : 42) << i;
}

TEST(Archive, MarkerIsVerified) {
  {
    std::istringstream in(Bytes({0x0D, 0xF0, 0x0D, 0xF0}));
    EXPECT_TRUE(tq::VerifyStreamMarker(in, true));
  }
  tq::test::LogCapture log;
  for (const std::string& bytes : {Bytes({0x0D, 0xF0}), Bytes({0x0D, 0xF0, 0x0D, 0xF1}), std::string()}) {
    std::istringstream in(bytes);
    tq::ScopedArchiveErrorsAreFatal tolerant(false);
    tq::Archive ar(&in, "InArchive");
    ar.serialiseMarker();
    EXPECT_TRUE(ar.fail()) << Hex(bytes);
  }
  EXPECT_EQ(log.count("!WARN"), 3);
  EXPECT_EQ(log.count("Error loading stream (Couldn't verify moon marker)"), 3);
}

TEST(Archive, Base64) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {Bytes({0xFB, 0xFF, 0x00}), "+/8A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tq::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(tq::Base64Decode(c.text), c.bytes) << c.text;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (std::size_t n = 0; n < 6; ++n) {
    EXPECT_EQ(tq::Base64Decode(tq::Base64Encode(all.substr(n))), all.substr(n));
  }
  // Decoding stops at the first character outside the alphabet.
  EXPECT_EQ(tq::Base64Decode("Zm9v!Zm9v"), "foo");
  EXPECT_EQ(tq::Base64Decode("Zm8=Zm9v"), "fo");
  EXPECT_EQ(tq::Base64Decode("Zm9v\nYmFy"), "foo");
  EXPECT_EQ(tq::Base64Decode("Zg"), "f");
  EXPECT_EQ(tq::Base64Decode("Z"), "");
  EXPECT_EQ(std::string(tq::gBase64Chars).size(), 64u);
}

TEST(Archive, PointsAndRectanglesAreRawInts) {
  sf::Vector2i point(3, -4);
  sf::IntRect rect(1, 2, 30, 40);
  const std::string bytes = Written([&](tq::Archive& ar) {
    tq::Serialise(ar, point);
    ar.serialise(rect);
  });
  EXPECT_EQ(Hex(bytes), Hex(Bytes({3, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0})));
  std::istringstream in(bytes);
  tq::Archive ar(&in, "InArchive");
  sf::Vector2i pointBack;
  sf::IntRect rectBack;
  ar.serialise(pointBack);
  tq::Serialise(ar, rectBack);
  EXPECT_EQ(pointBack, point);
  EXPECT_EQ(rectBack, rect);
}

TEST(Archive, WideRawValues) {
  struct Three {
    std::int32_t a, b, c;
  } three{1, 2, 3};
  struct Four {
    float a, b, c, d;
  } four{1, 2, 3, 4};
  std::stringstream stream;
  tq::WriteBinary12(stream, three);
  tq::WriteBinary16(stream, four);
  EXPECT_EQ(stream.str().size(), 28u);
  Three threeBack{};
  Four fourBack{};
  tq::ReadBinary12(stream, threeBack);
  tq::ReadBinary16(stream, fourBack);
  EXPECT_EQ(threeBack.c, 3);
  EXPECT_EQ(fourBack.d, 4.0f);
}

// --- bad input ---------------------------------------------------------------

struct BadCase {
  const char* what;
  std::string bytes;
  std::function<void(tq::Archive&)> read;
  const char* message;
};

TEST(Archive, BadStreamsFailCleanlyWhenErrorsAreNotFatal) {
  const BadCase cases[] = {
      {"string longer than the stream", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}),
       [](tq::Archive& ar) {
         std::string s = "old";
         ar.serialise(s);
         EXPECT_EQ(s, "");
       },
       "Couldn't allocate buffer of size 4294967295b when serialising string."},
      {"string cut short", Bytes({0x05, 0, 0, 0, 'a', 'b'}),
       [](tq::Archive& ar) {
         std::string s;
         ar.serialise(s);
       },
       "Couldn't allocate buffer of size 5b"},
      {"vector count beyond the stream", Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}),
       [](tq::Archive& ar) {
         std::vector<Rec12> v(2);
         ar.serialiseVector(v);
         EXPECT_TRUE(v.empty());
       },
       "b when serialising vector of struct."},
      {"versioned vector count beyond the stream", Bytes({1, 0, 0, 0, 3, 0, 0, 0, 12, 0, 0, 0, 1, 2, 3, 4}),
       [](tq::Archive& ar) {
         std::vector<Rec12> v;
         ar.serialiseVersion(1);
         ar.serialiseVector(v);
         EXPECT_TRUE(v.empty());
       },
       "Couldn't allocate buffer of size 36b when serialising vector of struct."},
      {"versioned vector count beyond its records' size",
       Bytes({1, 0, 0, 0, 3, 0, 0, 0, 12, 0, 0, 0}) + std::string(12 + 16 + 15, '\0'),
       [](tq::Archive& ar) {
         // Room for 11 size words, but the records are 16 bytes each.
         std::vector<Rec12> v(1);
         ar.serialiseVersion(1);
         ar.serialiseVector(v);
         EXPECT_TRUE(v.empty());
       },
       "Couldn't allocate buffer of size 36b when serialising vector of struct."},
      {"versioned vector with a record cut short",
       // The second record is a newer writer's, 8 bytes longer: the bytes
       // hold three records by the first one's size, but the third is cut.
       Bytes({1, 0, 0, 0, 3, 0, 0, 0}) + Bytes({12, 0, 0, 0}) + std::string(12, '\x01') + Bytes({20, 0, 0, 0}) +
           std::string(20, '\x02') + Bytes({12, 0, 0, 0}) + std::string(4, '\x03'),
       [](tq::Archive& ar) {
         std::vector<Rec12> v(5);
         ar.serialiseVersion(1);
         ar.serialiseVector(v);
         EXPECT_TRUE(v.empty());
       },
       "InArchive: Read fail! Reached end of file."},
      {"versioned vector with a record larger than its size",
       Bytes({1, 0, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0}) + std::string(12, '\0') + Bytes({4, 0, 0, 0}) +
           std::string(16, '\0'),
       [](tq::Archive& ar) {
         std::vector<Rec12> v;
         ar.serialiseVersion(1);
         ar.serialiseVector(v);
         EXPECT_TRUE(v.empty());
       },
       "InArchive: We've read more bytes than we were supposed to!"},
      {"record size beyond the stream", Bytes({1, 0, 0, 0, 100, 0, 0, 0}) + std::string(12, '\0'),
       [](tq::Archive& ar) {
         Rec12 r;
         ar.serialiseVersion(1);
         ar.serialiseStruct(r);
       },
       "InArchive: Read fail! Reached end of file."},
      {"record cut short", Bytes({1, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0}),
       [](tq::Archive& ar) {
         Rec12 r;
         ar.serialiseVersion(1);
         ar.serialiseStruct(r);
       },
       "InArchive: Read fail! Reached end of file."},
      {"size prefix missing", Bytes({1, 0, 0, 0, 12, 0}),
       [](tq::Archive& ar) {
         Rec12 r;
         ar.serialiseVersion(1);
         ar.serialiseStruct(r);
       },
       "InArchive: Read fail! Reached end of file."},
      {"record larger than its size", Bytes({1, 0, 0, 0, 4, 0, 0, 0}) + std::string(16, '\0'),
       [](tq::Archive& ar) {
         Rec12 r;
         ar.serialiseVersion(1);
         ar.serialiseStruct(r);
       },
       "InArchive: We've read more bytes than we were supposed to!"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    tq::test::LogCapture log;
    tq::ScopedArchiveErrorsAreFatal tolerant(false);
    std::istringstream in(c.bytes);
    tq::Archive ar(&in, "InArchive");
    c.read(ar);
    EXPECT_TRUE(ar.fail());
    EXPECT_EQ(log.count(c.message), 1) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(log.count("!WARN"), static_cast<int>(log.lines().size()));
  }
}

// A stream with every form, read back from every cut and with corrupt bytes:
// reading never crashes and every cut short of the end reports a failure.
struct Everything {
  std::string text;
  vek::fixed_string<32> name{true};
  std::vector<Rec12> records;
  std::vector<Named> names;
  sf::IntRect rect;
  void write(tq::Archive& ar) {
    ar.serialiseMarker();
    ar.serialise(text);
    ar.serialise(name);
    ar.serialiseVersion(0);
    ar.serialise(names);
    ar.serialiseVersion(2);
    ar.serialiseVector(records);
    ar.serialise(rect);
    ar.serialiseMarker();
  }
  void read(tq::Archive& ar) {
    ar.serialiseMarker();
    ar.serialise(text);
    ar.serialise(name);
    ar.serialiseVersion(0);
    ar.serialise(names);
    ar.serialiseVersion(2);
    ar.serialiseVector(records);
    ar.serialise(rect);
    ar.serialiseMarker();
  }
};

TEST(Archive, TruncatedAndCorruptStreamsNeverCrash) {
  Everything original;
  original.text = "some text";
  original.name = "entity";
  original.records = {{1, 2, 3.0f}, {4, 5, 6.0f}};
  original.names = {{"a", 1}, {"bcd", 2}};
  original.rect = sf::IntRect(1, 2, 3, 4);
  const std::string bytes = Written([&](tq::Archive& ar) { original.write(ar); });

  tq::test::LogCapture log;
  tq::ScopedArchiveErrorsAreFatal tolerant(false);
  {
    std::istringstream in(bytes);
    tq::Archive ar(&in, "InArchive");
    Everything back;
    back.read(ar);
    ASSERT_FALSE(ar.fail());
    EXPECT_EQ(back.text, original.text);
    EXPECT_EQ(back.name.str(), "entity");
    EXPECT_EQ(back.records, original.records);
    EXPECT_EQ(back.names, original.names);
    EXPECT_EQ(back.rect, original.rect);
  }
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    std::istringstream in(bytes.substr(0, cut));
    tq::Archive ar(&in, "InArchive");
    Everything back;
    back.read(ar);
    EXPECT_TRUE(ar.fail()) << "cut at " << cut;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (int value : {0x00, 0x7F, 0xFF}) {
      std::string corrupt = bytes;
      corrupt[at] = static_cast<char>(value);
      std::istringstream in(corrupt);
      tq::Archive ar(&in, "InArchive");
      Everything back;
      back.read(ar);
      EXPECT_LE(back.text.size(), corrupt.size());
      EXPECT_LE(back.names.size(), corrupt.size());
    }
  }
}

TEST(Archive, FileStreamsAreBoundedByTheFileSize) {
  const tq::test::TempFolder folder;
  const std::filesystem::path path = folder / "archive.dat";
  {
    std::ofstream out(path, std::ios::binary);
    tq::Archive ar(&out, "OutArchive");
    ar.serialise(std::string("first"));
    ar.serialise(std::uint32_t{1000});  // a string length beyond the file
    ar.serialiseRawBinaryString("abc");
  }
  tq::test::LogCapture log;
  tq::ScopedArchiveErrorsAreFatal tolerant(false);
  {
    std::ifstream in(path, std::ios::binary);
    tq::Archive ar(&in, "InArchive");
    std::string first;
    std::string second = "x";
    ar.serialise(first);
    EXPECT_FALSE(ar.fail());
    ar.serialise(second);
    EXPECT_TRUE(ar.fail());
    EXPECT_EQ(first, "first");
    EXPECT_EQ(second, "");
    EXPECT_EQ(log.count("Couldn't allocate buffer of size 1000b when serialising string."), 1);
  }
}

// A stream that cannot tell its size (no seeking): bad counts are bounded by
// what the stream really holds.
class NoSeekBuf : public std::stringbuf {
 public:
  explicit NoSeekBuf(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) {}

 protected:
  pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios::openmode) override { return pos_type(-1); }
};

TEST(Archive, UnseekableStreamsReadOnlyWhatTheyHold) {
  tq::test::LogCapture log;
  tq::ScopedArchiveErrorsAreFatal tolerant(false);
  NoSeekBuf buffer(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2}));
  std::istream in(&buffer);
  tq::Archive ar(&in, "InArchive");
  std::string s;
  ar.serialise(s);
  EXPECT_TRUE(ar.fail());
  EXPECT_LE(s.size(), 8u);

  NoSeekBuf vectorBuffer(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 0}));
  std::istream vectorIn(&vectorBuffer);
  tq::Archive vectorArchive(&vectorIn, "InArchive");
  std::vector<Named> v;
  vectorArchive.serialise(v);
  EXPECT_TRUE(vectorArchive.fail());
  EXPECT_TRUE(v.empty());
}

TEST(Archive, ErrorSwitchIsScopedAndPerThread) {
  EXPECT_TRUE(tq::gArchiveErrorsAreFatal);
  try {
    tq::ScopedArchiveErrorsAreFatal tolerant(false);
    EXPECT_FALSE(tq::gArchiveErrorsAreFatal);
    bool otherThread = false;
    std::thread([&] { otherThread = tq::gArchiveErrorsAreFatal; }).join();
    EXPECT_TRUE(otherThread);
    {
      tq::ScopedArchiveErrorsAreFatal fatal(true);
      EXPECT_TRUE(tq::gArchiveErrorsAreFatal);
    }
    EXPECT_FALSE(tq::gArchiveErrorsAreFatal);
    throw std::runtime_error("leaving early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(tq::gArchiveErrorsAreFatal);
}

// --- FATAL paths (in child processes) ------------------------------------------

// The child dies only when the FATAL message threw, as the first one must.
void DiesByFatal(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::runtime_error&) {
    std::abort();
  }
}

TEST(ArchiveDeathTest, WritingRecordsOfDifferentSizesIsFatal) {
  EXPECT_DEATH(DiesByFatal([] {
                 std::ostringstream out;
                 tq::Archive ar(&out, "OutArchive");
                 Rec12 a;
                 Rec13 b;
                 ar.serialiseVersion(1);
                 ar.serialiseStruct(a);
                 ar.serialiseStruct(b);
               }),
      "OutArchive: Error: .*Rec13::serialise\\(\\) found invalid size. \\(13 vs 12\\)");
}

TEST(ArchiveDeathTest, StringArchivesCheckRecordSizesToo) {
  EXPECT_DEATH(DiesByFatal([] {
                 std::string bytes;
                 tq::Archive ar(&bytes, "OutArchive");
                 Rec12 a;
                 Rec13 b;
                 ar.serialiseVersion(1);
                 ar.serialiseStruct(a);
                 ar.serialiseStruct(b);
               }),
      "OutArchive: Error: .*Rec13::serialise\\(\\) found invalid size. \\(13 vs 12\\)");
}

TEST(ArchiveDeathTest, MisuseIsFatal) {
  const struct {
    std::function<void()> run;
    const char* message;
  } cases[] = {
      {[] {
         std::istringstream in("abcd");
         tq::Archive ar(&in, "InArchive");
         ar.serialise(std::uint32_t{3});
       },
       "You shouldn't have come here."},
      {[] {
         std::istringstream in("abcd");
         tq::Archive ar(&in, "InArchive");
         ar.serialiseRawBinaryString("x");
       },
       "Archive::serialiseRawBinaryString doesn't work for input archives"},
      {[] {
         std::ostringstream out;
         tq::Archive ar(&out, "OutArchive");
         ar.serialiseVersion(1);
         (void)ar.cacheStruct(Rec12{});
       },
       "Check failed: \\(mNumBytesThisVersion != 0\\): OutArchive: Need to write at least one cached struct"},
      {[] {
         std::istringstream in("abcd");
         tq::Archive ar(&in, "InArchive");
         ar.serialiseCachedStruct("x");
       },
       "Check failed: \\(out\\(\\)\\): InArchive: Can't read in serialised struct!"},
      {[] {
         std::istringstream in;
         in.setstate(std::ios::failbit);
         tq::Archive ar(&in, "InArchive");
       },
       "Check failed: \\(\\(bool\\)\\*istream\\): Archive got invalid input stream!"},
      {[] {
         std::ostringstream out;
         tq::Archive ar(&out, "OutArchive");
         ar.serialiseVersion(1);
         Rec12 r;
         ar.serialiseStruct(r);
         out.setstate(std::ios::badbit);
         ar.serialiseStruct(r);
       },
       "Check failed: \\(oss.good\\(\\)\\): OutArchive: Error serialising struct!"},
      {[] {
         std::istringstream in(Bytes({1, 2}));
         tq::Archive ar(&in, "InArchive");
         ar.serialiseMarker();
       },
       "Error loading stream \\(Couldn't verify moon marker\\)"},
      {[] {
         std::istringstream in(Bytes({1, 0, 0, 0, 4, 0, 0, 0}) + std::string(16, '\0'));
         tq::Archive ar(&in, "Fog Of War");
         Rec12 r;
         ar.serialiseVersion(1);
         ar.serialiseStruct(r);
       },
       "FATAL.*Fog Of War: We've read more bytes than we were supposed to!"},
  };
  for (const auto& c : cases) EXPECT_DEATH(DiesByFatal(c.run), c.message);
}

TEST(ArchiveDeathTest, AfterTheFirstFatalReadersStopByThemselves) {
  EXPECT_EXIT(
      {
        std::istringstream first(Bytes({1, 2}));
        tq::Archive firstArchive(&first, "InArchive");
        try {
          firstArchive.serialiseMarker();
          std::exit(10);  // the first FATAL must throw
        } catch (const std::runtime_error&) {
        }
        // Nothing throws any more: a bad stream still ends reading cleanly.
        std::istringstream in(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}));
        tq::Archive ar(&in, "InArchive");
        std::vector<Rec12> v(3);
        ar.serialiseVector(v);
        std::exit(ar.fail() && v.empty() ? 0 : 11);
      },
      testing::ExitedWithCode(0), "vector of struct");
}

}  // namespace
