#include "itemicons.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstddef>
#include <string_view>
#include <vector>

#include "../common/pixelcanvas.h"

namespace tq::tools {

namespace {

// One family picture, 8 x 8, a character per pixel:
//   .  clear        M  material     m  material, shaded    L  material, lit
//   W  wood         w  dark wood    K  ink                 X  bone
//   G  glass        R  rock         r  dark rock           Y  gold trim
//   F  flame        f  flame core   E  leaf green          P  paper
struct FamilyPicture {
  const char* shape;
  std::array<const char*, 8> rows;
};

// Every picture has a silhouette of its own (a test checks it), so that no
// two families can be taken for each other by outline alone.
const FamilyPicture kPictures[] = {
    {"pick",
     {".MLMMMm.", "M..Ww..M", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "...ww..."}},
    {"shovel",
     {"..wWWw..", "...Ww...", "...Ww...", "...Ww...", "..MMMM..", ".MLMMMm.", ".MMMMMm.", "..mMMm.."}},
    {"axe",
     {"..Ww.MM.", "..WwMMMM", "..WwMLMM", "..WwMMMm", "..Ww.mm.", "..Ww....", "..Ww....", "..ww...."}},
    {"hammer",
     {".MMMMMm.", ".MLMMMm.", ".mmWwmm.", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "...ww..."}},
    {"mace",
     {".M.MM.M.", "..MMMM..", ".MMLMMm.", "..MMMm..", ".M.Ww.M.", "...Ww...", "...Ww...", "...ww..."}},
    {"sword",
     {"......LM", ".....LMm", "....LMm.", "...LMm..", ".YLMm...", "..YY....", ".wWYY...", "ww......"}},
    {"dagger",
     {"........", ".....LM.", "....LMm.", "...LMm..", ".YYMm...", "..YY....", ".wW.....", "........"}},
    {"spear",
     {"......MM", ".....MLM", "....WMM.", "...Ww...", "..Ww....", ".Ww.....", "Ww......", "w......."}},
    {"trident",
     {"M..M..M.", "M..M..M.", "MMMMMMM.", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "...ww..."}},
    {"scythe",
     {"MMMMMMWw", "mM....Ww", ".m....Ww", "......Ww", "......Ww", "......Ww", "......Ww", "......ww"}},
    {"rake",
     {"...Ww...", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "MMMMMMMM", "M.M..M.M", "M.M..M.M"}},
    {"broom",
     {"...Ww...", "...Ww...", "...Ww...", "...Ww...", "..YYYY..", ".MMMMMM.", "MMLMMMMm", "M.M.M.Mm"}},
    {"net",
     {".MMMM...", "M.M.MM..", "MM.M.M..", "M.M.MM..", ".MMMMW..", ".....Ww.", "......Ww", ".......w"}},
    {"gauntlet",
     {".M.M.M..", ".MMMMM.M", "MMMMMMMM", "MMLMMMMm", ".MMMMMm.", "..MMMm..", "..XXXX..", "..XXXX.."}},
    {"umbrella",
     {"..mMMm..", ".MMLMMm.", "MMMMMMMm", "...Ww...", "...Ww...", "...Ww...", ".w.Ww...", "..ww...."}},
    {"guitar",
     {"......ww", ".....Ww.", "....Ww..", ".MMWw...", "MMLMM...", "MMKMMm..", ".MMMm...", "..mm...."}},
    {"stick",
     {"........", "......Mm", ".....Mm.", "....Mm..", "...Mm...", "..Mm....", ".Mm.....", "........"}},
    {"flail",
     {"....M.M.", ".....MM.", "....MMMM", ".....MM.", "....K...", "...K....", "..Ww....", ".Ww....."}},
    {"crossbow",
     {"M......M", ".M....M.", "..MWWM..", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "...ww..."}},
    {"sling",
     {".M...M..", ".M...M..", "..M.M...", "...W....", "...W....", "...W....", "...w....", "........"}},
    {"gun",
     {"........", "MMMMMMMm", "MLMMMMMm", ".Ww.mm..", ".Ww.....", ".ww.....", "........", "........"}},
    {"staff",
     {"..LL....", ".LMMM...", ".MMMMm..", "..MMm...", "...Ww...", "...Ww...", "...Ww...", "...ww..."}},
    {"wand",
     {"......M.", ".....MLM", "......M.", "....W...", "...W....", "..W.....", ".w......", "........"}},
    {"arrow",
     {".....MMM", "......MM", ".....W.M", "....W...", "...W....", ".XW.....", "..X.....", ".X......"}},
    {"pellet",
     {"........", "........", "...MM...", "..MLMM..", "..MMMm..", "...mm...", "........", "........"}},
    {"torch",
     {"...FF...", "..FffF..", "...FF...", "...Ww...", "...Ww...", "...Ww...", "...Ww...", "...ww..."}},
    {"lantern",
     {"...KK...", "..K..K..", ".MMMMMM.", ".MFffFM.", ".MFffFM.", ".MMMMMM.", "..mmmm..", "........"}},
    {"hat",
     {"........", "..MMMM..", "..MLMM..", "..mmmm..", "MMMMMMMM", ".mmmmmm.", "........", "........"}},
    {"glasses",
     {"........", "........", ".MM..MM.", "MGGMMGGM", "MGGMMGGM", ".MM..MM.", "........", "........"}},
    {"helmet",
     {"..MMMM..", ".MMLMMm.", "MMMMMMMm", "MKKKKKKm", "MM....Mm", "MM....Mm", "........", "........"}},
    {"mask",
     {".MMMMMM.", "MMMMMMMm", "M..MM..m", "MMMMMMMm", "MMM..MMm", ".MMMMMm.", "..MMMm..", "........"}},
    {"pipe",
     {"........", "........", "MM......", "MM......", "MMWWWWWw", ".m....ww", "........", "........"}},
    {"horns",
     {"M......M", "M......M", ".M....M.", ".MM..MM.", "..MMMM..", "...mm...", "........", "........"}},
    {"armour",
     {"MM....MM", "MMMMMMMM", ".MMLLMm.", ".MMLLMm.", ".MMMMMm.", ".MMMMMm.", "..mmmm..", "........"}},
    {"robe",
     {"..M..M..", ".MMMMMM.", "MMMMMMMM", "M.MMMM.M", "..MMMM..", "..MMMM..", ".MMMMMM.", "........"}},
    {"rags",
     {".M..M...", "MMMMMMM.", ".MMMMMMM", "..MMMMM.", ".MM.MM..", "..M..M..", ".M......", "........"}},
    {"skin",
     {"...MM...", "...MM...", ".MMMMMM.", "M.MMMM.M", "..MMMM..", "..M..M..", "..M..M..", "........"}},
    {"shield",
     {"MMMMMMMm", "MLMYYMMm", "MMMYYMMm", "MMMMMMMm", ".MMMMMm.", "..MMMm..", "...mm...", "........"}},
    {"ingot",
     {"........", "........", "..LLLL..", ".MMMMMM.", "MMMMMMMM", "mmmmmmmm", "........", "........"}},
    {"ore",
     {"........", "..RRRr..", ".RMRRRr.", "RRRRMRRr", "RMRRRRRr", ".rRRMRr.", "..rrrr..", "........"}},
    {"stone",
     {"........", "........", "...MMM..", "..MLMMm.", ".MMMMMMm", ".mmmmmm.", "........", "........"}},
    // Raw stone: one big rough lump with a notched top; pebbles: three small
    // round stones. A player tells them apart at a glance.
    {"rock",
     {"...M....", "..MLM.M.", ".MLLMMMm", ".MLMMmMm", "MMMMmMMm", "MmMMMMm.", ".mmmmmm.", "........"}},
    {"pebbles",
     {"........", "...LMm..", "..LMMMm.", "...mmm..", ".LMm.LM.", "LMMMmMMm", ".mmm.mm.", "........"}},
    {"coin",
     {"........", "..MMMM..", ".MLLMMm.", ".MLMMMm.", ".MMMMMm.", "..mmmm..", "........", "........"}},
    {"gem",
     {"........", ".MMMMMM.", "MLLMMMMm", ".MLMMMm.", "..MMMm..", "...Mm...", "........", "........"}},
    {"moonstone",
     {"...MMM..", "..MLm...", ".MLm....", ".MM.....", ".MM.....", ".MMm....", "..MMm...", "...MMM.."}},
    {"fruit",
     {"....w...", "...wE...", "..MMMM..", ".MLMMMm.", ".MMMMMm.", ".MMMMMm.", "..mmmm..", "........"}},
    {"fish",
     {"........", "..MMM...", ".MMMMM.M", "MKMLMMMM", ".MMMMM.M", "..mmm...", "........", "........"}},
    {"snail",
     {"........", "....MMM.", "...MLLMm", "P..MLmMm", "P..MMMMm", "PPPPPPPP", "........", "........"}},
    {"meat",
     {"........", "....MMM.", "...MLMMm", "...MMMMm", "...MMMm.", "..X.mm..", ".XX.....", "X......."}},
    {"pie",
     {"........", "........", "..LLLL..", ".MLMLMM.", "MmMmMmMm", ".mmmmmm.", "........", "........"}},
    {"potion",
     {"...ww...", "...GG...", "...GG...", "..GMMG..", ".GMLMMG.", ".GMMMMG.", "..GGGG..", "........"}},
    {"orb",
     {"..MMMM..", ".MLMMMm.", ".MMMMMm.", ".MMMMMm.", "..mmmm..", ".YYYYYY.", "........", "........"}},
    {"egg",
     {"...MM...", "..MLMM..", ".MLMMMm.", ".MMMMMm.", ".MMMMMm.", "..mmmm..", "........", "........"}},
    {"key",
     {".MMM....", "M...M...", "M...M...", ".MMM....", "..M.....", "..MM....", "..M.....", "..MM...."}},
    {"book",
     {"........", ".MMMMMM.", ".MPMMMMm", ".MPMMMMm", ".MPMMMMm", ".MPMMMMm", ".PPPPPP.", "........"}},
    {"scroll",
     {".mMMMMm.", "..PPPP..", "..PKKP..", "..PPPP..", "..PKKP..", "..PPPP..", ".mMMMMm.", "........"}},
    {"feather",
     {"......MM", ".....MMM", "....MLM.", "...MLM..", "..MLM...", ".wMM....", "w.......", "........"}},
    {"bone",
     {"MM......", "MMM.....", "..M.....", "...M....", "....M...", ".....MMM", "......MM", "........"}},
    {"hide",
     {"M.MMMM.M", ".MMMMMM.", ".MMLMMm.", "MMMMMMMM", ".MMMMMm.", ".MM..Mm.", "M......M", "........"}},
    {"leaf",
     {"......MM", "....MMMM", "..MMLMM.", ".MMLMM..", ".MLMM...", ".MM.....", "w.......", "........"}},
    {"mushroom",
     {"........", "..MMMM..", ".MMLMMm.", "MMMMMMMm", "...PP...", "...PP...", "..PPPP..", "........"}},
    {"coil",
     {"........", ".wWWWWw.", "..MMMM..", "..MLMm..", "..MMMm..", ".wWWWWw.", "........", "........"}},
    {"planks",
     {"........", "MMMMMMMM", "mmmmmmmm", "........", "MMMMMMMM", "mmmmmmmm", "........", "........"}},
    {"powder",
     {"........", "........", "...MM...", "..MLMM..", ".MMMMMm.", "MMMMMMMm", "........", "........"}},
    {"container",
     {".K....K.", "..KKKK..", ".MMMMMM.", ".MLMMMm.", "..MMMm..", "..MMMm..", "..mmmm..", "........"}},
    {"bell",
     {"...MM...", "..MLMM..", "..MMMM..", ".MMMMMm.", "MMMMMMMm", "...mm...", "........", "........"}},
    {"gear",
     {".M.MM.M.", "MMMMMMMM", ".MM..MM.", "MM....MM", "MM....MM", ".MM..MM.", "MMMMMMMM", ".M.MM.M."}},
    {"dial",
     {"..MMMM..", ".MPPPPM.", "MPPKPPPM", "MPPKKPPM", "MPPPPPPM", ".MPPPPM.", "..MMMM..", "........"}},
    {"spyglass",
     {"........", "......MM", "....MMMM", "..MMMM..", "MMMM....", "MM......", "........", "........"}},
    {"doll",
     {"..MMMM..", "..MKKM..", "..MMMM..", ".MMMMMM.", "M.MMMM.M", "..M..M..", "..M..M..", "........"}},
    {"skull",
     {".MMMMMM.", "MMMMMMMM", "MKKMMKKM", "MKKMMKKM", "MMMKKMMM", ".MMMMMM.", "..M.M.M.", "........"}},
    {"icicle",
     {"MMMMMMMM", ".MLMMMM.", ".MLMMM..", "..MMMM..", "..MMM...", "...MM...", "...M....", "........"}},
    {"sparkle",
     {"...M....", "...M....", ".MMLMM..", "...M....", "...M..M.", ".....MLM", "......M.", "........"}},
    {"battery",
     {"...KK...", "..MMMM..", "..MLMM..", "..MYMM..", "..MYMM..", "..MMMM..", "..mmmm..", "........"}},
    {"bed",
     {"........", "M.......", "M.......", "MPPMMMMM", "MMMMMMMM", "M......M", "........", "........"}},
    {"chair",
     {"M.......", "M.......", "M.......", "MMMMMM..", "M....M..", "M....M..", "........", "........"}},
    {"table",
     {"........", "........", "MMMMMMMM", ".M....M.", ".M....M.", ".M....M.", "........", "........"}},
    {"crate",
     {"MMMMMMM.", "MmMMMmM.", "MMmMmMM.", "MMMmMMM.", "MMmMmMM.", "MmMMMmM.", "MMMMMMM.", "........"}},
    {"chest",
     {"........", ".MMMMMM.", "MLLLLLLM", "MmmYYmmM", "MMMYYMMM", "MMMMMMMM", "mmmmmmmm", "........"}},
    {"door",
     {".MMMMM..", ".MLMLM..", ".MLMLM..", ".MMMMY..", ".MLMLM..", ".MLMLM..", ".MMMMM..", "........"}},
    // The crafting stations, each as what it is, so that a player tells
    // them apart in a slot: a bench with a hammer on it, an anvil on its
    // block, a carried box with a handle, a stone forge with its chimney, a
    // clay furnace and a pot of brew over a fire.
    {"workbench",
     {".RRR....", "..w..R..", "..w..R..", "LLLLLLLL", "MMMMMMMm", "Mm....Mm", "Mm....Mm", "m......m"}},
    {"toolbench",
     {"........", "RRLLLLLR", ".RRRRRr.", "...RRr..", "..RRRRr.", "MMMMMMMm", "Mm....Mm", "m......m"}},
    {"toolbox",
     {"........", "..KKKK..", "..K..K..", "MMMMMMMM", "MLLLLLLm", "MMMYYMMm", "MMMMMMMm", "mmmmmmmm"}},
    {"forge",
     {".....Mm.", ".....Mm.", ".MMMMMMm", "MLMMMMMm", "MMKKKKMm", "MKFffFKm", "MMMMMMMm", "mmmmmmmm"}},
    {"bloomery",
     {"...KK...", "..MLMm..", "..MLMm..", ".MMLMMm.", ".MMMMMm.", "MMKFFKMm", "MMKffKMm", "mmmmmmmm"}},
    {"cauldron",
     {"..E..E..", ".EEEEEE.", "MLMMMMMm", "MMMMMMMm", ".MMMMMm.", "..mmmm..", ".m.FF.m.", "..FffF.."}},
    {"bridge",
     {"........", "M......M", "MMMMMMMM", "M.M..M.M", "........", "........", "........", "........"}},
};

const FamilyPicture* FindPicture(const std::string& shape) {
  for (const FamilyPicture& picture : kPictures) {
    if (shape == picture.shape) return &picture;
  }
  return nullptr;
}

// The words of a key ("iron_ingot": "iron", "ingot").
std::vector<std::string_view> KeyWords(std::string_view key) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= key.size()) {
    const std::size_t end = std::min(key.find('_', start), key.size());
    if (end > start) words.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// How a rule looks for its text in a key.
enum class Match { Part, Word, Prefix };

struct ShapeRule {
  Match match;
  const char* text;
  const char* shape;
};

// First match wins, so the more telling words come first: a "skull_mask" is
// a mask, a "fish_staff" a staff, a "golden_shovel" a shovel.
const ShapeRule kShapeRules[] = {
    {Match::Part, "moonstone", "moonstone"},
    {Match::Part, "rags", "rags"},
    {Match::Part, "glasses", "glasses"},
    {Match::Part, "pipe", "pipe"},
    {Match::Part, "mask", "mask"},
    {Match::Part, "werewolf_head", "mask"},
    {Match::Part, "horns", "horns"},
    {Match::Part, "helm", "helmet"},
    {Match::Part, "bascinet", "helmet"},
    {Match::Part, "barbute", "helmet"},
    {Match::Part, "kabuto", "helmet"},
    {Match::Part, "thorns", "helmet"},
    {Match::Part, "shield", "shield"},
    {Match::Part, "werewolf_claw", "shield"},
    {Match::Prefix, "skin_", "skin"},
    {Match::Prefix, "armour_light_", "robe"},
    {Match::Prefix, "armour_outlaw", "robe"},
    {Match::Prefix, "armour_sinister_cloak", "robe"},
    {Match::Prefix, "armour_batsuit", "robe"},
    {Match::Prefix, "armour_", "armour"},
    {Match::Part, "staff", "staff"},
    {Match::Part, "wand", "wand"},
    {Match::Part, "crossbow", "crossbow"},
    {Match::Part, "slingshot", "sling"},
    {Match::Part, "pistol", "gun"},
    {Match::Word, "gun", "gun"},
    {Match::Part, "quantiser", "gun"},
    {Match::Part, "world_eater", "gun"},
    {Match::Part, "pick", "pick"},
    {Match::Part, "shovel", "shovel"},
    {Match::Part, "digstick", "shovel"},
    {Match::Part, "hammer", "hammer"},
    {Match::Part, "mallet", "hammer"},
    {Match::Part, "gigaton", "hammer"},
    {Match::Part, "mace", "mace"},
    {Match::Part, "club", "mace"},
    {Match::Part, "cracker", "mace"},
    {Match::Part, "flail", "flail"},
    {Match::Part, "axe", "axe"},
    {Match::Part, "hatchet", "axe"},
    {Match::Part, "scythe", "scythe"},
    {Match::Part, "rake", "rake"},
    {Match::Part, "trident", "trident"},
    {Match::Part, "fork", "trident"},
    {Match::Part, "spear", "spear"},
    {Match::Part, "pike", "spear"},
    {Match::Part, "halberd", "spear"},
    {Match::Part, "knife", "dagger"},
    {Match::Part, "dagger", "dagger"},
    {Match::Part, "sword", "sword"},
    {Match::Part, "blade", "sword"},
    {Match::Part, "rapier", "sword"},
    {Match::Part, "flayer", "sword"},
    {Match::Part, "broom", "broom"},
    {Match::Word, "net", "net"},
    {Match::Part, "gauntlet", "gauntlet"},
    {Match::Part, "umbrella", "umbrella"},
    {Match::Part, "guitar", "guitar"},
    {Match::Part, "stick", "stick"},
    {Match::Part, "branch", "stick"},
    {Match::Word, "cane", "stick"},
    {Match::Part, "arrow", "arrow"},
    {Match::Part, "bullet", "pellet"},
    {Match::Part, "projectile", "pellet"},
    {Match::Part, "torch", "torch"},
    {Match::Part, "lantern", "lantern"},
    {Match::Part, "small_wicker_basket", "container"},
    {Match::Part, "bucket", "container"},
    {Match::Word, "hat", "hat"},
    {Match::Word, "cap", "hat"},
    {Match::Part, "stetson", "hat"},
    {Match::Word, "fez", "hat"},
    {Match::Part, "turban", "hat"},
    {Match::Part, "hachimaki", "hat"},
    {Match::Part, "tiara", "hat"},
    {Match::Part, "wicker_basket", "hat"},
    {Match::Part, "ingot", "ingot"},
    {Match::Part, "meat", "meat"},
    {Match::Part, "grot_leg", "meat"},
    {Match::Part, "stone_raw", "rock"},
    {Match::Part, "stone", "stone"},
    {Match::Word, "pebbles", "pebbles"},
    {Match::Part, "pebble", "stone"},
    {Match::Part, "grayplate", "stone"},
    {Match::Word, "raw", "ore"},
    {Match::Word, "coal", "ore"},
    {Match::Word, "coin", "coin"},
    {Match::Part, "crystal", "gem"},
    {Match::Part, "fruit", "fruit"},
    {Match::Part, "alvocado", "fruit"},
    {Match::Part, "toffee_apple", "fruit"},
    {Match::Part, "fish", "fish"},
    {Match::Part, "snail", "snail"},
    {Match::Word, "pie", "pie"},
    {Match::Part, "biscuit", "pie"},
    {Match::Part, "potion", "potion"},
    {Match::Part, "juice", "potion"},
    {Match::Word, "oil", "potion"},
    {Match::Word, "orb", "orb"},
    {Match::Word, "egg", "egg"},
    {Match::Prefix, "key_", "key"},
    {Match::Word, "book", "book"},
    {Match::Word, "paper", "scroll"},
    {Match::Part, "contract", "scroll"},
    {Match::Word, "map", "scroll"},
    {Match::Part, "feather", "feather"},
    {Match::Part, "mothwing", "feather"},
    {Match::Word, "bone", "bone"},
    {Match::Word, "fur", "hide"},
    {Match::Word, "hide", "hide"},
    {Match::Word, "hair", "hide"},
    {Match::Word, "leaf", "leaf"},
    {Match::Word, "weed", "leaf"},
    {Match::Part, "mushroom", "mushroom"},
    {Match::Word, "thread", "coil"},
    {Match::Word, "rope", "coil"},
    {Match::Word, "wire", "coil"},
    {Match::Word, "web", "coil"},
    {Match::Part, "lumber", "planks"},
    {Match::Part, "bridge", "bridge"},
    {Match::Word, "sugar", "powder"},
    {Match::Word, "salt", "powder"},
    {Match::Word, "bell", "bell"},
    {Match::Part, "mechanism", "gear"},
    {Match::Part, "clock", "dial"},
    {Match::Part, "compass", "dial"},
    {Match::Part, "spyglass", "spyglass"},
    {Match::Part, "doll", "doll"},
    {Match::Part, "skull", "skull"},
    {Match::Part, "icicle", "icicle"},
    {Match::Part, "blessing", "sparkle"},
    {Match::Word, "arc", "sparkle"},
    {Match::Part, "recharge", "battery"},
    {Match::Word, "bed", "bed"},
    {Match::Part, "chair", "chair"},
    {Match::Part, "table", "table"},
    {Match::Part, "crate", "crate"},
    {Match::Part, "chest", "chest"},
    {Match::Part, "door", "door"},
    {Match::Part, "workbench", "workbench"},
    {Match::Part, "toolbench", "toolbench"},
    {Match::Part, "toolbox", "toolbox"},
    {Match::Part, "forge", "forge"},
    {Match::Part, "bloomery", "bloomery"},
    {Match::Part, "cauldron", "cauldron"},
};

struct ColourRule {
  Match match;
  const char* text;
  sf::Color colour;
};

const sf::Color kIron(142, 146, 156);
const sf::Color kGoldMetal(232, 192, 64);
const sf::Color kWood(160, 112, 64);
const sf::Color kBone(232, 224, 200);
// Raw stone is plain grey, pebbles a warm sandy brown.
const sf::Color kRawStone(156, 158, 162);
const sf::Color kPebble(196, 156, 100);

// The materials a key names, first match wins ("iron_ingot" iron grey,
// "gold_raw" gold yellow, "fruit_red" red).
const ColourRule kMaterialRules[] = {
    {Match::Part, "gold", kGoldMetal},
    {Match::Part, "silver", sf::Color(220, 220, 232)},
    {Match::Part, "iron", kIron},
    {Match::Part, "copper", sf::Color(208, 122, 58)},
    {Match::Word, "coal", sf::Color(42, 42, 48)},
    {Match::Part, "jade", sf::Color(64, 160, 112)},
    {Match::Part, "crystal", sf::Color(168, 224, 240)},
    {Match::Part, "glass", sf::Color(168, 224, 240)},
    {Match::Word, "ice", sf::Color(168, 224, 240)},
    {Match::Part, "frozen", sf::Color(168, 224, 240)},
    {Match::Part, "frost", sf::Color(168, 224, 240)},
    {Match::Part, "chilled", sf::Color(168, 224, 240)},
    {Match::Part, "snow", sf::Color(168, 224, 240)},
    {Match::Part, "icicle", sf::Color(168, 224, 240)},
    {Match::Part, "arctic", sf::Color(168, 224, 240)},
    {Match::Part, "bone", kBone},
    {Match::Part, "ivory", kBone},
    {Match::Part, "skull", kBone},
    {Match::Part, "skeleton", kBone},
    {Match::Part, "wood", kWood},
    {Match::Part, "wicker", kWood},
    {Match::Part, "lumber", kWood},
    {Match::Part, "leather", sf::Color(138, 90, 48)},
    {Match::Word, "pale", sf::Color(220, 224, 236)},
    // The three moonstones sit side by side in the moon machine: pale blue
    // white, sandstone yellow and fire red, no two of one hue.
    {Match::Word, "mesa", sf::Color(212, 190, 84)},
    {Match::Word, "pyre", sf::Color(222, 52, 40)},
    {Match::Part, "stone_raw", kRawStone},
    {Match::Part, "stone", sf::Color(138, 132, 120)},
    {Match::Part, "pebble", kPebble},
    {Match::Part, "grayplate", sf::Color(150, 150, 146)},
    {Match::Part, "light_blue", sf::Color(128, 176, 224)},
    {Match::Part, "dark_blue", sf::Color(42, 58, 128)},
    {Match::Word, "blue", sf::Color(64, 112, 208)},
    {Match::Word, "red", sf::Color(208, 48, 48)},
    {Match::Part, "blood", sf::Color(144, 32, 32)},
    {Match::Word, "green", sf::Color(80, 160, 64)},
    {Match::Part, "alvocado", sf::Color(106, 154, 48)},
    {Match::Part, "moss", sf::Color(90, 130, 60)},
    {Match::Part, "forest", sf::Color(80, 130, 60)},
    {Match::Word, "purple", sf::Color(138, 64, 176)},
    {Match::Word, "yellow", sf::Color(232, 208, 64)},
    {Match::Word, "white", sf::Color(236, 236, 236)},
    {Match::Word, "brown", sf::Color(138, 90, 48)},
    {Match::Word, "pink", sf::Color(224, 112, 176)},
    {Match::Word, "dirty", sf::Color(120, 104, 80)},
    {Match::Word, "sand", sf::Color(216, 176, 112)},
    {Match::Word, "black", sf::Color(48, 44, 60)},
    {Match::Word, "dark", sf::Color(56, 52, 72)},
    {Match::Part, "gloom", sf::Color(56, 52, 72)},
    {Match::Part, "dusk", sf::Color(80, 64, 110)},
    {Match::Part, "eclipse", sf::Color(48, 40, 56)},
    {Match::Part, "sinister", sf::Color(56, 40, 64)},
    {Match::Part, "fire", sf::Color(224, 80, 32)},
    {Match::Part, "ember", sf::Color(224, 80, 32)},
    {Match::Part, "poison", sf::Color(112, 192, 48)},
    {Match::Part, "royal", sf::Color(112, 64, 160)},
    {Match::Part, "glowing", sf::Color(240, 240, 128)},
    {Match::Part, "bright", sf::Color(240, 240, 128)},
    {Match::Part, "moon", sf::Color(200, 208, 240)},
    {Match::Part, "uranium", sf::Color(128, 224, 64)},
    {Match::Part, "water", sf::Color(48, 128, 208)},
    {Match::Part, "cooked", sf::Color(150, 90, 50)},
};

// The colour of a family's usual stuff, where the key names no material: a
// pickaxe has an iron head, a chair is wooden, a coin golden.
struct FamilyColour {
  const char* shape;
  sf::Color colour;
};
const FamilyColour kFamilyColours[] = {
    {"pick", kIron},       {"shovel", kIron},      {"axe", kIron},        {"hammer", kIron},
    {"mace", kIron},       {"sword", kIron},       {"dagger", kIron},     {"spear", kIron},
    {"trident", kIron},    {"scythe", kIron},      {"rake", kIron},       {"gauntlet", kIron},
    {"flail", kIron},      {"helmet", kIron},      {"armour", kIron},     {"ingot", kIron},
    {"ore", kIron},        {"gear", kIron},        {"key", kIron},        {"gun", sf::Color(110, 114, 124)},
    {"broom", sf::Color(210, 180, 90)},            {"net", sf::Color(200, 196, 170)},
    {"stick", kWood},      {"guitar", kWood},      {"crossbow", kWood},   {"sling", kWood},
    {"planks", kWood},     {"bridge", kWood},      {"bed", kWood},        {"chair", kWood},
    {"table", kWood},      {"crate", kWood},       {"chest", kWood},      {"door", kWood},
    {"workbench", kWood},  {"toolbench", kWood},   {"toolbox", sf::Color(196, 52, 40)},
    {"forge", sf::Color(120, 116, 112)},           {"bloomery", sf::Color(172, 96, 60)},
    {"cauldron", sf::Color(64, 64, 76)},           {"container", kWood},   {"coin", kGoldMetal},  {"bell", kGoldMetal},
    {"dial", kGoldMetal},  {"spyglass", kGoldMetal},                      {"bone", kBone},
    {"skull", kBone},      {"skin", kBone},        {"feather", sf::Color(240, 240, 240)},
    {"hide", sf::Color(160, 120, 80)},             {"leaf", sf::Color(80, 160, 64)},
    {"mushroom", sf::Color(200, 80, 60)},          {"fish", sf::Color(120, 160, 200)},
    {"snail", sf::Color(170, 120, 70)},            {"meat", sf::Color(200, 90, 90)},
    {"pie", sf::Color(200, 140, 70)},              {"powder", sf::Color(244, 244, 244)},
    {"coil", sf::Color(226, 222, 204)},            {"stone", sf::Color(138, 132, 120)},
    {"rock", kRawStone},                           {"pebbles", kPebble},
    {"icicle", sf::Color(168, 224, 240)},          {"sparkle", sf::Color(240, 240, 128)},
    {"battery", sf::Color(208, 122, 58)},          {"lantern", sf::Color(90, 90, 96)},
    {"scroll", sf::Color(150, 110, 70)},           {"book", sf::Color(140, 60, 40)},
};

bool Matches(Match match, std::string_view key, const char* text) {
  const std::string_view t(text);
  switch (match) {
    case Match::Part: return key.find(t) != std::string_view::npos;
    case Match::Prefix: return key.substr(0, t.size()) == t;
    case Match::Word: {
      for (std::string_view word : KeyWords(key)) {
        if (word == t) return true;
      }
      return false;
    }
  }
  return false;
}

// The key of an item map ("iron_ingot" of "sprite/item/iron_ingot"); empty
// for other maps.
std::string_view ItemKey(const std::string& mapName) {
  constexpr std::string_view prefix = "sprite/item/";
  const std::string_view name(mapName);
  if (name.substr(0, prefix.size()) != prefix) return {};
  return name.substr(prefix.size());
}

}  // namespace

std::string ItemShapeForName(const std::string& mapName) {
  const std::string_view key = ItemKey(mapName);
  if (key.empty()) return "";
  for (const ShapeRule& rule : kShapeRules) {
    if (Matches(rule.match, key, rule.text)) return rule.shape;
  }
  return "";
}

bool ItemMaterialColourForName(const std::string& mapName, sf::Color& colour) {
  const std::string_view key = ItemKey(mapName);
  if (key.empty()) return false;
  for (const ColourRule& rule : kMaterialRules) {
    if (Matches(rule.match, key, rule.text)) {
      colour = rule.colour;
      return true;
    }
  }
  const std::string shape = ItemShapeForName(mapName);
  for (const FamilyColour& family : kFamilyColours) {
    if (shape == family.shape) {
      colour = family.colour;
      return true;
    }
  }
  return false;
}

bool IsItemFamilyShape(const std::string& shape) { return FindPicture(shape) != nullptr; }

std::vector<std::string> ItemFamilyShapes() {
  std::vector<std::string> shapes;
  for (const FamilyPicture& picture : kPictures) shapes.emplace_back(picture.shape);
  return shapes;
}

void DrawItemFamily(const std::string& shape, sf::Color base, sf::Color dark, sf::Color light, PixelCanvas& canvas) {
  const FamilyPicture* picture = FindPicture(shape);
  if (picture == nullptr) return;
  auto colourOf = [&](char c) -> std::optional<sf::Color> {
    switch (c) {
      case 'M': return base;
      case 'm': return dark;
      case 'L': return light;
      case 'W': return sf::Color(140, 90, 48);
      case 'w': return sf::Color(100, 62, 32);
      case 'K': return sf::Color(20, 16, 24);
      case 'X': return sf::Color(236, 230, 212);
      case 'G': return sf::Color(150, 200, 235);
      case 'R': return sf::Color(128, 122, 114);
      case 'r': return sf::Color(92, 88, 82);
      case 'Y': return sf::Color(235, 195, 60);
      case 'F': return sf::Color(255, 170, 40);
      case 'f': return sf::Color(255, 240, 140);
      case 'E': return sf::Color(80, 160, 60);
      case 'P': return sf::Color(240, 232, 210);
      default: return std::nullopt;
    }
  };
  // Nearest picture pixel for each canvas pixel: 8 x 8 draws as it stands,
  // other sizes (a held or worn picture) take the picture stretched.
  const int w = canvas.width(), h = canvas.height();
  for (int y = 0; y < h; ++y) {
    const int py = std::min(7, y * 8 / h);
    for (int x = 0; x < w; ++x) {
      const int px = std::min(7, x * 8 / w);
      if (const std::optional<sf::Color> colour = colourOf(picture->rows[static_cast<std::size_t>(py)][px])) {
        canvas.set(x, y, *colour);
      }
    }
  }
}

}  // namespace tq::tools
