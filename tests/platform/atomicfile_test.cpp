// The atomic writer's temporaries: what a write stopped half-way left beside
// its target is removed by the next write of that target, and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tq/platform/atomicfile.h"

namespace tq::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> AtomicFolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void AtomicTouch(const fs::path& path) { ASSERT_TRUE(WriteFileAtomically(path.string(), "x")); }

TEST(AtomicFile, TheNextWriteRemovesTheTemporariesOfItsTargetOnly) {
  test::TempFolder folder;
  const fs::path target = folder / "save.sav";
  // Left by writes that were killed, beside files that only look like them.
  for (const char* name : {"save.sav.0123-4567-89ab-cdef.tmp", "save.sav.ABCD-ef01-2345-6789.tmp"}) {
    test::WriteFileBytes(folder / name, std::string(4096, 'z'));
  }
  const std::vector<std::string> kept = {"other.sav.0123-4567-89ab-cdef.tmp", "save.sav.tmp",
                                         "save.sav.0123-4567-89ab-cdeg.tmp", "save.sav.0123-4567-89ab-cdef.tmp.old",
                                         "xsave.sav.0123-4567-89ab-cdef.tmp"};
  for (const std::string& name : kept) test::WriteFileBytes(folder / name, "keep");
  fs::create_directory(folder / "save.sav.1111-2222-3333-4444.tmp");  // not a file

  ASSERT_TRUE(WriteFileAtomically(target.string(), "new save"));
  std::vector<std::string> expected = kept;
  expected.push_back("save.sav");
  expected.push_back("save.sav.1111-2222-3333-4444.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(AtomicFolderNames(folder.path()), expected);
  EXPECT_EQ(test::ReadFileBytes(target), "new save");

  // A copy clears its target's the same way.
  const fs::path backup = folder / "save.bak";
  test::WriteFileBytes(folder / "save.bak.0000-0000-0000-0000.tmp", "stale");
  ASSERT_TRUE(CopyFileAtomically(target.string(), backup.string()));
  EXPECT_FALSE(fs::exists(folder / "save.bak.0000-0000-0000-0000.tmp"));
  EXPECT_EQ(test::ReadFileBytes(backup), "new save");
}

// A write of the same target while one is under way (here from the first
// one's own step hook) leaves the first one's temporary alone.
std::string gAtomicNestedTarget;
bool gAtomicNested = false;
void AtomicWriteAgainWhileWriting(const char* step, const std::string& path) {
  if (gAtomicNested || std::string(step) != "write" || path != gAtomicNestedTarget) return;
  gAtomicNested = true;
  AtomicTouch(path);
}

TEST(AtomicFile, ATemporaryBeingWrittenIsNeverTakenForAStaleOne) {
  test::TempFolder folder;
  gAtomicNestedTarget = (folder / "settings.json").string();
  gAtomicNested = false;
  SetFileStepHook(&AtomicWriteAgainWhileWriting);
  const bool written = WriteFileAtomically(gAtomicNestedTarget, "outer");
  SetFileStepHook(nullptr);
  EXPECT_TRUE(gAtomicNested);
  EXPECT_TRUE(written);
  EXPECT_EQ(test::ReadFileBytes(folder / "settings.json"), "outer");
  EXPECT_EQ(AtomicFolderNames(folder.path()), std::vector<std::string>{"settings.json"});
}

}  // namespace
}  // namespace tq::platform
