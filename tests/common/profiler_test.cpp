#include <gtest/gtest.h>

#include <cstring>

#include "tq/common/profiler.h"

namespace {

// The profiler is one per process: every test starts from profiling off.
class ProfilerTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    tq::Profiler& p = tq::Profiler::instance();
    p.events.reset();
    p.overflow = false;
    p.frame = 0;
    p.openScopes.clear();
  }
  tq::Profiler& profiler = tq::Profiler::instance();
};

TEST_F(ProfilerTest, IsOneObjectMadeOnFirstUseWithProfilingOff) {
  EXPECT_EQ(&tq::Profiler::instance(), &profiler);
  EXPECT_EQ(profiler.events, nullptr);
}

TEST_F(ProfilerTest, ScopeOpenedWhileOffRecordsNothingEvenIfProfilingStarts) {
  {
    tq::ProfileScope scope("off");
    EXPECT_FALSE(scope.active);
    EXPECT_TRUE(profiler.openScopes.empty());
    profiler.enableEvents();
  }
  ASSERT_NE(profiler.events, nullptr);
  EXPECT_TRUE(profiler.events->empty());
  EXPECT_TRUE(profiler.openScopes.empty());
}

TEST_F(ProfilerTest, NestedScopesRecordInnerFirstWithItsParent) {
  profiler.enableEvents();
  profiler.frame = 41;
  static const char* const kOuter = "Outer";
  static const char* const kInner = "Inner";
  {
    tq::ProfileScope outer(kOuter);
    EXPECT_TRUE(outer.active);
    EXPECT_EQ(outer.parent, nullptr);
    {
      tq::ProfileScope inner(kInner);
      EXPECT_EQ(inner.parent, kOuter);
      ASSERT_EQ(profiler.openScopes.size(), 2u);
      EXPECT_EQ(profiler.openScopes.back(), &inner);
    }
    EXPECT_EQ(profiler.openScopes.size(), 1u);
    profiler.frame = 42;
  }
  EXPECT_TRUE(profiler.openScopes.empty());
  ASSERT_EQ(profiler.events->size(), 2u);
  const tq::Profiler::Event& inner = (*profiler.events)[0];
  const tq::Profiler::Event& outer = (*profiler.events)[1];
  EXPECT_EQ(inner.name, kInner);
  EXPECT_EQ(inner.parent, kOuter);
  EXPECT_EQ(inner.frame, 41u);
  EXPECT_EQ(outer.name, kOuter);
  EXPECT_EQ(outer.parent, nullptr);
  EXPECT_EQ(outer.frame, 42u);
  EXPECT_GE(inner.duration, 0);
  EXPECT_GE(outer.duration, inner.duration);
}

TEST_F(ProfilerTest, SiblingScopesShareTheirParent) {
  profiler.enableEvents();
  {
    tq::ProfileScope frame("Frame");
    { tq::ProfileScope a("A"); }
    { tq::ProfileScope b("B"); }
  }
  ASSERT_EQ(profiler.events->size(), 3u);
  EXPECT_STREQ((*profiler.events)[0].parent, "Frame");
  EXPECT_STREQ((*profiler.events)[1].parent, "Frame");
  EXPECT_STREQ((*profiler.events)[1].name, "B");
}

TEST_F(ProfilerTest, FullBufferSetsOverflowAndDropsTheEvent) {
  profiler.enableEvents();
  const tq::Profiler::Event filler{nullptr, "filler", 1, 0};
  for (int i = 0; i < tq::Profiler::kMaxEvents; ++i) profiler.events->push_back(filler);
  ASSERT_EQ(profiler.events->size(), 1048576u);
  {
    tq::ProfileScope a("late");
    tq::ProfileScope b("later");
  }
  EXPECT_TRUE(profiler.overflow);
  EXPECT_EQ(profiler.events->size(), 1048576u);
  EXPECT_STREQ(profiler.events->back().name, "filler");
  EXPECT_TRUE(profiler.openScopes.empty());

  // Once the owner empties the buffer, recording goes on.
  profiler.events->clear();
  profiler.overflow = false;
  { tq::ProfileScope c("again"); }
  EXPECT_EQ(profiler.events->size(), 1u);
  EXPECT_FALSE(profiler.overflow);
}

TEST_F(ProfilerTest, SwitchingOffWhileAScopeIsOpenIsSafe) {
  profiler.enableEvents();
  {
    tq::ProfileScope scope("open");
    profiler.events.reset();
  }
  EXPECT_TRUE(profiler.openScopes.empty());
  EXPECT_FALSE(profiler.overflow);
}

TEST_F(ProfilerTest, EnablingKeepsAnExistingBuffer) {
  profiler.enableEvents();
  { tq::ProfileScope scope("kept"); }
  tq::Profiler::EventBuffer* buffer = profiler.events.get();
  profiler.enableEvents();
  EXPECT_EQ(profiler.events.get(), buffer);
  EXPECT_EQ(profiler.events->size(), 1u);
}

}  // namespace
