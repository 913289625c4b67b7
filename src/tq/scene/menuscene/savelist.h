#pragma once
// The main menu's view of the saves folder: whether there is anything to
// continue, and the times the save headers carry, shown as relative dates.

#include <cstdint>
#include <functional>
#include <string>

namespace tq {

struct SaveFileEntry;

// The saves folder is a folder holding at least one regular ".sav" file.
bool AnySaveExists();

// The name of a saved game's character: the roster's record of that id, else
// its first record; empty without a roster.
std::string SavedCharacterName(std::uint16_t character);

// A header's "lastSaved" text as whole seconds since 1970. Its length gives
// the unit: 10 digits seconds, 16 microseconds, 19 nanoseconds, any other
// length 100-nanosecond ticks; a text not starting with digits is 0.
std::int64_t ParseSaveTime(const std::string& text);

// "Today", "Yesterday", "<n> days ago", "<n> weeks ago", then "Mar 04" (this
// year) or "Mar 04, 2025", in local time against the clock below.
std::string FormatSaveDate(std::int64_t seconds);

// Reads the "save.json" header of entry.path into the entry: its label (the
// file's stem, marked when the header is corrupt, of another version or of
// the other byte order, and the date), whether it can be loaded, the region
// and the game's seed, character, mode and game-over flag; the state becomes
// Loaded, or Unreadable (with a warning) when there is no readable header.
void ReadSaveFileHeader(SaveFileEntry& entry);

// The clock FormatSaveDate reads, seconds since 1970 (empty: the system's).
void SetSaveDateClockForTests(std::function<std::int64_t()> clock);

}  // namespace tq
