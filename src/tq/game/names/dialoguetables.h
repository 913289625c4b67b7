#pragma once
// The built-in line tables of the dialogue generator (dialogue.h). The lines
// are authored in content/dialogue and compiled into a generated source at
// build time; '*' marks emphasis.

namespace tq {

// Townsfolk babble (dialogue kind 2); lines repeat.
extern const char* const gDialoguePhrases[1850];

// Hint lines: crafting, smithing and the world.
extern const char* const gCraftingHints[10];
extern const char* const gSmithingHints[9];
extern const char* const gWorldHints[15];

// The lines of dialogue kinds 3 to 28 (kind 16 shares the lines of kind 15),
// with the rare lines of kind 7 and the quest lines of kinds 12 to 14.
extern const char* const gDialogueKind3Lines[4];
extern const char* const gDialogueKind4Lines[5];
extern const char* const gDialogueKind5Lines[5];
extern const char* const gDialogueKind6Lines[5];
extern const char* const gDialogueKind7Lines[9];
extern const char* const gDialogueKind7RareLines[2];
extern const char* const gDialogueKind8Lines[7];
extern const char* const gDialogueKind9Lines[10];
extern const char* const gDialogueKind10Lines[6];
extern const char* const gDialogueKind11Lines[8];
extern const char* const gDialogueKind12Lines[7];
extern const char* const gDialogueKind12QuestLines[3];
extern const char* const gDialogueKind13Lines[8];
extern const char* const gDialogueKind13QuestLines[3];
extern const char* const gDialogueKind14Lines[7];
extern const char* const gDialogueKind14QuestLines[3];
extern const char* const gDialogueKind15Lines[5];
extern const char* const gDialogueKind17Lines[6];
extern const char* const gDialogueKind18Lines[10];
extern const char* const gDialogueKind19Lines[6];
extern const char* const gDialogueKind20Lines[6];
extern const char* const gDialogueKind21Lines[13];
extern const char* const gDialogueKind22Lines[11];
extern const char* const gDialogueKind23Lines[4];
extern const char* const gDialogueKind24Lines[9];
extern const char* const gDialogueKind25Lines[9];
extern const char* const gDialogueKind26Lines[4];
extern const char* const gDialogueKind27Lines[4];
extern const char* const gDialogueKind28Lines[4];

}  // namespace tq
