#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tq/common/fourcc.h"
#include "tq/common/data/resourceid.h"

namespace {

template <typename T>
std::string Printed(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

TEST(ResourceId, MurmurHashWithTheResourceSeed) {
  // reference values of MurmurHash2 (32-bit) with seed 1234567, covering every tail length
  const struct {
    const char* name;
    std::uint32_t hash;
  } cases[] = {
      {"", 4272745919u},  // 1234567 put through the final mixing alone
      {"a", 2143221673u},
      {"ab", 196709881u},
      {"abc", 1532524853u},
      {"abcd", 3344435474u},
      {"wo/door_internal", 2698201265u},
      {"item/key_iron", 792313285u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tq::MurmurHash2(c.name, static_cast<int>(std::string(c.name).size())), c.hash) << c.name;
    EXPECT_EQ(tq::GetResourceID(c.name).value, c.hash) << c.name;
  }
}

TEST(ResourceId, RegistryRemembersNames) {
  const tq::ResourceID a = tq::GetResourceID("sprite/test_registry");
  const tq::ResourceID b = tq::GetResourceID(std::string("sprite/test_registry"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(tq::GetResourceName(a), "sprite/test_registry");
  EXPECT_EQ(tq::GetResourceName(tq::ResourceID(12345u)), "<Invalid ResourceID>");
  EXPECT_EQ(tq::GetResourceTypeID("png"), tq::MurmurHash2("png", 3));
  EXPECT_EQ(tq::GetResourceTypeID("png"), tq::GetResourceTypeID("png"));
}

TEST(ResourceId, IntHashIsJenkinsThirtyTwoBitHash) {
  EXPECT_EQ(tq::IntHash::Hash(0), 1800329511u);
  EXPECT_EQ(tq::IntHash::Hash(1), 3028713910u);
  EXPECT_EQ(tq::IntHash()(42), 3275996016u);
  EXPECT_EQ(tq::IntHash()(-1), 4268016002u);
}

TEST(ResourceId, Printers) {
  EXPECT_EQ(Printed(tq::ResourceID(5u)), "RES(5)");
  EXPECT_EQ(Printed(tq::EntityID(5u)), "ID(5)");
  EXPECT_EQ(Printed(tq::ComponentID(4294967295u)), "ID(4294967295)");
  const FourCC code(std::string("abcd"));
  EXPECT_EQ(code.value, 0x64636261u);
  EXPECT_EQ(Printed(code), "FourCC(\"abcd\")");
  EXPECT_EQ(Printed(FourCC()), "FourCC::Invalid");
}

TEST(ResourceIdDeathTest, FourCCNeedsFourCharacters) {
  EXPECT_DEATH(
      {
        try {
          FourCC bad(std::string("abc"));
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Check failed: \\(str.length\\(\\) == 4\\): ");
}

}  // namespace
