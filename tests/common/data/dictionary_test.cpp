#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"

namespace {

// An owning Dictionary filled from JSON text.
void Fill(tq::Dictionary& dict, const std::string& text) {
  ASSERT_TRUE(tq::JsonTools::LoadString(&dict, text)) << text;
}

const char* kTyped = R"({
  "flag": true, "one": 1, "big": 5000000000, "neg": -4, "real": 2.9, "negreal": -2.9,
  "huge": 1e300, "text": "3", "obj": {"k": 1}, "arr": [1, 2], "nul": null
})";

TEST(Dictionary, TypedGettersReturnValuesAndDefaults) {
  tq::Dictionary d;
  Fill(d, kTyped);
  tq::test::LogCapture log;

  EXPECT_TRUE(d.get<bool>("flag", false));
  EXPECT_EQ(d.get<int>("one", 7), 1);
  EXPECT_EQ(d.get<int>("real", 7), 2);  // truncated toward zero
  EXPECT_EQ(d.get<int>("negreal", 7), -2);
  EXPECT_EQ(d.get<int>("neg", 7), -4);
  EXPECT_DOUBLE_EQ(d.get<double>("one", 0.5), 1.0);
  EXPECT_DOUBLE_EQ(d.get<double>(std::string("real"), 0.5), 2.9);
  EXPECT_EQ(d.get<std::string>("text", "x"), "3");
  EXPECT_STREQ(d.get<const char*>("text", "x"), "3");
  EXPECT_EQ(d.get<std::string>(std::string("text")), "3");
  EXPECT_EQ(d.get<unsigned>("one", 9u), 1u);
  EXPECT_EQ(d.get<std::uint64_t>("big", 9u), 5000000000u);
  EXPECT_EQ(d.get<std::uint64_t>("real", 9u), 2u);

  // Missing keys give the default without a word.
  EXPECT_FALSE(d.get<bool>("missing", false));
  EXPECT_EQ(d.get<int>("missing", 7), 7);
  EXPECT_DOUBLE_EQ(d.get<double>("missing", 0.5), 0.5);
  EXPECT_EQ(d.get<std::string>("missing", "x"), "x");
  EXPECT_EQ(d.get<const char*>(std::string("missing")), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST(Dictionary, WrongTypesWarnWithTheCodeSought) {
  tq::Dictionary d;
  Fill(d, kTyped);
  struct Case {
    std::string expectedLine;
    bool defaulted;
  };
  tq::test::LogCapture log;
  const std::vector<Case> cases = {
      {"Dictionary Error: Key is incorrect type! (one, 5)", d.get<bool>("one", false) == false},
      {"Dictionary Error: Key is incorrect type! (text, 3)", d.get<int>("text", 7) == 7},
      {"Dictionary Error: Key is incorrect type! (flag, 3)", d.get<double>("flag", 0.5) == 0.5},
      {"Dictionary Error: Key is incorrect type! (nul, 3)", d.get<unsigned>("nul", 3u) == 3u},
      {"Dictionary Error: Key is incorrect type! (one, 4)", d.get<std::string>("one", "x") == "x"},
      {"Dictionary Error: Key is incorrect type! (arr, 4)",
       std::string(d.get<const char*>("arr", "d")) == "d"},
  };
  ASSERT_EQ(log.lines().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_TRUE(cases[i].defaulted) << cases[i].expectedLine;
    EXPECT_NE(log.lines()[i].find(cases[i].expectedLine), std::string::npos) << log.lines()[i];
    EXPECT_EQ(log.lines()[i].rfind("!WARN", 0), 0u) << log.lines()[i];
  }
}

// Each integer getter takes exactly the numbers its type holds: the edges of
// every range, as integers and as reals (the JSON library reads numbers past
// 2^64 as reals). Everything else gives the default with one warning.
TEST(Dictionary, IntegerGettersTakeExactlyTheirRange) {
  using U64 = std::uint64_t;
  const struct {
    const char* number;
    std::optional<int> asInt;
    std::optional<unsigned> asUnsigned;
    std::optional<U64> asU64;
  } cases[] = {
      {"2147483647", 2147483647, 2147483647u, 2147483647u},
      {"2147483648", {}, 2147483648u, 2147483648u},
      {"2147483648.0", {}, 2147483648u, 2147483648u},
      {"-2147483648", -2147483647 - 1, {}, {}},
      {"-2147483649.0", {}, {}, {}},
      {"-1", -1, {}, {}},
      {"-0.5", 0, {}, {}},
      {"4294967295", {}, 4294967295u, 4294967295u},
      {"4294967296", {}, {}, U64{1} << 32},
      {"4294967296.0", {}, {}, U64{1} << 32},
      {"9223372036854775808", {}, {}, U64{1} << 63},
      {"9223372036854775808.0", {}, {}, U64{1} << 63},
      {"18446744073709551615", {}, {}, ~U64{0}},
      {"18446744073709549568.0", {}, {}, 18446744073709549568u},  // the last real below 2^64
      {"18446744073709551616", {}, {}, {}},
      {"18446744073709551616.0", {}, {}, {}},
      {"1e300", {}, {}, {}},
      {"-1e300", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    tq::Dictionary d;
    Fill(d, std::string(R"({"n": )") + c.number + "}");
    tq::test::LogCapture log;
    EXPECT_EQ(d.get<int>("n", 7), c.asInt.value_or(7));
    EXPECT_EQ(d.get<unsigned>("n", 7u), c.asUnsigned.value_or(7u));
    EXPECT_EQ(d.get<U64>("n", 7u), c.asU64.value_or(7u));
    const int defaults = !c.asInt + !c.asUnsigned + !c.asU64;
    EXPECT_EQ(log.count("Dictionary Error: Key is out of range! (n, 3)"), defaults);
    EXPECT_EQ(log.lines().size(), static_cast<std::size_t>(defaults));
  }
}

TEST(Dictionary, ObjectsAndArrays) {
  tq::Dictionary d;
  Fill(d, kTyped);
  tq::test::LogCapture log;

  const tq::Dictionary obj = d.getDictionary("obj");
  EXPECT_FALSE(obj.owning());
  EXPECT_EQ(obj.get<int>("k", 0), 1);
  EXPECT_EQ(d.getArray("arr").size(), 2u);
  EXPECT_EQ(d.getArray(std::string("arr"))[1].asInt(), 2);

  // Missing members: silent, null results.
  EXPECT_FALSE(d.getDictionary("missing").has("k"));
  EXPECT_EQ(&d.getArray("missing"), &tq::gNullJsonValue);
  EXPECT_TRUE(log.lines().empty());

  // Members of another type warn and give the same null results.
  const tq::Dictionary notObject = d.getDictionary("one");
  EXPECT_EQ(notObject.get<int>("k", 9), 9);
  EXPECT_FALSE(notObject.has("k"));
  EXPECT_TRUE(notObject.keys().empty());
  EXPECT_EQ(&d.getArray("obj"), &tq::gNullJsonValue);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].find("Dictionary Error: Key \"one\" is not of type object!"),
            std::string::npos);
  EXPECT_NE(log.lines()[1].find("Dictionary Error: Key \"obj\" is not of type array!"),
            std::string::npos);
}

TEST(Dictionary, KeysHasAndTheNullDictionary) {
  tq::Dictionary d;
  EXPECT_TRUE(d.keys().empty());  // a fresh one is a null value
  Fill(d, R"({"b": 1, "a": 2, "c": {}})");
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(d.has("a"));
  EXPECT_FALSE(d.has("z"));
  EXPECT_TRUE(d.getDictionary("c").keys().empty());

  EXPECT_FALSE(tq::gNullDictionary.owning());
  EXPECT_FALSE(tq::gNullDictionary.has("a"));
  EXPECT_TRUE(tq::gNullDictionary.keys().empty());
  EXPECT_EQ(tq::gNullDictionary.get<int>("a", 3), 3);
}

TEST(Dictionary, ViewsWalkArraysOfAnyElement) {
  tq::Dictionary d;
  Fill(d, R"({"rows": [{"id": 4}, 5, [1]]})");
  tq::test::LogCapture log;
  std::vector<int> ids;
  for (const Json::Value& row : d.getArray("rows")) {
    const tq::Dictionary view(&row);
    ids.push_back(view.get<int>("id", -1));
  }
  EXPECT_EQ(ids, (std::vector<int>{4, -1, -1}));
  EXPECT_TRUE(log.lines().empty());
}

TEST(Dictionary, SetWritesEveryKindAndCopiesDictionaries) {
  tq::Dictionary inner;
  inner.set("x", 1);
  tq::Dictionary d;
  d.set("b", true);
  d.set("d", 1.0);
  d.set("i", -3);
  d.set("u", 4000000000u);
  d.set("u64", std::uint64_t{1} << 40);
  d.set("s", std::string("text"));
  d.set("c", "literal");  // a C string is text, not a bool
  d.set("j", Json::Value(Json::arrayValue));
  d.set("inner", inner);
  d.set("view", inner.getDictionary("missing"));
  inner.set("x", 2);  // the stored copy is independent

  EXPECT_TRUE(d.get<bool>("b", false));
  EXPECT_TRUE(d.value()->operator[]("d").isDouble());
  EXPECT_EQ(d.get<int>("i", 0), -3);
  EXPECT_EQ(d.get<unsigned>("u", 0u), 4000000000u);
  EXPECT_EQ(d.get<std::uint64_t>("u64", 0u), std::uint64_t{1} << 40);
  EXPECT_EQ(d.get<std::string>("s", ""), "text");
  EXPECT_EQ(d.get<std::string>("c", ""), "literal");
  EXPECT_TRUE(d.getArray("j").isArray());
  EXPECT_EQ(d.getDictionary("inner").get<int>("x", 0), 1);
  EXPECT_TRUE(d.value()->operator[]("view").isNull());

  d.set("i", std::string("replaced"));
  EXPECT_EQ(d.get<std::string>("i", ""), "replaced");
}

TEST(Dictionary, CopiesAreViewsAndOwnedValuesGoBackToThePool) {
  tq::JsonValuePool& pool = tq::GetJsonValuePool();
  const std::size_t before = pool.liveCount();
  {
    tq::Dictionary owner;
    owner.set("a", 1);
    EXPECT_EQ(pool.liveCount(), before + 1);
    const tq::Dictionary copy(owner);
    EXPECT_FALSE(copy.owning());
    EXPECT_EQ(copy.value(), nullptr);
    EXPECT_EQ(copy.view(), owner.view());

    tq::Dictionary other;
    other = owner;  // an owner takes a copy of the value
    EXPECT_TRUE(other.owning());
    EXPECT_NE(other.view(), owner.view());
    EXPECT_EQ(other.get<int>("a", 0), 1);
    EXPECT_EQ(pool.liveCount(), before + 2);
  }
  EXPECT_EQ(pool.liveCount(), before);
}

TEST(Dictionary, PoolServesTwoThreadsAtOnce) {
  tq::JsonValuePool& pool = tq::GetJsonValuePool();
  const std::size_t before = pool.liveCount();
  auto work = [] {
    for (int i = 0; i < 2000; ++i) {
      tq::Dictionary d;
      tq::JsonTools::LoadString(&d, R"({"a": [1, 2, 3], "b": {"c": "text"}})");
      if (d.get<int>("missing", i) != i) std::abort();
    }
  };
  std::thread other(work);
  work();
  other.join();
  EXPECT_EQ(pool.liveCount(), before);
}

TEST(Dictionary, MergeCopiesScalarsAndMergesOnlyExistingObjects) {
  tq::Dictionary self;
  Fill(self, R"({"a": {"x": 0, "keep": 5}, "s": 1})");
  tq::Dictionary other;
  Fill(other, R"({"a": {"x": 1}, "b": {"y": 2}, "s": [7], "t": "new"})");
  self.merge(other);
  EXPECT_EQ(self.getDictionary("a").get<int>("x", -1), 1);
  EXPECT_EQ(self.getDictionary("a").get<int>("keep", -1), 5);
  EXPECT_FALSE(self.has("b"));  // object members are never added
  EXPECT_EQ(self.getArray("s").size(), 1u);
  EXPECT_EQ(self.get<std::string>("t", ""), "new");

  tq::Dictionary number;
  Fill(number, R"({"b": 3})");
  number.merge(other);
  EXPECT_EQ(number.get<int>("b", -1), 3);  // a non-object b is left alone

  tq::Dictionary nested;
  Fill(nested, R"({"p": {"q": {"r": 0, "s": 0}}})");
  tq::Dictionary deeper;
  Fill(deeper, R"({"p": {"q": {"r": 9}}})");
  nested.merge(deeper);
  EXPECT_EQ(nested.getDictionary("p").getDictionary("q").get<int>("r", -1), 9);
  EXPECT_EQ(nested.getDictionary("p").getDictionary("q").get<int>("s", -1), 0);

  tq::Dictionary fresh;  // a null value accepts scalars
  fresh.merge(other);
  EXPECT_EQ(fresh.keys(), (std::vector<std::string>{"s", "t"}));
}

TEST(DictionaryDeathTest, ViewsAreNeverWritten) {
  EXPECT_DEATH(
      {
        tq::Dictionary copy(tq::gNullDictionary);
        try {
          copy.populate(Json::Value(Json::objectValue));
        } catch (const std::runtime_error&) {
        }
        // After the first FATAL nothing throws: the write is still refused.
        copy.set("a", 1);
        copy.merge(copy);
        if (!tq::gNullDictionary.value()->isNull()) std::exit(3);
        std::abort();
      },
      "Can't populate non-owning dictionary(.|\n)*Can't set a key in non-owning dictionary");
}

}  // namespace
