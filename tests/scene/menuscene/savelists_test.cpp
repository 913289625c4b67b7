// Save headers as the menu reads them, from zips written by the test: the
// label's marks, what the header tells of the game and the headers that
// cannot be read. Dates in UTC against a fixed clock.

#include <gtest/gtest.h>

#include <string>

#include "scene/menuscene/support/save_zips.h"
#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/byteorder.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/game/savefileentry.h"
#include "tq/scene/menuscene/savelist.h"

namespace tq {
namespace {

using test::SaveHeaderSpec;

// 2026-03-10 10:00:00 UTC.
constexpr std::int64_t kHeaderNow = 1773136800;
constexpr std::int64_t kHeaderDay = 86400;

class SaveHeaderTest : public ::testing::Test {
 protected:
  std::string save(const std::string& stem, const SaveHeaderSpec& spec) {
    return test::WriteSaveZip(saves.path(), stem, spec, kHeaderNow);
  }
  static SaveFileEntry readEntry(const std::string& path) {
    SaveFileEntry entry;
    entry.path = path;
    ReadSaveFileHeader(entry);
    return entry;
  }

  test::FixedSaveDateClock clock{kHeaderNow};
  test::TempFolder saves;
};

TEST_F(SaveHeaderTest, AHeaderGivesTheLabelPrefixAndWhetherItCanBeLoaded) {
  const bool little = !IsBigEndian();
  struct Case {
    const char* name;
    SaveHeaderSpec spec;
    const char* label;
    bool compatible;
  };
  SaveHeaderSpec noVersion;
  noVersion.version.reset();
  SaveHeaderSpec noByteOrder;
  noByteOrder.writeByteOrder = false;
  SaveHeaderSpec newer;
  newer.version = 2;
  SaveHeaderSpec otherOrder;
  otherOrder.littleEndian = !little;
  SaveHeaderSpec newerOtherOrder = newer;
  newerOtherOrder.littleEndian = !little;
  SaveHeaderSpec old;
  old.lastSaved = kHeaderNow - 22 * kHeaderDay;
  for (const Case& c : {Case{"good", {}, "good (Today)", true},
                        Case{"noversion", noVersion, "<corrupt> noversion (Today)", false},
                        Case{"noorder", noByteOrder, "<corrupt> noorder (Today)", false},
                        Case{"newer", newer, "<wrong version> newer (Today)", false},
                        Case{"other", otherOrder, "<incompatible> other (Today)", false},
                        Case{"both", newerOtherOrder, "<wrong version> both (Today)", false},
                        Case{"old", old, "old (Feb 16)", true}}) {
    const SaveFileEntry entry = readEntry(save(c.name, c.spec));
    EXPECT_EQ(entry.state, SaveFileState::Loaded) << c.name;
    EXPECT_EQ(entry.label, c.label) << c.name;
    EXPECT_EQ(entry.compatible, c.compatible) << c.name;
  }
}


TEST_F(SaveHeaderTest, AHeaderGivesTheGameItWasSavedFrom) {
  SaveHeaderSpec spec;
  spec.character = 3;
  spec.mode = GameMode::Freeplay;
  spec.gameOver = true;
  spec.seedNumber = 777;
  spec.regionName = "the sunken keep";
  const SaveFileEntry entry = readEntry(save("777", spec));
  EXPECT_EQ(entry.character, 3);
  EXPECT_EQ(entry.mode, 50);
  EXPECT_TRUE(entry.gameOver);
  EXPECT_EQ(entry.seed.number, 777u);
  EXPECT_EQ(entry.seed.mode, GameMode::Freeplay);
  EXPECT_EQ(entry.regionName, "the sunken keep");
  EXPECT_EQ(entry.dateText, "Today");

  spec.regionName.reset();
  EXPECT_EQ(readEntry(save("noregion", spec)).regionName, "Unknown");
}


TEST_F(SaveHeaderTest, UnreadableHeadersAndUnreadablePropertiesAreReported) {
  test::LogCapture log;
  const std::string missing = test::WriteSaveZipWithoutHeader(saves.path(), "missing", kHeaderNow);
  EXPECT_EQ(readEntry(missing).state, SaveFileState::Unreadable);
  EXPECT_TRUE(log.contains("Couldn't read save file: " + missing + ". Reason: No header."));

  const std::string bad = test::WriteSaveZip(saves.path(), "bad", test::kBadJsonHeader, kHeaderNow);
  EXPECT_EQ(readEntry(bad).state, SaveFileState::Unreadable);
  EXPECT_TRUE(log.contains("Couldn't read save file: " + bad + ". Reason: Bad header."));

  const std::string notZip = saves.file("plain.sav");
  test::WriteFileBytes(notZip, "not a zip at all");
  EXPECT_EQ(readEntry(notZip).state, SaveFileState::Unreadable);

  // Properties of an unknown version: the defaults stand in for them.
  SaveHeaderSpec spec;
  spec.character = 2;
  Dictionary header;
  ASSERT_TRUE(JsonTools::LoadString(&header, test::MakeSaveHeader(spec)));
  header.set("gp.version", 7);
  const SaveFileEntry entry = readEntry(test::WriteSaveZip(saves.path(), "future", JsonTools::SaveToString(&header), kHeaderNow));
  EXPECT_TRUE(log.contains("Couldn't load properties!"));
  EXPECT_EQ(entry.state, SaveFileState::Loaded);
  EXPECT_EQ(entry.character, 0);
  EXPECT_TRUE(entry.compatible);
}


}  // namespace
}  // namespace tq
