// The profiling window's collection: when it collects, how events become
// bins, history and smoothed values, how deep nesting is shown, and which
// children it lists.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/profiler.h"
#include "tq/renderer/functionprofilevisualiser.h"

namespace tq {
namespace {

using Bin = FunctionProfileVisualiser::SampleBin;

std::vector<std::string> ChildNames(const Bin& bin) {
  std::vector<std::string> names;
  for (const auto& child : bin.children) names.push_back(child.name);
  return names;
}

class ProfilerViewTest : public ::testing::Test {
 protected:
  ProfilerViewTest() {
    profiler.enableEvents();
    profiler.events->clear();
    profiler.overflow = false;
    profiler.frame = 0;
  }
  ~ProfilerViewTest() override {
    profiler.events->clear();
    profiler.frame = 0;
  }

  void event(const char* parent, const char* name, std::int64_t micros) {
    profiler.events->push_back({parent, name, micros, profiler.frame});
  }
  // Advances to the next collection frame and collects.
  void collectNext() {
    profiler.frame += 9;
    view.collect(profiler.frame * 1000);
  }
  const Bin& bin(const std::string& name) const { return view.bins().at(name); }
  // The value of the collection `back` collections ago (1 = the latest).
  std::uint64_t latest(const std::string& name, int back = 1) const {
    return bin(name).history[(view.slot() + FunctionProfileVisualiser::kHistory - back) %
                             FunctionProfileVisualiser::kHistory];
  }

  Profiler& profiler = Profiler::instance();
  FunctionProfileVisualiser view;
};

TEST_F(ProfilerViewTest, CollectsOnTheNinthFrameAfterTheLastAndEmptiesTheBuffer) {
  event(nullptr, "Frame", 100);
  profiler.overflow = true;
  for (std::uint64_t frame = 1; frame <= 8; ++frame) {
    profiler.frame = frame;
    view.collect(frame);
    EXPECT_TRUE(view.bins().empty()) << "frame " << frame;
  }
  EXPECT_EQ(profiler.events->size(), 1u);
  EXPECT_TRUE(profiler.overflow);

  profiler.frame = 9;
  view.collect(4242);
  EXPECT_EQ(latest("Frame"), 100u);
  EXPECT_EQ(view.stamp(), 4242u);
  EXPECT_EQ(profiler.events->size(), 0u);
  EXPECT_FALSE(profiler.overflow);

  // Eight frames after a collection nothing happens; the ninth collects.
  event(nullptr, "Frame", 300);
  profiler.frame = 17;
  view.collect(1);
  EXPECT_EQ(view.slot(), 1);
  EXPECT_EQ(profiler.events->size(), 1u);
  profiler.frame = 18;
  view.collect(2);
  EXPECT_EQ(view.slot(), 2);
  EXPECT_EQ(latest("Frame"), 300u);
}

TEST_F(ProfilerViewTest, AnUnseenParentIsRegisteredAtTopLevelBeforeItsChild) {
  // A child's event comes first: scopes close innermost first.
  event("Frame", "Draw", 40);
  event(nullptr, "Frame", 100);
  event(nullptr, "Input", 5);
  collectNext();
  EXPECT_EQ(view.topLevel(), (std::vector<std::string>{"Frame", "Input"}));
  EXPECT_EQ(ChildNames(bin("Frame")), std::vector<std::string>{"Draw"});
  EXPECT_EQ(latest("Draw"), 40u);
  EXPECT_EQ(latest("Frame"), 100u);
}

TEST_F(ProfilerViewTest, HistoryHoldsTheMeanPerCallAndRepeatsWhatDidNotRun) {
  event(nullptr, "Tick", 100);
  event(nullptr, "Tick", 301);
  event(nullptr, "Rare", 70);
  collectNext();
  EXPECT_EQ(latest("Tick"), 200u);  // (100 + 301) / 2, in whole microseconds
  EXPECT_EQ(bin("Tick").calls, 2);

  event(nullptr, "Tick", 50);
  collectNext();
  EXPECT_EQ(latest("Tick"), 50u);
  EXPECT_EQ(latest("Rare"), 70u);
  EXPECT_EQ(bin("Rare").calls, 0);

  // The history wraps after 64 collections.
  for (int i = 0; i < FunctionProfileVisualiser::kHistory - 2; ++i) collectNext();
  EXPECT_EQ(view.slot(), 0);
  EXPECT_EQ(latest("Rare"), 70u);
}

TEST_F(ProfilerViewTest, EveryNinthCollectionSmoothsOverTheThreeNewestMeans) {
  const std::uint64_t periods[] = {90, 180, 270, 360};
  const std::uint64_t expected[] = {30, 90, 180, 270};  // the 4th drops the 1st
  for (int period = 0; period < 4; ++period) {
    for (int i = 0; i < FunctionProfileVisualiser::kSmoothEvery; ++i) {
      // Within a period the values vary; their mean is the period's value.
      const std::int64_t offset = i == 0 ? 0 : (i % 2 == 1 ? 10 : -10);
      event(nullptr, "Tick", static_cast<std::int64_t>(periods[period]) + offset);
      collectNext();
      if (i < FunctionProfileVisualiser::kSmoothEvery - 1) {
        EXPECT_EQ(bin("Tick").smoothed, period == 0 ? 0u : expected[period - 1]) << period << "/" << i;
      }
    }
    EXPECT_EQ(bin("Tick").smoothed, expected[period]) << "period " << period;
  }
}

TEST_F(ProfilerViewTest, AScopeNestedThreeDeepIsShownAtTopLevelWithOneWarning) {
  auto frame = [] {
    ProfileScope outer("Outer");
    ProfileScope middle("Middle");
  };
  auto deepFrame = [] {
    ProfileScope outer("Outer");
    ProfileScope middle("Middle");
    ProfileScope inner("Inner");
  };
  frame();
  collectNext();
  ASSERT_EQ(ChildNames(bin("Outer")), std::vector<std::string>{"Middle"});

  test::LogCapture log;
  deepFrame();
  collectNext();
  deepFrame();
  collectNext();
  EXPECT_EQ(log.count("Inner is nested in Middle"), 1);
  EXPECT_EQ(view.topLevel(), (std::vector<std::string>{"Outer", "Inner"}));
  EXPECT_TRUE(bin("Middle").children.empty());
  EXPECT_EQ(bin("Inner").calls, 1);
}

void DiesByThrow(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::runtime_error&) {
    std::abort();
  }
}

TEST(ProfilerViewDeathTest, RegisteringUnderAMissingOrNestedParentIsFatal) {
  EXPECT_DEATH(DiesByThrow([] {
                 FunctionProfileVisualiser view;
                 view.registerSampleBin("Draw", "Frame");
               }),
               "Check failed: \\(found\\): registerSampleBin\\(name=Draw,parent=Frame\\) called before parent was "
               "registered OR parent not at top level");
  EXPECT_DEATH(DiesByThrow([] {
                 FunctionProfileVisualiser view;
                 view.registerSampleBin("Frame");
                 view.registerSampleBin("Draw", "Frame");
                 view.registerSampleBin("Sprites", "Draw");
               }),
               "registerSampleBin\\(name=Sprites,parent=Draw\\)");
}

TEST_F(ProfilerViewTest, ClearForgetsEveryBinAndStartsOver) {
  event("Frame", "Draw", 40);
  collectNext();
  view.clear();
  EXPECT_TRUE(view.bins().empty());
  EXPECT_TRUE(view.topLevel().empty());
  EXPECT_EQ(view.slot(), 0);
  EXPECT_EQ(view.stamp(), 1000u);
  // The last collection frame is forgotten too: any frame after the eighth collects.
  profiler.frame = 9;
  event(nullptr, "Frame", 10);
  view.collect(5);
  EXPECT_EQ(latest("Frame"), 10u);
}

TEST_F(ProfilerViewTest, DrawsOpenScopesInsideADebugGuiFrame) {
  event("Frame", "Big", 60);
  event("Frame", "Small", 4);
  event("Frame", "Tiny", 2);
  event(nullptr, "Frame", 100);
  event("Idle", "Nothing", 0);  // a parent peak of 0 lists nothing
  collectNext();

  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(800, 600);
  io.DeltaTime = 1.0f / 60.0f;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  for (int frame = 0; frame < 2; ++frame) {
    ImGui::NewFrame();
    ImGui::Begin("Profiling");  // opens the tree nodes the view draws next
    ImGui::GetStateStorage()->SetInt(ImGui::GetID("Frame"), 1);
    ImGui::GetStateStorage()->SetInt(ImGui::GetID("Idle"), 1);
    ImGui::End();
    view.draw();
    ImGui::Render();
  }
  const ImDrawData* data = ImGui::GetDrawData();
  ASSERT_NE(data, nullptr);
  EXPECT_GT(data->TotalVtxCount, 0);
  ImGui::DestroyContext();
}

TEST(ProfilerChildListing, ByShareOfTheParentPeak) {
  struct Case {
    double parent, child;
    ChildListing shown, hidingNegligible;
  };
  const Case cases[] = {
      {100, 6, ChildListing::LineAndGraph, ChildListing::LineAndGraph},
      {100, 5, ChildListing::Line, ChildListing::Hidden},
      {100, 4, ChildListing::Line, ChildListing::Hidden},
      {100, 3, ChildListing::Hidden, ChildListing::Hidden},
      {100, 2, ChildListing::Hidden, ChildListing::Hidden},
      {100, 0, ChildListing::Hidden, ChildListing::Hidden},
      {0, 0.5, ChildListing::Hidden, ChildListing::Hidden},  // no share without a parent peak
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListChild(c.parent, c.child, false), c.shown) << c.child << " of " << c.parent;
    EXPECT_EQ(ListChild(c.parent, c.child, true), c.hidingNegligible) << c.child << " of " << c.parent;
  }
}

}  // namespace
}  // namespace tq
