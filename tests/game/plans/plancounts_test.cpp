#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/game/plans/plantable.h"

// The counts the plans' descriptions state, typed in by hand, against the
// plans the library builds. A count left out (-1, an empty list) is one the
// description does not state.

namespace tq::test {
namespace {

struct StatedCounts {
  const char* plan;
  int regions, situations, features, doors, links;
  std::vector<int> tableTags;
  int town, mountain;  // region indices
  std::vector<int> forest;  // the forest's situations
  int mountainFirst;  // the mountain's eight situations begin here
  std::map<int, int> children;  // child -> owner
  std::vector<int> featureless;
  std::map<std::string, int> featureTypes;  // by type, without "PFT_"
  std::map<std::string, int> ores;
  int signposts, locked;
  std::map<std::string, int> positions;  // door positions without "RP_"; "tunnel" and "sign" for the groups
  int crossLinks;  // links between regions: the door pairs
  std::vector<int> busiest;  // the situations with the most neighbours
  int busiestDegree;
  std::map<int, int> tagLengths;  // tags per situation -> situations
  std::map<std::string, int> tagCarriers;  // a tag -> the situations that carry it
  std::map<int, int> situationFeatures;  // situation -> its number of features
  std::map<int, int> regionDoors;  // region -> its number of doors
};

// The feature types a layout's variants share, with a variant's own.
std::map<std::string, int> Joined(const std::map<std::string, int>& shared, std::map<std::string, int> own) {
  own.insert(shared.begin(), shared.end());
  return own;
}

const std::map<std::string, int> kB53Features2 = {{"DOOR", 48}, {"REGION_FEATURE", 9}, {"ORE", 6}, {"WO", 6},
                                                  {"NPC", 4},   {"OBSTRUCTION", 3},    {"HOME", 3}, {"MOONSTONE", 2},
                                                  {"TREES", 1}, {"MOB_GROUP", 1},      {"SEAM", 1}};
const std::map<std::string, int> kB06Features = {{"DOOR", 38}, {"REGION_FEATURE", 11}, {"ORE", 6},  {"WO", 6},
                                                 {"NPC", 4},   {"HOME", 3},            {"MOONSTONE", 2},
                                                 {"TREES", 1}, {"MOB_GROUP", 1},       {"SEAM", 1}, {"OBSTRUCTION", 1}};
const std::map<std::string, int> kIronCoalGold = {{"OT_IRON_ORE", 2}, {"OT_COAL", 2}, {"OT_GOLD_ORE", 2}};
const std::map<std::string, int> kIronCoalSilver = {{"OT_IRON_ORE", 2}, {"OT_COAL", 2}, {"OT_SILVER_ORE", 2}};
const std::vector<int> kB54Featureless = {12, 18, 22, 25, 34, 35, 36, 38, 39, 43, 48};
const std::map<std::string, int> kB54AllPositions = {{"ENTRANCE", 16},    {"TUNNEL_LEFT", 8}, {"TUNNEL_RIGHT", 8},
                                                     {"NEAR_FEATURE_DOOR", 8}, {"TUNNEL_CENTER", 2},
                                                     {"SIGN_LEFT", 2},    {"SIGN_RIGHT", 2}};
const std::vector<int> kB53Forest = {1, 2, 3, 4, 6, 11, 16};
const std::map<int, int> kB53Children = {{6, 4}, {11, 2}, {16, 4}};
const std::vector<int> kB54Forest = {1, 2, 3, 4, 9, 14};
const std::map<int, int> kB54Children = {{9, 4}, {14, 4}};
const std::vector<int> kB04Forest = {1, 2, 3, 4, 7, 12, 14};
const std::map<int, int> kB04Children = {{7, 2}, {12, 2}, {14, 4}};
const std::vector<int> kB05Forest = {1, 2, 3, 4, 17, 19};
const std::map<int, int> kB05Children = {{17, 2}, {19, 4}};
const std::vector<int> kB06Forest = {1, 2, 3, 4, 11, 13};
const std::map<int, int> kB06Children = {{11, 2}, {13, 4}};
const std::vector<int> kGoldIron = {0, 7, 5};
const std::vector<int> kIronSilver = {0, 2, 5, 6};
const std::vector<int> kBoneIron = {0, 8, 5};
const std::vector<int> kB0GoldIron = {0, 2, 7, 5};

const std::vector<int> kB10Forest = {1, 2, 3, 4, 6, 12};
const std::map<int, int> kB10Children = {{6, 4}, {12, 4}};
const std::vector<int> kB10Featureless = {16, 22, 23, 24, 25, 27, 28, 33};
const std::map<std::string, int> kB10Features = {{"DOOR", 36}, {"REGION_FEATURE", 8}, {"NPC", 5}, {"WO", 4},
                                                 {"ORE", 3},   {"HOME", 3},            {"MOONSTONE", 2},
                                                 {"GIVE_TO_PLAYER", 1}, {"SEAM", 1},   {"BONES", 1}, {"TREES", 1}};
const std::map<std::string, int> kIronCoal = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};

const std::vector<int> kB11Forest = {1, 2, 3, 4, 5, 11, 16};
const std::map<int, int> kB11Children = {{5, 4}, {11, 4}, {16, 4}};
const std::vector<int> kB11Featureless = {14, 21, 22, 23, 24, 25, 33};
const std::map<std::string, int> kB11Features = {
    {"DOOR", 28}, {"REGION_FEATURE", 7}, {"NPC", 5},       {"WO", 4},    {"HOME", 3},  {"ORE", 3},
    {"SEAM", 2},  {"MOONSTONE", 2},      {"GIVE_TO_PLAYER", 2}, {"BONES", 1}, {"TREES", 1}};
const std::map<int, int> kB11RegionDoors = {{0, 1}, {1, 6}, {2, 1}, {3, 3},  {4, 1},  {5, 1},  {6, 2}, {7, 1},
                                            {8, 1}, {9, 2}, {10, 3}, {11, 1}, {12, 1}, {13, 2}, {14, 2}};
const std::map<std::string, int> kB11Keys = {{"Item key_bone", 38}, {"Item key_iron", 38}};

const std::vector<int> kB12Forest = {1, 2, 3, 4, 6, 11};
const std::map<int, int> kB12Children = {{6, 4}, {11, 4}};
const std::vector<int> kB12Featureless = {9, 15, 21, 22, 23, 24, 31, 40};
const std::map<std::string, int> kB12Features5 = {
    {"DOOR", 40}, {"REGION_FEATURE", 9}, {"ORE", 3},   {"SEAM", 2},  {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 1},
    {"OBSTRUCTION", 1}, {"BONES", 1},    {"TREES", 1}, {"NPC", 5},   {"WO", 4},        {"HOME", 3}};
const std::map<std::string, int> kB12Features3 = {
    {"DOOR", 40}, {"REGION_FEATURE", 9}, {"ORE", 3},   {"SEAM", 2},  {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 1},
    {"OBSTRUCTION", 1}, {"BONES", 1},    {"TREES", 1}, {"NPC", 4},   {"WO", 3},        {"HOME", 2}};
const std::map<int, int> kB12RegionDoors = {{1, 6}, {10, 5}};

const std::vector<int> kB52Forest = {1, 2, 3, 4, 7, 12};
const std::map<int, int> kB52Children = {{7, 2}, {12, 4}};
const std::vector<int> kB52Featureless = {10, 15, 22, 32, 33, 34, 41};
const std::map<std::string, int> kB52Features = {
    {"DOOR", 44}, {"REGION_FEATURE", 9}, {"NPC", 5},   {"WO", 4},    {"ORE", 3},           {"HOME", 3},
    {"SEAM", 2},  {"MOONSTONE", 2},      {"TREES", 1}, {"BONES", 1}, {"OBSTRUCTION", 1}, {"GIVE_TO_PLAYER", 1}};
const std::map<std::string, int> kB52Ores = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};
const std::map<int, int> kB52RegionDoors = {{0, 2},  {1, 5},  {2, 1},  {3, 1},  {4, 1},  {5, 2},  {6, 1},  {7, 2},
                                            {8, 2},  {9, 3},  {10, 2}, {11, 1}, {12, 3}, {13, 1}, {14, 3}, {15, 1},
                                            {16, 5}, {17, 1}, {18, 2}, {19, 1}, {20, 1}, {21, 2}, {22, 1}};
const std::vector<int> kB01Forest = {1, 2, 3, 4, 11, 13};
const std::map<int, int> kB01Children = {{11, 2}, {13, 4}};
const std::vector<int> kB01Featureless = {18, 19, 20, 22, 27, 39};
const std::map<std::string, int> kB01Features = {{"DOOR", 38}, {"REGION_FEATURE", 10}, {"WO", 8},        {"ORE", 6},
                                                 {"NPC", 5},   {"HOME", 4},            {"OBSTRUCTION", 3},
                                                 {"MOONSTONE", 2}, {"SEAM", 1},        {"TREES", 1},     {"MOB_GROUP", 1}};
const std::vector<int> kB02Forest = {1, 2, 3, 4, 8, 11};
const std::map<int, int> kB02Children = {{8, 2}, {11, 4}};
const std::map<std::string, int> kB02Features = {{"DOOR", 34}, {"REGION_FEATURE", 9}, {"ORE", 6},       {"WO", 6},
                                                 {"NPC", 4},   {"HOME", 3},            {"MOONSTONE", 2},
                                                 {"SEAM", 1},  {"OBSTRUCTION", 1},     {"TREES", 1},    {"MOB_GROUP", 1}};
const std::vector<int> kB03Forest = {1, 2, 3, 4, 13, 15, 18};
const std::map<int, int> kB03Children = {{13, 2}, {15, 2}, {18, 4}};
const std::map<int, int> kB03RegionDoors = {{0, 1},  {1, 8},  {2, 1},  {3, 2},  {4, 1},  {5, 2},  {6, 1},  {7, 1},
                                            {8, 2},  {9, 1},  {10, 1}, {11, 5}, {12, 1}, {13, 2}, {14, 1}, {15, 2},
                                            {16, 1}, {17, 1}, {18, 2}, {19, 2}, {20, 2}, {21, 2}};

const std::vector<int> kB13Forest = {1, 2, 3, 4, 5, 10};
const std::map<int, int> kB13Children = {{5, 4}, {10, 4}};
const std::map<std::string, int> kB13Features = {{"DOOR", 24}, {"REGION_FEATURE", 7}, {"WO", 6},  {"ORE", 6},
                                                 {"NPC", 4},   {"HOME", 3},            {"GIVE_TO_PLAYER", 3},
                                                 {"SEAM", 2},  {"MOONSTONE", 2},       {"TREES", 1},
                                                 {"OBSTRUCTION", 1}, {"MOB_GROUP", 1}};
const std::map<int, int> kB13RegionDoors = {{0, 1}, {1, 5}, {2, 1}, {3, 2},  {4, 1},  {5, 2}, {6, 2},
                                            {7, 2}, {8, 3}, {9, 1}, {10, 1}, {11, 2}, {12, 1}};
const std::map<std::string, int> kB13Keys = {{"Item key_gold", 31}, {"Item key_iron", 31}, {"General 96", 0}};

const std::vector<int> kB14Forest = {1, 2, 3, 4, 5};
const std::map<int, int> kB14Children = {{5, 4}};
const std::vector<int> kB14Featureless = {11, 12, 13, 14, 15, 17, 22};
const std::map<std::string, int> kB14Features5 = {{"DOOR", 24}, {"WO", 10}, {"REGION_FEATURE", 6}, {"ORE", 6},
                                                  {"NPC", 5},   {"HOME", 5}, {"MOONSTONE", 2},     {"MOB_GROUP", 2},
                                                  {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"SEAM", 1},
                                                  {"OBSTRUCTION", 1}};
const std::map<int, int> kB14RegionDoors = {{0, 1}, {1, 4}, {2, 1}, {3, 2},  {4, 2},  {5, 2}, {6, 4},
                                            {7, 1}, {8, 2}, {9, 1}, {10, 1}, {11, 2}, {12, 1}};
const std::map<std::string, int> kB14Tags = {{"Item key_gold", 30}, {"General 96", 30}, {"General 97", 30},
                                             {"Mining SMS 2", 30}};

const std::vector<int> kB15Forest = {1, 2, 3, 4, 6, 11, 16};
const std::map<int, int> kB15Children = {{6, 4}, {11, 4}, {16, 4}};
const std::vector<int> kB15Featureless = {9, 14, 22, 23, 24, 25, 26, 29, 33};
const std::map<std::string, int> kB15Features = {{"DOOR", 34}, {"REGION_FEATURE", 8}, {"WO", 8},     {"ORE", 6},
                                                 {"NPC", 5},   {"HOME", 4},            {"SEAM", 2},   {"MOONSTONE", 2},
                                                 {"TREES", 1}, {"MOB_GROUP", 1},       {"GIVE_TO_PLAYER", 1}};

const std::vector<int> kB42Forest = {2, 3, 4, 5, 14};
const std::map<int, int> kB42Children = {{14, 3}};
const std::vector<int> kB42Featureless = {4, 13, 17, 18, 20, 27, 33, 37};

const std::vector<int> kB43Forest = {2, 3, 4, 5, 17};
const std::map<int, int> kB43Children = {{17, 3}};
const std::vector<int> kB43Featureless = {4, 8, 14, 21, 22, 23, 32};

const std::vector<int> kB44Forest = {2, 3, 4, 5, 17};
const std::map<int, int> kB44Children = {{17, 3}};
const std::vector<int> kB44Featureless = {4, 8, 12, 14, 20, 21, 22, 29, 35, 37};
const std::map<std::string, int> kB44Features = {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"WO", 6},     {"ORE", 6},
                                                 {"NPC", 3},   {"HOME", 3},            {"MOONSTONE", 2},
                                                 {"MOB_GROUP", 1}, {"SEAM", 1},        {"TREES", 1}};
const std::map<int, int> kB44RegionDoors = {{0, 1}, {1, 2}, {2, 4},  {3, 1},  {4, 2},  {5, 1},  {6, 2},  {7, 2}, {8, 2},
                                            {9, 5}, {10, 1}, {11, 2}, {12, 1}, {13, 1}, {14, 1}, {15, 2}, {16, 2}};
const std::vector<int> kB20Forest = {1, 2, 3, 4, 6, 9};
const std::map<int, int> kB20Children = {{6, 4}, {9, 4}};
const std::vector<int> kB20Featureless54 = {12, 17, 18, 19, 20, 21, 23, 24, 28, 32, 35, 47};
const std::map<std::string, int> kB20Ores = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kB20Carriers = {{"Mining DIG 2", 51}, {"Item key_silver", 51}};
const std::vector<int> kB21Forest = {1, 2, 3, 4, 6, 12};
const std::map<int, int> kB21Children = {{6, 4}, {12, 4}};
const std::map<std::string, int> kB21Ores = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kB21Positions = {{"sign", 0}, {"TUNNEL_CENTER", 1}};
const std::vector<int> kB22Forest = {1, 2, 3, 4, 6, 9};
const std::map<int, int> kB22Children = {{6, 4}, {9, 4}};
const std::vector<int> kB22Featureless = {12, 17, 18, 19, 20, 21, 28};
const std::map<std::string, int> kB22Features51 = {
    {"DOOR", 30}, {"REGION_FEATURE", 9}, {"NPC", 5},   {"WO", 4},    {"HOME", 3},          {"ORE", 3},
    {"SEAM", 2},  {"MOONSTONE", 2},      {"TREES", 1}, {"BONES", 1}, {"GIVE_TO_PLAYER", 1}};
const std::map<std::string, int> kB22Ores = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kB22Signs = {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}};
const std::vector<int> kB50Forest = {1, 2, 3, 4, 10, 12};
const std::map<int, int> kB50Children = {{10, 4}, {12, 4}};
const std::map<std::string, int> kB50Features = {
    {"DOOR", 44}, {"REGION_FEATURE", 9}, {"NPC", 5},         {"WO", 4},    {"ORE", 3},  {"HOME", 3},
    {"SEAM", 2},  {"OBSTRUCTION", 2},    {"MOONSTONE", 2},   {"TREES", 1}, {"BONES", 1}, {"GIVE_TO_PLAYER", 1}};
const std::map<std::string, int> kB50Ores = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kB50Signs = {{"SIGN_LEFT", 2}, {"SIGN_RIGHT", 2}};
const std::vector<int> kB51Forest = {1, 2, 3, 4, 9, 14, 16};
const std::map<int, int> kB51Children = {{9, 2}, {14, 4}, {16, 4}};
const std::vector<int> kB51Featureless = {12, 20, 24, 27, 36, 37, 38, 54};
const std::map<std::string, int> kB51Features = {
    {"DOOR", 48},       {"REGION_FEATURE", 9}, {"NPC", 5},       {"WO", 4},    {"HOME", 3},  {"ORE", 3},
    {"OBSTRUCTION", 3}, {"SEAM", 2},           {"MOONSTONE", 2}, {"TREES", 1}, {"BONES", 1}, {"GIVE_TO_PLAYER", 1}};
const std::map<std::string, int> kB51Ores = {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kB51Signs = {{"SIGN_LEFT", 2}, {"SIGN_RIGHT", 2}};

const std::vector<int> kBG19Forest = {1, 2, 3, 4, 5};
const std::vector<int> kBG19Featureless = {4, 10, 11, 12, 13, 14, 17, 21, 25};
const std::map<std::string, int> kBG19Features31 = {{"DOOR", 22}, {"REGION_FEATURE", 5}, {"BONES", 1}, {"ORE", 3},
                                                   {"SEAM", 2},  {"MOONSTONE", 2},      {"HOME", 4},  {"WO", 6},
                                                   {"NPC", 6}};
const std::map<std::string, int> kBG19Features2 = {{"DOOR", 22}, {"REGION_FEATURE", 5}, {"BONES", 1}, {"ORE", 3},
                                                  {"SEAM", 2},  {"MOONSTONE", 2},      {"HOME", 3},  {"WO", 4},
                                                  {"NPC", 5}};
const std::map<std::string, int> kGoldGoldCoal = {{"OT_GOLD_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kBG19Positions = {{"ENTRANCE", 5},     {"sign", 4},         {"NEAR_FEATURE_DOOR", 5},
                                                   {"TUNNEL_CENTER", 2}, {"TUNNEL_LEFT", 3}, {"TUNNEL_RIGHT", 3}};
const std::map<int, int> kBG19RegionDoors = {{1, 4}, {5, 3}, {10, 3}};
const std::vector<int> kBoneGold = {0, 8, 7};

const std::vector<int> kBG110Forest = {1, 2, 3, 4, 6, 11};
const std::map<int, int> kBG110Children = {{6, 4}, {11, 4}};
const std::map<std::string, int> kBG110Features = {{"DOOR", 22}, {"REGION_FEATURE", 8}, {"WO", 6},   {"NPC", 6},
                                                   {"HOME", 4},  {"ORE", 3},            {"SEAM", 2}, {"MOONSTONE", 2},
                                                   {"BONES", 1}, {"GIVE_TO_PLAYER", 1}};
const std::map<std::string, int> kBG110Positions = {{"ENTRANCE", 6},    {"sign", 2},         {"NEAR_FEATURE_DOOR", 8},
                                                    {"TUNNEL_LEFT", 3}, {"TUNNEL_RIGHT", 3}, {"TUNNEL_CENTER", 0}};
const std::map<int, int> kBG110RegionDoors = {{1, 6}, {8, 3}};

const std::vector<int> kBG111Forest = {1, 2, 3, 4, 5, 10, 16};
const std::map<int, int> kBG111Children = {{5, 4}, {10, 4}, {16, 4}};
const std::map<std::string, int> kBG111Features = {{"DOOR", 40}, {"REGION_FEATURE", 9}, {"WO", 4},    {"NPC", 4},
                                                   {"HOME", 3},  {"ORE", 3},            {"MOONSTONE", 2},
                                                   {"BONES", 1}, {"SEAM", 1},           {"OBSTRUCTION", 1}};
const std::map<std::string, int> kBG111Positions = {{"ENTRANCE", 10},   {"sign", 4},         {"NEAR_FEATURE_DOOR", 9},
                                                    {"TUNNEL_CENTER", 3}, {"TUNNEL_LEFT", 7}, {"TUNNEL_RIGHT", 7}};
const std::map<int, int> kBG111RegionDoors = {{1, 6}, {12, 4}};

const std::vector<int> kBG27Forest = {1, 2, 3, 4, 9, 15};
const std::map<int, int> kBG27Children = {{9, 4}, {15, 4}};
const std::vector<int> kBG27Featureless = {19, 25, 26, 27, 28, 31, 42};
const std::map<std::string, int> kBG27Shared = {{"DOOR", 36}, {"REGION_FEATURE", 9}, {"ORE", 3},
                                                {"OBSTRUCTION", 3}, {"SEAM", 2}, {"MOONSTONE", 2},
                                                {"GIVE_TO_PLAYER", 2}, {"BONES", 1}};
std::map<std::string, int> BG27Features(std::map<std::string, int> own) { return Joined(kBG27Shared, std::move(own)); }
const std::map<std::string, int> kBG27Positions = {{"ENTRANCE", 9},    {"NEAR_FEATURE_DOOR", 9}, {"TUNNEL_LEFT", 8},
                                                   {"TUNNEL_RIGHT", 8}, {"TUNNEL_CENTER", 2},    {"sign", 0}};
const std::map<int, int> kBG27RegionDoors = {{1, 6}, {10, 1}, {12, 3}};
const std::map<std::string, int> kBG27Keys = {{"Item key_gold", 45}, {"Item key_iron", 45}};

const std::vector<int> kBG28Forest = {1, 2, 3, 4, 6, 12};
const std::map<int, int> kBG28Children = {{6, 4}, {12, 4}};
const std::map<std::string, int> kBG28Features10 = {{"DOOR", 40}, {"REGION_FEATURE", 9}, {"ORE", 3},  {"SEAM", 2},
                                                    {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"BONES", 1}, {"HOME", 4},
                                                    {"WO", 6},   {"NPC", 6}};
const std::map<std::string, int> kBG28Features5 = {{"DOOR", 40}, {"REGION_FEATURE", 9}, {"ORE", 3},  {"SEAM", 2},
                                                   {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"BONES", 1}, {"HOME", 3},
                                                   {"WO", 4},   {"NPC", 5}};
const std::map<std::string, int> kBG28Positions = {{"ENTRANCE", 9},      {"NEAR_FEATURE_DOOR", 9}, {"sign", 2},
                                                   {"TUNNEL_CENTER", 4}, {"TUNNEL_LEFT", 8},       {"TUNNEL_RIGHT", 8}};
const std::map<int, int> kBG28RegionDoors = {{1, 6}, {10, 2}, {11, 3}, {16, 3}, {17, 3}, {18, 3}};

const std::vector<int> kBG29Forest = {1, 2, 3, 4, 9, 12};
const std::map<int, int> kBG29Children = {{9, 4}, {12, 4}};
const std::vector<int> kBG29Featureless = {19, 22, 23, 24, 25, 33, 39};
const std::map<std::string, int> kBG29Shared = {{"DOOR", 34}, {"REGION_FEATURE", 9}, {"ORE", 3},
                                                {"SEAM", 2},  {"OBSTRUCTION", 2},    {"MOONSTONE", 2},
                                                {"BONES", 1}, {"GIVE_TO_PLAYER", 1}};
std::map<std::string, int> BG29Features(std::map<std::string, int> own) { return Joined(kBG29Shared, std::move(own)); }
const std::vector<int> kBG48Forest = {2, 3, 4, 5, 20};
const std::map<std::string, int> kBG48Positions = {{"ENTRANCE", 9},    {"NEAR_FEATURE_DOOR", 7}, {"sign", 8},
                                                   {"TUNNEL_LEFT", 6}, {"TUNNEL_RIGHT", 6},      {"TUNNEL_CENTER", 2}};
std::map<std::string, int> BG48Features(std::map<std::string, int> own) {
  return Joined({{"DOOR", 38}, {"REGION_FEATURE", 7}, {"SEAM", 1}, {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"ORE", 3},
                 {"BONES", 1}},
                std::move(own));
}
const std::map<std::string, int> kBG29Positions = {{"ENTRANCE", 9},    {"NEAR_FEATURE_DOOR", 9}, {"sign", 2},
                                                   {"TUNNEL_LEFT", 6}, {"TUNNEL_RIGHT", 6},      {"TUNNEL_CENTER", 2}};
const std::map<int, int> kBG29RegionDoors = {{0, 1},  {1, 6},  {2, 1},  {3, 2},  {4, 2},  {5, 1},
                                             {6, 1},  {7, 2},  {8, 2},  {9, 1},  {10, 2}, {11, 3},
                                             {12, 1}, {13, 1}, {14, 2}, {15, 3}, {16, 2}, {17, 1}};
const std::vector<int> kIronSilverB = {0, 5, 6};
const std::vector<int> kB16Forest = {1, 2, 3, 4, 9, 14};
const std::map<int, int> kB16Children = {{9, 4}, {14, 4}};
const std::vector<int> kB16Featureless = {12, 19, 21, 22, 23, 24, 32, 36};
const std::map<std::string, int> kB16Features = {{"DOOR", 34}, {"REGION_FEATURE", 9}, {"ORE", 6},       {"HOME", 4},
                                                 {"WO", 8},    {"NPC", 5},             {"SEAM", 2},      {"MOONSTONE", 2},
                                                 {"TREES", 1}, {"MOB_GROUP", 1},       {"OBSTRUCTION", 1}};
const std::map<std::string, int> kB16Positions = {
    {"NEAR_FEATURE_DOOR", 9}, {"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}, {"TUNNEL_CENTER", 1}};
const std::map<int, int> kB16RegionDoors = {{1, 6}, {7, 2}, {10, 4}};
const std::map<int, int> kB17RegionDoors = {{0, 1}, {1, 5}, {2, 1}, {3, 2}, {4, 1}, {5, 2}, {6, 1}, {7, 2}, {8, 2}, {9, 3}, {10, 1}, {11, 2}, {12, 1}, {13, 3}, {14, 1}};
const std::map<int, int> kB18RegionDoors = {{0, 1}, {1, 5}, {2, 1}, {3, 3}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 3}, {15, 1}, {16, 1}};
const std::map<int, int> kB24RegionDoors = {{0, 1}, {1, 6}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 2}, {9, 2}, {10, 2}, {11, 3}, {12, 1}, {13, 1}, {14, 3}, {15, 3}, {16, 1}};
const std::map<int, int> kB25RegionDoors = {{0, 1}, {1, 6}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 3}, {11, 1}, {12, 2}, {13, 1}, {14, 2}, {15, 1}};
const std::map<int, int> kB26RegionDoors = {{0, 1}, {1, 6}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 3}, {11, 1}, {12, 2}, {13, 1}, {14, 2}, {15, 3}, {16, 3}, {17, 1}};
const std::vector<int> kIronSilverB45 = {0, 5, 6};
const std::vector<int> kB45Forest = {2, 3, 4, 5, 11};
const std::map<int, int> kB45Children = {{11, 3}};
const std::vector<int> kB45Featureless = {4, 10, 14, 15, 17, 34};
const std::map<std::string, int> kB45Features03 = {{"DOOR", 30}, {"REGION_FEATURE", 7}, {"WO", 8}, {"ORE", 6},
                                                   {"NPC", 5},   {"HOME", 4},            {"MOONSTONE", 2},
                                                   {"OBSTRUCTION", 2}, {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}};
const std::map<std::string, int> kB45Positions = {{"ENTRANCE", 9}, {"NEAR_FEATURE_DOOR", 7}, {"sign", 6},
                                                  {"TUNNEL_CENTER", 2}, {"TUNNEL_LEFT", 3}, {"TUNNEL_RIGHT", 3}};
const std::map<int, int> kB45RegionDoors = {{0, 1}, {1, 2},  {2, 4},  {3, 1},  {4, 1},  {5, 2},  {6, 2}, {7, 2},
                                            {8, 5}, {9, 1}, {10, 1}, {11, 2}, {12, 1}, {13, 2}, {14, 1}, {15, 2}};

const std::vector<int> kB46Forest = {2, 3, 4, 5, 17};
const std::map<int, int> kB46Children = {{17, 3}};
const std::vector<int> kB46Featureless = {4, 8, 13, 19, 20, 22, 30, 35, 39};
const std::map<std::string, int> kB46Features = {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"WO", 6},
                                                 {"HOME", 3},  {"NPC", 3},             {"MOONSTONE", 2},
                                                 {"SEAM", 1},  {"TREES", 1},           {"MOB_GROUP", 1}};
const std::vector<int> kB47Forest = {2, 3, 4, 5, 14};
const std::map<int, int> kB47Children = {{14, 3}};
const std::vector<int> kB47Featureless = {4, 8, 18, 19, 20, 27, 32};

const std::vector<int> kB56Forest = {1, 2, 3, 4, 7, 12};
const std::map<int, int> kB56Children = {{7, 4}, {12, 4}};
const std::vector<int> kB56Featureless = {10, 16, 32, 33, 34, 36, 42, 50};
const std::map<std::string, int> kB56Carriers = {{"Item key_iron", 52}, {"General 65", 52}};
const std::map<int, int> kB56RegionDoors = {{0, 2},  {1, 5},  {2, 1},  {3, 1},  {4, 1},  {5, 2},  {6, 1},  {7, 2},
                                            {8, 2},  {9, 2},  {10, 3}, {11, 3}, {12, 3}, {13, 1}, {14, 3}, {15, 1},
                                            {16, 5}, {17, 1}, {18, 1}, {19, 2}, {20, 1}, {21, 2}, {22, 1}, {23, 2}};
const std::vector<int> kB57Forest = {1, 2, 3, 4, 6, 11};
const std::map<int, int> kB57Children = {{6, 4}, {11, 4}};
const std::vector<int> kB57Featureless = {15, 31, 32, 33, 46};
const std::map<std::string, int> kB57Features = {
    {"DOOR", 46}, {"REGION_FEATURE", 8}, {"ORE", 6},  {"HOME", 5},      {"WO", 10},   {"NPC", 5},
    {"SEAM", 2},  {"OBSTRUCTION", 2},    {"MOONSTONE", 2}, {"MOB_GROUP", 2}, {"TREES", 1}, {"GIVE_TO_PLAYER", 1}};

const std::vector<int> kB0GoldSilver = {0, 2, 7, 6};
const std::vector<int> kGoldSilver = {0, 7, 6};
const std::map<std::string, int> kGoldCoalSilver = {{"OT_GOLD_ORE", 2}, {"OT_COAL", 2}, {"OT_SILVER_ORE", 2}};
const std::map<std::string, int> kNoKeyTags = {{"Item key_gold", 0}, {"Item key_silver", 0}};

const std::vector<int> kGS08Forest = {1, 2, 3, 4, 14, 16};
const std::map<int, int> kGS08Children = {{14, 2}, {16, 4}};
const std::map<std::string, int> kGS08Shared = {{"DOOR", 34}, {"REGION_FEATURE", 9}, {"ORE", 6},     {"SEAM", 1},
                                                {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"MOB_GROUP", 1}, {"TREES", 1}};
const std::map<std::string, int> kGS08Positions = {{"ENTRANCE", 9},    {"NEAR_FEATURE_DOOR", 9}, {"SIGN_LEFT", 4},
                                                   {"SIGN_RIGHT", 4},  {"TUNNEL_LEFT", 4},       {"TUNNEL_RIGHT", 4},
                                                   {"TUNNEL_CENTER", 0}};
const std::map<int, int> kGS08RegionDoors = {{0, 1},  {1, 8},  {2, 1},  {3, 1},  {4, 2},  {5, 1},
                                             {6, 2},  {7, 1},  {8, 1},  {9, 2},  {10, 1}, {11, 4},
                                             {12, 1}, {13, 1}, {14, 1}, {15, 2}, {16, 2}, {17, 2}};

const std::vector<int> kGS09Forest = {1, 2, 3, 4, 10, 15, 18};
const std::map<int, int> kGS09Children = {{10, 4}, {15, 2}, {18, 4}};
const std::map<std::string, int> kGS09Shared = {{"DOOR", 46}, {"REGION_FEATURE", 11}, {"ORE", 6},      {"SEAM", 2},
                                                {"OBSTRUCTION", 3}, {"MOONSTONE", 2},  {"MOB_GROUP", 1}, {"TREES", 1},
                                                {"HOME", 4},  {"WO", 8}};
const std::map<std::string, int> kGS09Positions = {{"ENTRANCE", 11},   {"NEAR_FEATURE_DOOR", 11}, {"SIGN_LEFT", 4},
                                                   {"SIGN_RIGHT", 3},  {"SIGN_CENTER", 1},        {"TUNNEL_LEFT", 8},
                                                   {"TUNNEL_RIGHT", 8}, {"TUNNEL_CENTER", 0}};
const std::map<int, int> kGS09RegionDoors = {{0, 1},  {1, 7},  {2, 1},  {3, 1},  {4, 2},  {5, 1},  {6, 2},  {7, 1},
                                             {8, 2},  {9, 1},  {10, 1}, {11, 6}, {12, 1}, {13, 2}, {14, 1}, {15, 2},
                                             {16, 1}, {17, 2}, {18, 1}, {19, 1}, {20, 2}, {21, 2}, {22, 3}, {23, 2}};

const std::vector<int> kGS010Forest = {1, 2, 3, 4, 10, 12, 15};
const std::map<int, int> kGS010Children = {{10, 4}, {12, 2}, {15, 4}};
const std::map<std::string, int> kGS010Shared = {{"DOOR", 36}, {"REGION_FEATURE", 10}, {"ORE", 6},     {"SEAM", 1},
                                                 {"OBSTRUCTION", 1}, {"MOONSTONE", 2}, {"MOB_GROUP", 1}, {"TREES", 1}};
const std::map<std::string, int> kGS010Positions = {{"ENTRANCE", 10},   {"NEAR_FEATURE_DOOR", 10}, {"SIGN_LEFT", 4},
                                                    {"SIGN_RIGHT", 4},  {"TUNNEL_LEFT", 4},        {"TUNNEL_RIGHT", 4},
                                                    {"TUNNEL_CENTER", 0}};
const std::map<int, int> kGS010RegionDoors = {{0, 1},  {1, 8},  {2, 1},  {3, 1},  {4, 2},  {5, 1},  {6, 1},
                                              {7, 2},  {8, 1},  {9, 1},  {10, 5}, {11, 1}, {12, 1}, {13, 1},
                                              {14, 2}, {15, 1}, {16, 2}, {17, 2}, {18, 2}};

const std::vector<int> kGS112Forest = {1, 2, 3, 4, 5, 11, 17};
const std::map<int, int> kGS112Children = {{5, 4}, {11, 4}, {17, 4}};
const std::vector<int> kGS112Featureless = {20, 23, 24, 25, 26, 28, 29};
const std::map<std::string, int> kGS112Shared = {{"DOOR", 28}, {"REGION_FEATURE", 6}, {"GIVE_TO_PLAYER", 2},
                                                 {"TREES", 1}, {"ORE", 6},            {"SEAM", 1},
                                                 {"MOONSTONE", 2}, {"MOB_GROUP", 1}};
const std::map<std::string, int> kGS112Positions = {{"ENTRANCE", 8},       {"NEAR_FEATURE_DOOR", 6}, {"SIGN_LEFT", 2},
                                                    {"SIGN_RIGHT", 2},     {"TUNNEL_LEFT", 3},       {"TUNNEL_RIGHT", 3},
                                                    {"TUNNEL_CENTER", 4}};
const std::map<int, int> kGS112RegionDoors = {{0, 1}, {1, 6}, {2, 1}, {3, 3},  {4, 1},  {5, 1},  {6, 3}, {7, 1},
                                              {8, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 1}, {13, 3}, {14, 1}};
const std::map<std::string, int> kGS112Keys = {{"Item key_gold", 36}, {"Item key_silver", 36}};

const std::vector<int> kGS210Forest = {1, 2, 3, 4, 9, 12};
const std::map<int, int> kGS210Children = {{9, 4}, {12, 4}};
const std::vector<int> kGS210Featureless = {1, 20, 22, 23, 24, 25, 28, 32, 36, 42};
const std::map<std::string, int> kGS210Shared = {{"DOOR", 36}, {"REGION_FEATURE", 9}, {"GIVE_TO_PLAYER", 1},
                                                 {"ORE", 6},   {"SEAM", 2},           {"OBSTRUCTION", 2},
                                                 {"MOONSTONE", 2}, {"MOB_GROUP", 1}};
const std::map<std::string, int> kGS210Positions = {{"ENTRANCE", 9},      {"NEAR_FEATURE_DOOR", 9}, {"sign", 0},
                                                    {"TUNNEL_LEFT", 8},   {"TUNNEL_RIGHT", 8},      {"TUNNEL_CENTER", 2}};
const std::map<int, int> kGS210RegionDoors = {{0, 1},  {1, 6},  {2, 1},  {3, 2},  {4, 2},  {5, 1},  {6, 1},
                                              {7, 2},  {8, 2},  {9, 1},  {10, 2}, {11, 3}, {12, 1}, {13, 2},
                                              {14, 1}, {15, 2}, {16, 3}, {17, 2}, {18, 1}};
const std::vector<int> kBG49Forest = {2, 3, 4, 5, 14};
const std::vector<int> kBG49Featureless = {4, 11, 18, 19, 20, 32, 35};
std::map<std::string, int> BG49Features(std::map<std::string, int> own) {
  return Joined({{"DOOR", 32}, {"REGION_FEATURE", 7}, {"MOONSTONE", 2}, {"OBSTRUCTION", 1}, {"SEAM", 1}, {"BONES", 1},
              {"ORE", 3}},
                std::move(own));
}
// Both b4 layouts: nine entrances, seven doors by region features, three
// signposts on each side, four tunnel ends on each side and two centres.
const std::map<std::string, int> kBG4Positions = {{"ENTRANCE", 9},    {"NEAR_FEATURE_DOOR", 7}, {"SIGN_LEFT", 3},
                                                  {"SIGN_RIGHT", 3},  {"TUNNEL_LEFT", 4},       {"TUNNEL_RIGHT", 4},
                                                  {"TUNNEL_CENTER", 2}};
const std::map<int, int> kBG4ShortTags = {{2, 4}, {6, 34}};
const std::map<std::string, int> kBG4Carriers = {{"Mining SMS 2", 38}, {"General 97", 38}, {"Mining DIG 1", 34}};
const std::vector<int> kBG410Forest = {2, 3, 4, 5, 11};
const std::vector<int> kBG410Featureless = {4, 10, 14, 15, 17, 24, 28, 32, 37};
const std::map<std::string, int> kBG410Features = {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"HOME", 2}, {"WO", 3},
                                                   {"NPC", 3},   {"ORE", 3},            {"MOONSTONE", 2},
                                                   {"SEAM", 1},  {"BONES", 1}};

const std::vector<int> kBG59Forest = {1, 2, 3, 4, 9, 11};
const std::map<int, int> kBG59Children = {{9, 4}, {11, 4}};
const std::vector<int> kBG59Featureless = {15, 32, 33, 34, 42, 47};
std::map<std::string, int> BG59Features(std::map<std::string, int> own) {
  return Joined({{"DOOR", 46}, {"REGION_FEATURE", 8}, {"MOONSTONE", 2}, {"OBSTRUCTION", 2}, {"SEAM", 2}, {"ORE", 3},
              {"HOME", 3}, {"NPC", 4}, {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"BONES", 1}},
                std::move(own));
}
const std::map<std::string, int> kBG59Positions = {{"ENTRANCE", 17},   {"NEAR_FEATURE_DOOR", 8}, {"TUNNEL_LEFT", 7},
                                                   {"TUNNEL_RIGHT", 7}, {"TUNNEL_CENTER", 3},    {"SIGN_LEFT", 2},
                                                   {"SIGN_RIGHT", 2}};
const std::map<std::string, int> kBG59Keys = {{"Item key_silver", 50}, {"Item key_bone", 0}};
const std::map<int, int> kBG59RegionDoors = {{0, 2}, {1, 4}, {11, 1}, {12, 3}, {16, 5}};

const std::vector<int> kBG510Forest = {1, 2, 3, 4, 7, 9};
const std::map<int, int> kBG510Children = {{7, 4}, {9, 4}};
const std::vector<int> kBG510Featureless = {12, 16, 19, 28, 29, 30, 46};
std::map<std::string, int> BG510Features(std::map<std::string, int> own) {
  return Joined({{"DOOR", 42}, {"REGION_FEATURE", 9}, {"SEAM", 2}, {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"TREES", 1},
              {"BONES", 1}, {"ORE", 3}},
                std::move(own));
}
// Both later b5 layouts: sixteen entrances, nine doors by region features,
// six tunnel ends on each side, one centre and two signposts on each side.
const std::map<std::string, int> kBG5Positions = {{"ENTRANCE", 16},   {"NEAR_FEATURE_DOOR", 9}, {"TUNNEL_LEFT", 6},
                                                  {"TUNNEL_RIGHT", 6}, {"TUNNEL_CENTER", 1},    {"SIGN_LEFT", 2},
                                                  {"SIGN_RIGHT", 2}};
const std::map<int, int> kBG510RegionDoors = {{0, 2}, {1, 5}, {7, 2}, {10, 3}, {12, 3}, {14, 5}};

const std::vector<int> kBG511Forest = {1, 2, 3, 4, 6, 8, 13};
const std::map<int, int> kBG511Children = {{6, 4}, {8, 2}, {13, 4}};
const std::vector<int> kBG511Featureless = {20, 29, 30, 31, 38, 46};
std::map<std::string, int> BG511Features(std::map<std::string, int> own) {
  return Joined({{"DOOR", 42}, {"REGION_FEATURE", 9}, {"GIVE_TO_PLAYER", 3}, {"BONES", 1}, {"SEAM", 2}, {"ORE", 3},
              {"OBSTRUCTION", 3}, {"MOONSTONE", 2}},
                std::move(own));
}
const std::map<std::string, int> kBG511Keys = {{"Item key_bone", 49}, {"Item key_silver", 49}};
const std::map<int, int> kBG511RegionDoors = {{0, 2}, {1, 5}, {8, 2}, {10, 3}, {11, 1}, {12, 3}, {14, 5}};
// The bone/silver layouts b0_11, b0_12, b0_13, b1_14 and b1_15.
const std::vector<int> kBoneSilverB0 = {0, 2, 8, 6};
const std::vector<int> kBoneSilver = {0, 8, 6};
const std::map<std::string, int> kSilverSilverCoal = {{"OT_SILVER_ORE", 2}, {"OT_COAL", 1}};
const std::map<std::string, int> kBS011Positions = {
    {"NEAR_FEATURE_DOOR", 9}, {"ENTRANCE", 9}, {"SIGN_CENTER", 1}, {"sign", 6}};
const std::map<int, int> kBS011RegionDoors = {{0, 1},  {1, 7},  {2, 1},  {3, 2},  {4, 1},  {5, 2},  {6, 1},
                                              {7, 1},  {8, 2},  {9, 1},  {10, 2}, {11, 1}, {12, 4}, {13, 1},
                                              {14, 2}, {15, 1}, {16, 2}, {17, 1}, {18, 2}, {19, 3}};
std::map<std::string, int> BS011Features(int wo, int npc, int home) {
  return {{"DOOR", 38},  {"REGION_FEATURE", 9}, {"ORE", 3},   {"SEAM", 2},  {"OBSTRUCTION", 2},
          {"BONES", 1},  {"MOONSTONE", 2},      {"WO", wo},   {"NPC", npc}, {"HOME", home}};
}
const std::map<std::string, int> kBS012Positions = {
    {"NEAR_FEATURE_DOOR", 10}, {"ENTRANCE", 10}, {"SIGN_LEFT", 3}, {"SIGN_CENTER", 1}, {"SIGN_RIGHT", 2}};
const std::map<std::string, int> kBS012Carriers = {{"General 128", 34}, {"Mining ORE 2", 34}, {"Mining DIG 2", 48},
                                                   {"General 64", 48},  {"General 65", 48}};
const std::map<int, int> kBS012RegionDoors = {{0, 1},  {1, 7},  {2, 1},  {3, 2},  {4, 1},  {5, 1},  {6, 1},
                                              {7, 1},  {8, 2},  {9, 1},  {10, 5}, {11, 1}, {12, 2}, {13, 1},
                                              {14, 2}, {15, 1}, {16, 2}, {17, 1}, {18, 2}, {19, 2}, {20, 3}};
std::map<std::string, int> BS012Features(int wo, int npc, int home) {
  return {{"DOOR", 40},  {"REGION_FEATURE", 10}, {"ORE", 3},   {"SEAM", 2},  {"OBSTRUCTION", 2},
          {"BONES", 1},  {"MOONSTONE", 2},       {"WO", wo},   {"NPC", npc}, {"HOME", home}};
}
const std::map<std::string, int> kBS013Positions = {{"NEAR_FEATURE_DOOR", 11}, {"ENTRANCE", 12},
                                                    {"TUNNEL_LEFT", 6},        {"TUNNEL_RIGHT", 6},
                                                    {"TUNNEL_CENTER", 1},      {"SIGN_CENTER", 0},
                                                    {"sign", 6}};
std::map<std::string, int> BS013Features(int wo, int npc, int home) {
  return {{"DOOR", 42},  {"REGION_FEATURE", 11}, {"ORE", 3},   {"SEAM", 1},  {"OBSTRUCTION", 4},
          {"BONES", 1},  {"MOONSTONE", 2},       {"WO", wo},   {"NPC", npc}, {"HOME", home}};
}
const std::map<std::string, int> kBS114Positions = {{"NEAR_FEATURE_DOOR", 8}, {"ENTRANCE", 8}, {"TUNNEL_CENTER", 2},
                                                    {"SIGN_LEFT", 2},         {"SIGN_RIGHT", 2}};
const std::map<int, int> kBS114RegionDoors = {{0, 1},  {1, 6},  {2, 1},  {3, 3},  {4, 1},  {5, 1},  {6, 2},
                                              {7, 1},  {8, 2},  {9, 1},  {10, 2}, {11, 2}, {12, 3}, {13, 1},
                                              {14, 2}, {15, 1}, {16, 2}, {17, 3}, {18, 1}};
std::map<std::string, int> BS114Features(int wo, int npc, int home) {
  return {{"DOOR", 36}, {"REGION_FEATURE", 8}, {"ORE", 3},  {"SEAM", 2},   {"BONES", 1},
          {"MOONSTONE", 2}, {"WO", wo},        {"NPC", npc}, {"HOME", home}};
}
const std::vector<int> kBS115Featureless = {9, 16, 17, 18, 19, 20, 27};
const std::map<std::string, int> kBS115Positions = {{"sign", 4}, {"TUNNEL_CENTER", 2}, {"NEAR_FEATURE_DOOR", 8},
                                                    {"ENTRANCE", 8}};
const std::map<int, int> kBS115RegionDoors = {{0, 1}, {1, 6},  {2, 1},  {3, 1},  {4, 2},  {5, 1},  {6, 1},  {7, 2},
                                              {8, 4}, {9, 1},  {10, 2}, {11, 1}, {12, 2}, {13, 1}, {14, 3}, {15, 1}};
std::map<std::string, int> BS115Features(int wo, int npc, int home) {
  return {{"DOOR", 30},  {"REGION_FEATURE", 8}, {"ORE", 3},   {"SEAM", 2},  {"OBSTRUCTION", 1},
          {"BONES", 1},  {"MOONSTONE", 2},      {"WO", wo},   {"NPC", npc}, {"HOME", home}};
}
// The bone/silver layouts b4_14, b5_13, b5_14 and b5_15.
const std::vector<int> kBS414Forest = {2, 3, 4, 5, 14};
const std::vector<int> kBS414Featureless = {4, 9, 11, 18, 19, 20, 28, 33, 35};
const std::map<std::string, int> kBS414Features2 = {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"ORE", 3},
                                                    {"NPC", 3},   {"WO", 3},             {"HOME", 2},
                                                    {"MOONSTONE", 2}, {"SEAM", 1},       {"BONES", 1}};
const std::map<std::string, int> kBS414Features5 = {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"ORE", 3},   {"NPC", 3},
                                                    {"WO", 5},    {"HOME", 3},           {"MOONSTONE", 2},
                                                    {"SEAM", 1},  {"BONES", 1},          {"MOB_GROUP", 1},
                                                    {"TREES", 1}};
const std::vector<int> kBS513Forest = {1, 2, 3, 4, 9, 14, 19};
const std::map<int, int> kBS513Children = {{9, 4}, {14, 2}, {19, 4}};
const std::vector<int> kBS513Featureless = {12, 23, 27, 30, 39, 40, 41, 43};
// Typed from the features table and each variant's changes.
const std::map<std::string, int> kBS513Features3 = {
    {"DOOR", 44}, {"REGION_FEATURE", 9}, {"ORE", 3},       {"WO", 6},    {"NPC", 6},   {"HOME", 4},
    {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"BONES", 1}, {"SEAM", 1}};
const std::map<std::string, int> kBS513Features1 = {
    {"DOOR", 44}, {"REGION_FEATURE", 9}, {"ORE", 3},       {"WO", 4},    {"NPC", 5},   {"HOME", 3},
    {"OBSTRUCTION", 2}, {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"BONES", 1}, {"SEAM", 1}};
const std::map<std::string, int> kBS513Features5 = {
    {"DOOR", 44},       {"REGION_FEATURE", 9}, {"ORE", 3},            {"WO", 5},    {"NPC", 4},
    {"HOME", 3},        {"OBSTRUCTION", 2},    {"MOONSTONE", 2},      {"GIVE_TO_PLAYER", 1},
    {"TREES", 1},       {"BONES", 1},          {"SEAM", 1},           {"MOB_GROUP", 1}};
const std::vector<int> kBS514Forest = {1, 2, 3, 4, 9, 11, 13};
const std::map<int, int> kBS514Children = {{9, 2}, {11, 4}, {13, 4}};
const std::vector<int> kBS514Featureless = {17, 21, 24, 33, 34, 35, 48};
const std::map<std::string, int> kBS514Features3 = {
    {"DOOR", 44}, {"REGION_FEATURE", 9}, {"NPC", 5},  {"WO", 4},          {"ORE", 3},   {"HOME", 3},
    {"GIVE_TO_PLAYER", 2}, {"MOONSTONE", 2}, {"SEAM", 2}, {"OBSTRUCTION", 2}, {"TREES", 1}, {"BONES", 1}};
const std::map<std::string, int> kBS514Features5 = {
    {"DOOR", 44}, {"REGION_FEATURE", 9}, {"NPC", 6},  {"WO", 6},          {"ORE", 3},   {"HOME", 4},
    {"GIVE_TO_PLAYER", 2}, {"MOONSTONE", 2}, {"SEAM", 2}, {"OBSTRUCTION", 2}, {"TREES", 1}, {"BONES", 1}};
const std::map<std::string, int> kBS514Keys = {{"Item key_iron", 50}, {"Item key_bone", 50}};
const std::vector<int> kBS515Forest = {1, 2, 3, 4, 7, 9};
const std::map<int, int> kBS515Children = {{7, 2}, {9, 4}};
const std::vector<int> kBS515Featureless = {13, 29, 30, 31, 33};
const std::map<std::string, int> kBS515Features0 = {
    {"DOOR", 42}, {"REGION_FEATURE", 9}, {"WO", 7},   {"NPC", 5},       {"HOME", 4},  {"ORE", 3},
    {"MOONSTONE", 2}, {"TREES", 1},      {"BONES", 1}, {"MOB_GROUP", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}};
const std::map<std::string, int> kBS515Features2 = {
    {"DOOR", 42}, {"REGION_FEATURE", 9}, {"WO", 8},   {"NPC", 6},       {"HOME", 5},  {"ORE", 3},
    {"MOONSTONE", 2}, {"TREES", 1},      {"BONES", 1}, {"MOB_GROUP", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}};
const std::map<std::string, int> kBS515Features4 = {
    {"DOOR", 42}, {"REGION_FEATURE", 9}, {"WO", 7},   {"NPC", 4},       {"HOME", 4},  {"ORE", 3},
    {"MOONSTONE", 2}, {"TREES", 1},      {"BONES", 1}, {"MOB_GROUP", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}};
// The bone/silver layouts b1_16, b2_12, b3_5, b3_6, b4_12 and b4_13.
const std::vector<int> kB3BoneSilver = {0, 4, 8, 6};
const std::map<std::string, int> kB116Features = {{"DOOR", 20}, {"REGION_FEATURE", 4}, {"ORE", 3}, {"SEAM", 2},
                                                  {"BONES", 1}, {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 1},
                                                  {"HOME", 4},  {"WO", 6},        {"NPC", 6}};
const std::vector<int> kB116Featureless = {4, 11, 15, 16, 17, 18, 21};
const std::map<int, int> kB116RegionDoors = {{0, 1}, {1, 4}, {2, 1}, {3, 2}, {4, 1}, {5, 2},
                                             {6, 2}, {7, 2}, {8, 1}, {9, 3}, {10, 1}};
const std::map<std::string, int> kB212Features = {{"DOOR", 30}, {"REGION_FEATURE", 9}, {"ORE", 3}, {"SEAM", 1},
                                                  {"BONES", 1}, {"OBSTRUCTION", 3}, {"MOONSTONE", 2},
                                                  {"HOME", 4},  {"WO", 6},          {"NPC", 6}};
const std::vector<int> kB212Featureless = {15, 20, 21, 22, 23, 24, 26, 35};
const std::map<std::string, int> kB212Positions = {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}};
const std::map<int, int> kB212RegionDoors = {{1, 6}, {3, 2}, {10, 3}};
const std::vector<int> kB35Forest = {0, 1, 2, 3, 4, 9, 14};
const std::map<int, int> kB35Children = {{4, 3}, {9, 3}, {14, 3}};
const std::vector<int> kB35Featureless = {1, 7, 22, 24, 29, 31, 32, 33, 34, 42, 47, 50};
const std::map<std::string, int> kB35Features = {{"DOOR", 40}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"SEAM", 2},
                                                 {"OBSTRUCTION", 2}, {"TREES", 1}, {"BONES", 1}, {"MOONSTONE", 2},
                                                 {"HOME", 3}, {"WO", 4}, {"NPC", 5}};
const std::map<int, int> kB35RegionDoors = {{0, 6}, {5, 2}, {8, 2}, {10, 2}, {11, 1}, {12, 4}, {17, 2}};
const std::vector<int> kB36Forest = {0, 1, 2, 3, 5, 10, 15};
const std::map<int, int> kB36Children = {{5, 3}, {10, 3}, {15, 3}};
const std::vector<int> kB36Featureless = {1, 8, 13, 20, 25, 27, 28, 29, 31, 41, 45, 50};
const std::map<std::string, int> kB36Features = {{"DOOR", 44}, {"REGION_FEATURE", 8}, {"ORE", 3}, {"SEAM", 1},
                                                 {"TREES", 1}, {"BONES", 1}, {"OBSTRUCTION", 1}, {"MOONSTONE", 2},
                                                 {"GIVE_TO_PLAYER", 2}, {"HOME", 3}, {"WO", 4}, {"NPC", 5}};
const std::map<std::string, int> kB36Positions = {{"SIGN_LEFT", 7}, {"SIGN_RIGHT", 5}};
const std::map<std::string, int> kB36Keys = {{"Item key_silver", 52}, {"Item key_iron", 52}};
const std::map<int, int> kB36RegionDoors = {{0, 7}, {6, 2}, {7, 2}, {12, 4}, {18, 3}};
const std::vector<int> kB412Featureless = {4, 9, 11, 20, 21, 22, 24, 25, 34, 37};
const std::map<int, int> kB412RegionDoors = {{2, 4}, {8, 2}, {9, 5}};

const StatedCounts kStated[] = {
    {"b1_0_bone_iron_2", 19, 41, 65, 36, 40, kBoneIron, 8, 11, kB10Forest, 22, kB10Children, kB10Featureless,
     kB10Features, kIronCoal, 6, 2, {}, 18, {}, 0, {}, {{"Item key_iron", 41}}, {}, {{1, 6}}},
    {"b1_0_bone_iron_5", 19, 41, 69, 36, 40, kBoneIron, 8, 11, kB10Forest, 22, kB10Children, kB10Featureless,
     {{"DOOR", 36}, {"REGION_FEATURE", 8}, {"WO", 6}, {"NPC", 5}, {"HOME", 4}, {"ORE", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"SEAM", 1}, {"BONES", 1}, {"MOB_GROUP", 1}},
     kIronCoal, 6, 2, {}, 18, {}, 0, {}, {{"Item key_iron", 41}}, {{15, 15}, {40, 2}}, {{1, 6}}},
    {"b1_0_bone_iron_0", 19, 41, 65, 36, 40, kBoneIron, 8, 11, kB10Forest, 22, kB10Children, kB10Featureless,
     kB10Features, kIronCoal, 6, 2, {}, 18, {}, 0, {}, {{"Item key_iron", 41}}, {{2, 5}, {37, 1}}, {{1, 6}}},
    {"b1_1_bone_iron_3", 15, 38, 58, 28, 37, kBoneIron, 8, 10, kB11Forest, 22, kB11Children, kB11Featureless,
     kB11Features, kIronCoal, 4, 4, {}, 14, {}, 0, {}, kB11Keys, {{0, 3}}, kB11RegionDoors},
    {"b1_1_bone_iron_2", 15, 38, 58, 28, 37, kBoneIron, 8, 10, kB11Forest, 22, kB11Children, kB11Featureless,
     kB11Features, kIronCoal, 4, 4, {}, 14, {}, 0, {}, kB11Keys, {{10, 2}}, kB11RegionDoors},
    {"b1_1_bone_iron_1", 15, 38, 58, 28, 37, kBoneIron, 8, 10, kB11Forest, 22, kB11Children, kB11Featureless,
     kB11Features, kIronCoal, 4, 4, {}, 14, {}, 0, {}, kB11Keys, {{10, 2}}, kB11RegionDoors},
    {"b1_2_bone_iron_5", 21, 47, 72, 40, 46, kBoneIron, 7, 10, kB12Forest, 21, kB12Children, kB12Featureless,
     kB12Features5, kIronCoal, 6, 2, {}, 20, {}, 0, {}, {{"Item key_iron", 47}}, {}, kB12RegionDoors},
    {"b1_2_bone_iron_4", 21, 47, 72, 40, 46, kBoneIron, 7, 10, kB12Forest, 21, kB12Children, kB12Featureless,
     kB12Features5, kIronCoal, 6, 2, {}, 20, {}, 0, {}, {{"Item key_iron", 47}}, {}, kB12RegionDoors},
    {"b1_2_bone_iron_3", 21, 47, 69, 40, 46, kBoneIron, 7, 10, kB12Forest, 21, kB12Children, kB12Featureless,
     kB12Features3, kIronCoal, 6, 2, {}, 20, {}, 0, {}, {{"Item key_iron", 47}}, {}, kB12RegionDoors},
    {"b5_3_gold_iron_2", 25, 54, 84, 48, 53, kGoldIron, 17, 18, kB53Forest, 36, kB53Children,
     {14, 27, 37, 38, 39, 41}, kB53Features2, kIronCoalGold, 4, 0, {}, 24, {}, 0, {{5, 54}}, {}, {}, {}},
    {"b5_3_gold_iron_0", 25, 54, 84, 48, 53, kGoldIron, 17, 18, kB53Forest, 36, kB53Children,
     {14, 20, 27, 37, 38, 39, 41}, kB53Features2, kIronCoalGold, 4, 0, {}, 24, {2, 40}, 5, {{5, 54}}, {}, {}, {}},
    {"b5_3_gold_iron_5", 25, 54, 88, 48, 53, kGoldIron, 17, 18, kB53Forest, 36, kB53Children,
     {14, 20, 27, 37, 38, 39, 41},
     {{"DOOR", 48}, {"REGION_FEATURE", 9}, {"WO", 8}, {"ORE", 6}, {"HOME", 4}, {"NPC", 4}, {"OBSTRUCTION", 3},
      {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"TREES", 1}, {"SEAM", 1}},
     kIronCoalGold, 4, 0, {}, 24, {2, 40}, 5, {{4, 26}, {5, 28}}, {}, {}, {}},
    {"b5_4_gold_iron_2", 24, 52, 87, 46, 51, kGoldIron, 15, 16, kB54Forest, 33, kB54Children, kB54Featureless,
     {{"DOOR", 46}, {"WO", 10}, {"REGION_FEATURE", 8}, {"ORE", 6}, {"NPC", 5}, {"HOME", 5}, {"MOONSTONE", 2},
      {"MOB_GROUP", 2}, {"TREES", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}},
     kIronCoalGold, 4, 0, kB54AllPositions, 23, {}, 0, {{6, 52}}, {{"General 96", 52}, {"General 97", 52}}, {}, {}},
    {"b5_4_gold_iron_4", 24, 52, 79, 46, 51, kGoldIron, 15, 16, kB54Forest, 33, kB54Children, kB54Featureless,
     {{"DOOR", 46}, {"REGION_FEATURE", 8}, {"ORE", 6}, {"WO", 6}, {"NPC", 4}, {"HOME", 3}, {"MOONSTONE", 2},
      {"TREES", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"MOB_GROUP", 1}},
     kIronCoalGold, 4, 0, {}, 23, {}, 0, {{5, 52}}, {{"General 96", 0}}, {}, {}},
    {"b5_4_gold_iron_5", 24, 52, 83, 46, 51, kGoldIron, 15, 16, kB54Forest, 33, kB54Children, kB54Featureless,
     {{"DOOR", 46}, {"REGION_FEATURE", 8}, {"WO", 8}, {"ORE", 6}, {"NPC", 4}, {"HOME", 4}, {"MOONSTONE", 2},
      {"MOB_GROUP", 2}, {"TREES", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}},
     kIronCoalGold, 4, 0, kB54AllPositions, 23, {}, 0, {}, {{"General 96", 0}, {"Mining ORE 2", 31}}, {}, {}},
    {"b0_4_iron_silver_3", 15, 34, 66, 28, 33, kIronSilver, 8, 9, kB04Forest, 17, kB04Children,
     {10, 18, 19, 20, 29},
     {{"DOOR", 28}, {"REGION_FEATURE", 9}, {"WO", 8}, {"ORE", 6}, {"NPC", 5}, {"HOME", 4}, {"SEAM", 2},
      {"MOONSTONE", 2}, {"TREES", 1}, {"MOB_GROUP", 1}},
     kIronCoalSilver, 6, 0, {{"ENTRANCE", 9}, {"tunnel", 4}, {"sign", 6}, {"NEAR_FEATURE_DOOR", 9}}, 14, {}, 0,
     {{6, 34}}, {}, {}, {}},
    {"b0_4_iron_silver_5", 15, 34, 70, 28, 33, kIronSilver, 8, 9, kB04Forest, 17, kB04Children,
     {10, 18, 19, 20, 29},
     {{"DOOR", 28}, {"WO", 10}, {"REGION_FEATURE", 9}, {"ORE", 6}, {"HOME", 5}, {"NPC", 5}, {"MOB_GROUP", 2},
      {"SEAM", 2}, {"MOONSTONE", 2}, {"TREES", 1}},
     kIronCoalSilver, 6, 0, {}, 14, {2}, 6, {{6, 34}}, {}, {{16, 19}}, {}},
    {"b0_4_iron_silver_2", 15, 34, 70, 28, 33, kIronSilver, 8, 9, kB04Forest, 17, kB04Children,
     {10, 18, 19, 20, 29},
     {{"DOOR", 28}, {"WO", 10}, {"REGION_FEATURE", 9}, {"ORE", 6}, {"HOME", 5}, {"NPC", 5}, {"MOB_GROUP", 2},
      {"SEAM", 2}, {"MOONSTONE", 2}, {"TREES", 1}},
     kIronCoalSilver, 6, 0, {}, 14, {2}, 6, {{5, 12}, {6, 22}}, {},
     {{16, 20}}, {}},
    {"b0_5_iron_silver_4", 21, 47, 80, 40, 46, kIronSilver, 11, 12, kB05Forest, 23, kB05Children,
     {23, 24, 26, 34, 38, 42, 45},
     {{"DOOR", 40}, {"REGION_FEATURE", 10}, {"ORE", 6}, {"WO", 6}, {"NPC", 4}, {"HOME", 3}, {"OBSTRUCTION", 3},
      {"SEAM", 2}, {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 2}, {"MOB_GROUP", 1}, {"TREES", 1}},
     kIronCoalSilver, 6, 4, {}, 20, {}, 0, {{8, 47}}, {{"Item key_bone", 47}, {"Item key_silver", 47}}, {}, {}},
    {"b0_5_iron_silver_3", 21, 47, 79, 40, 46, kIronSilver, 11, 12, kB05Forest, 23, kB05Children,
     {23, 24, 26, 34, 38, 42},
     {{"DOOR", 40}, {"REGION_FEATURE", 10}, {"ORE", 6}, {"WO", 6}, {"NPC", 3}, {"HOME", 3}, {"OBSTRUCTION", 3},
      {"SEAM", 2}, {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 2}, {"MOB_GROUP", 1}, {"TREES", 1}},
     kIronCoalSilver, -1, 4, {}, 20, {}, 0, {{7, 47}}, {{"General 65", 0}}, {}, {}},
    {"b0_5_iron_silver_2", 21, 47, 84, 40, 46, kIronSilver, 11, 12, kB05Forest, 23, kB05Children,
     {23, 24, 26, 34, 38, 42},
     {{"DOOR", 40}, {"REGION_FEATURE", 10}, {"WO", 8}, {"ORE", 6}, {"NPC", 4}, {"HOME", 4}, {"OBSTRUCTION", 3},
      {"SEAM", 2}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 2}, {"TREES", 1}},
     kIronCoalSilver, 6, 4,
     {{"ENTRANCE", 10}, {"NEAR_FEATURE_DOOR", 10}, {"TUNNEL_LEFT", 7}, {"TUNNEL_RIGHT", 7}, {"SIGN_LEFT", 3},
      {"SIGN_RIGHT", 3}},
     20, {2}, 6, {{7, 17}, {8, 30}}, {{"Mining ORE 2", 30}, {"Item key_bone", 47}, {"Item key_silver", 47}}, {},
     {}},
    {"b0_6_iron_silver_3", 20, 42, 74, 38, 41, kIronSilver, 9, 10, kB06Forest, 17, kB06Children,
     {7, 18, 19, 20, 22, 31, 37, 40}, kB06Features, kIronCoalSilver, 6, 0,
     {{"ENTRANCE", 11}, {"NEAR_FEATURE_DOOR", 11}, {"TUNNEL_LEFT", 5}, {"TUNNEL_RIGHT", 5}, {"SIGN_LEFT", 3},
      {"SIGN_RIGHT", 3}},
     19, {2}, 6, {{6, 42}}, {}, {}, {{1, 8}, {10, 6}}},
    {"b0_6_iron_silver_2", 20, 42, 74, 38, 41, kIronSilver, 9, 10, kB06Forest, 17, kB06Children,
     {18, 19, 20, 22, 31, 37, 40}, kB06Features, kIronCoalSilver, 6, 0, {}, 19, {2}, 6, {{6, 42}}, {}, {}, {}},
    {"b0_6_iron_silver_0", 20, 42, 74, 38, 41, kIronSilver, 9, 10, kB06Forest, 17, kB06Children,
     {7, 18, 19, 20, 22, 31, 37, 40}, kB06Features, kIronCoalSilver, 6, 0, {}, 19, {2}, 6, {{6, 42}}, {}, {}, {}},
    {"b5_2_bone_iron_5", 23, 49, 76, 44, 48, kBoneIron, 15, 16, kB52Forest, 31, kB52Children, kB52Featureless,
     kB52Features, kB52Ores, 4, 2, {{"sign", 4}}, 22, {}, 0, {}, {{"Item key_bone", 49}}, {{17, 7}},
     kB52RegionDoors},
    {"b5_2_bone_iron_3", 23, 49, 76, 44, 48, kBoneIron, 15, 16, kB52Forest, 31, kB52Children, kB52Featureless,
     kB52Features, kB52Ores, 4, 2, {{"sign", 4}}, 22, {}, 0, {}, {{"Item key_bone", 49}, {"Mining SMS 1", 20}}, {},
     kB52RegionDoors},
    {"b5_2_bone_iron_1", 23, 49, 76, 44, 48, kBoneIron, 15, 16, kB52Forest, 31, kB52Children, kB52Featureless,
     kB52Features, kB52Ores, 4, 2, {{"sign", 4}}, 22, {}, 0, {}, {{"Item key_bone", 49}}, {{17, 8}},
     kB52RegionDoors},
    {"b0_1_gold_iron_5", 20, 42, 79, 38, 41, kB0GoldIron, 9, 10, kB01Forest, 17, kB01Children, kB01Featureless,
     kB01Features, kIronCoalGold, -1, 0, {}, 19, {}, 0, {{6, 42}}, {}, {}, {{1, 8}}},
    {"b0_1_gold_iron_2", 20, 42, 79, 38, 41, kB0GoldIron, 9, 10, kB01Forest, 17, kB01Children, kB01Featureless,
     kB01Features, kIronCoalGold, -1, 0, {}, 19, {}, 0, {{6, 42}}, {}, {{16, 19}, {17, 1}}, {{1, 8}}},
    {"b0_1_gold_iron_0", 20, 42, 83, 38, 41, kB0GoldIron, 9, 10, kB01Forest, 17, kB01Children, kB01Featureless,
     {{"DOOR", 38}, {"REGION_FEATURE", 10}, {"WO", 10}, {"ORE", 6}, {"NPC", 5}, {"HOME", 5}, {"OBSTRUCTION", 3},
      {"MOONSTONE", 2}, {"MOB_GROUP", 2}, {"SEAM", 1}, {"TREES", 1}},
     kIronCoalGold, -1, 0, {}, 19, {}, 0, {{6, 42}}, {}, {{16, 22}}, {{1, 8}}},
    {"b0_2_gold_iron_4", 18, 38, 68, 34, 37, kB0GoldIron, 9, 10, kB02Forest, 15, kB02Children,
     {3, 15, 16, 18, 30, 36}, kB02Features, kIronCoalGold, -1, 0, {}, 17, {}, 0, {{5, 38}}, {{"General 97", 38}},
     {}, {}},
    {"b0_2_gold_iron_1", 18, 38, 68, 34, 37, kB0GoldIron, 9, 10, kB02Forest, 15, kB02Children,
     {3, 15, 16, 18, 30}, kB02Features, kIronCoalGold, -1, 0, {}, 17, {}, 0, {{5, 38}}, {{"General 97", 38}},
     {{2, 9}, {14, 14}}, {}},
    {"b0_2_gold_iron_5", 18, 38, 72, 34, 37, kB0GoldIron, 9, 10, kB02Forest, 15, kB02Children,
     {3, 15, 16, 18, 30, 33},
     {{"DOOR", 34}, {"REGION_FEATURE", 9}, {"WO", 8}, {"ORE", 6}, {"NPC", 4}, {"HOME", 4}, {"MOONSTONE", 2},
      {"MOB_GROUP", 2}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}},
     kIronCoalGold, -1, 0, {}, 17, {}, 0, {{4, 16}, {5, 22}}, {{"General 97", 38}, {"Mining ORE 2", 22}},
     {{2, 8}, {14, 17}}, {}},
    {"b0_3_gold_iron_5", 22, 51, 81, 42, 50, kB0GoldIron, 10, 11, kB03Forest, 21, kB03Children,
     {7, 11, 22, 23, 24, 26, 27, 31, 35, 40, 43, 46, 49},
     {{"DOOR", 42}, {"REGION_FEATURE", 10}, {"WO", 8}, {"ORE", 6}, {"NPC", 5}, {"HOME", 4}, {"MOONSTONE", 2},
      {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}, {"GIVE_TO_PLAYER", 1}},
     kIronCoalGold, 8, 2, {{"sign", 8}}, 21, {}, 0, {{7, 51}}, {{"Item key_gold", 51}}, {{20, 18}}, kB03RegionDoors},
    {"b0_3_gold_iron_3", 22, 51, 85, 42, 50, kB0GoldIron, 10, 11, kB03Forest, 21, kB03Children,
     {7, 11, 22, 23, 24, 26, 27, 31, 35, 40, 43},
     {{"DOOR", 42}, {"REGION_FEATURE", 10}, {"WO", 10}, {"ORE", 6}, {"NPC", 5}, {"HOME", 5}, {"MOONSTONE", 2},
      {"MOB_GROUP", 2}, {"SEAM", 1}, {"TREES", 1}, {"GIVE_TO_PLAYER", 1}},
     kIronCoalGold, 8, 2, {{"sign", 8}}, 21, {}, 0, {{6, 17}, {7, 34}}, {{"Item key_gold", 51}}, {{20, 19}},
     kB03RegionDoors},
    {"b0_3_gold_iron_1", 22, 51, 77, 42, 50, kB0GoldIron, 10, 11, kB03Forest, 21, kB03Children,
     {7, 11, 22, 23, 24, 26, 27, 31, 35, 40, 43, 46},
     {{"DOOR", 42}, {"REGION_FEATURE", 10}, {"ORE", 6}, {"WO", 6}, {"NPC", 4}, {"HOME", 3}, {"MOONSTONE", 2},
      {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}, {"GIVE_TO_PLAYER", 1}},
     kIronCoalGold, 8, 2, {{"sign", 8}}, 21, {}, 0, {{6, 51}}, {{"Item key_gold", 51}, {"General 96", 0}},
     {{20, 12}}, kB03RegionDoors},
    {"b1_3_gold_iron_5", 13, 31, 60, 24, 30, kGoldIron, 6, 8, kB13Forest, 17, kB13Children,
     {8, 17, 18, 19, 20, 23, 28}, kB13Features, kIronCoalGold, 2, 4, {}, 12, {}, 0, {{7, 31}}, kB13Keys,
     {{2, 9}, {4, 1}, {13, 15}, {21, 4}, {23, 0}, {28, 0}, {30, 3}}, kB13RegionDoors},
    {"b1_3_gold_iron_4", 13, 31, 60, 24, 30, kGoldIron, 6, 8, kB13Forest, 17, kB13Children, {8, 17, 18, 19, 20},
     kB13Features, kIronCoalGold, 2, 4, {}, 12, {}, 0, {{7, 31}}, kB13Keys,
     {{2, 6}, {4, 1}, {13, 14}, {21, 5}, {23, 2}, {28, 1}, {30, 3}}, kB13RegionDoors},
    {"b1_3_gold_iron_3", 13, 31, 68, 24, 30, kGoldIron, 6, 8, kB13Forest, 17, kB13Children,
     {8, 17, 18, 19, 20, 23, 28},
     {{"DOOR", 24}, {"WO", 10}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"NPC", 5}, {"HOME", 5}, {"GIVE_TO_PLAYER", 3},
      {"SEAM", 2}, {"MOONSTONE", 2}, {"MOB_GROUP", 2}, {"TREES", 1}, {"OBSTRUCTION", 1}},
     kIronCoalGold, 2, 4, {}, 12, {}, 0, {{7, 10}, {8, 21}},
     {{"Item key_gold", 31}, {"Item key_iron", 31}, {"General 96", 31}, {"Mining ORE 2", 21}},
     {{2, 8}, {4, 2}, {13, 22}, {21, 4}, {23, 0}, {28, 0}, {30, 4}}, kB13RegionDoors},
    {"b1_4_gold_iron_4", 13, 30, 60, 24, 29, kGoldIron, 4, 6, kB14Forest, 12, kB14Children,
     {4, 11, 12, 13, 14, 15, 17, 22},
     {{"DOOR", 24}, {"WO", 8}, {"REGION_FEATURE", 6}, {"ORE", 6}, {"NPC", 5}, {"HOME", 4}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"MOB_GROUP", 1}},
     kIronCoalGold, 4, 2, {}, 12, {}, 0, {{7, 30}}, kB14Tags, {{2, 7}, {4, 0}, {8, 19}, {29, 3}}, kB14RegionDoors},
    {"b1_4_gold_iron_5", 13, 30, 64, 24, 29, kGoldIron, 4, 6, kB14Forest, 12, kB14Children, kB14Featureless,
     kB14Features5, kIronCoalGold, 4, 2, {}, 12, {}, 0, {{7, 30}}, kB14Tags, {{2, 4}, {4, 3}, {8, 22}, {29, 4}},
     kB14RegionDoors},
    {"b1_4_gold_iron_3", 13, 30, 64, 24, 29, kGoldIron, 4, 6, kB14Forest, 12, kB14Children, kB14Featureless,
     kB14Features5, kIronCoalGold, 4, 2, {}, 12, {}, 0, {{7, 30}}, kB14Tags, {{2, 6}, {4, 1}, {8, 22}, {29, 4}},
     kB14RegionDoors},
    {"b1_5_gold_iron_1", 18, 41, 72, 34, 40, kGoldIron, 9, 11, kB15Forest, 23, kB15Children, kB15Featureless,
     kB15Features, kIronCoalGold, 4, 2, {}, 17, {}, 0, {{7, 41}}, {{"General 96", 41}, {"Item key_gold", 41}},
     {{19, 19}}, {{1, 7}}},
    {"b1_5_gold_iron_3", 18, 41, 72, 34, 40, kGoldIron, 9, 11, kB15Forest, 23, kB15Children, kB15Featureless,
     kB15Features, kIronCoalGold, 4, 2, {}, 17, {}, 0, {{7, 41}}, {{"General 96", 41}, {"Item key_gold", 41}},
     {{19, 16}}, {{1, 7}}},
    {"b1_5_gold_iron_2", 18, 41, 68, 34, 40, kGoldIron, 9, 11, kB15Forest, 23, kB15Children, kB15Featureless,
     {{"DOOR", 34}, {"REGION_FEATURE", 8}, {"WO", 6}, {"ORE", 6}, {"NPC", 4}, {"HOME", 3}, {"SEAM", 2},
      {"MOONSTONE", 2}, {"TREES", 1}, {"MOB_GROUP", 1}, {"GIVE_TO_PLAYER", 1}},
     kIronCoalGold, 4, 2, {}, 17, {}, 0, {{6, 41}}, {{"General 96", 0}, {"Item key_gold", 41}}, {{19, 15}},
     {{1, 7}}},
    {"b4_2_gold_iron_4", 18, 39, 70, 34, 38, kGoldIron, 1, 9, kB42Forest, 17, kB42Children, kB42Featureless,
     {{"DOOR", 34}, {"WO", 8}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"NPC", 5}, {"HOME", 4}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}},
     kIronCoalGold, 6, 2, {}, 17, {}, 0, {{5, 5}, {7, 34}}, {{"Item key_iron", 39}, {"General 96", 39}},
     {{1, 20}, {2, 2}, {3, 6}, {5, 2}, {8, 1}, {19, 1}, {38, 3}}, {}},
    {"b4_2_gold_iron_3", 18, 39, 71, 34, 38, kGoldIron, 1, 9, kB42Forest, 17, kB42Children,
     {4, 8, 13, 17, 18, 20, 27, 33, 37},
     {{"DOOR", 34}, {"ORE", 9}, {"WO", 8}, {"REGION_FEATURE", 7}, {"HOME", 4}, {"NPC", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}},
     {{"OT_IRON_ORE", 4}, {"OT_GOLD_ORE", 2}, {"OT_COAL", 3}}, 6, 2, {}, 17, {}, 0, {{3, 6}, {6, 5}, {7, 28}},
     {{"Item key_iron", 39}, {"General 96", 39}}, {{1, 18}, {2, 2}, {3, 9}, {5, 4}, {8, 0}, {19, 1}, {38, 2}}, {}},
    {"b4_2_gold_iron_5", 18, 39, 66, 34, 38, kGoldIron, 1, 9, kB42Forest, 17, kB42Children, kB42Featureless,
     {{"DOOR", 34}, {"REGION_FEATURE", 7}, {"WO", 6}, {"ORE", 6}, {"NPC", 4}, {"HOME", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}},
     kIronCoalGold, 6, 2, {}, 17, {}, 0, {{5, 5}, {6, 34}}, {{"Item key_iron", 39}, {"General 96", 0}},
     {{1, 16}, {2, 1}, {3, 4}, {5, 5}, {8, 1}, {19, 2}, {38, 2}}, {}},
    {"b4_3_gold_iron_0", 16, 35, 74, 30, 34, kGoldIron, 1, 10, kB43Forest, 20, kB43Children, kB43Featureless,
     {{"DOOR", 30}, {"WO", 10}, {"ORE", 9}, {"REGION_FEATURE", 7}, {"NPC", 5}, {"HOME", 5}, {"GIVE_TO_PLAYER", 2},
      {"MOONSTONE", 2}, {"TREES", 1}, {"MOB_GROUP", 1}, {"OBSTRUCTION", 1}, {"SEAM", 1}},
     {{"OT_GOLD_ORE", 2}, {"OT_IRON_ORE", 4}, {"OT_COAL", 3}}, 6, 4, {}, 15, {}, 0, {{7, 5}, {9, 30}},
     {{"Item key_gold", 35}, {"Item key_iron", 35}, {"General 32", 30}}, {{5, 2}, {24, 3}}, {{2, 4}}},
    {"b4_3_gold_iron_1", 16, 35, 68, 30, 34, kGoldIron, 1, 10, kB43Forest, 20, kB43Children, kB43Featureless,
     {{"DOOR", 30}, {"WO", 8}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"NPC", 5}, {"HOME", 4}, {"GIVE_TO_PLAYER", 2},
      {"MOONSTONE", 2}, {"TREES", 1}, {"MOB_GROUP", 1}, {"OBSTRUCTION", 1}, {"SEAM", 1}},
     kIronCoalGold, 6, 4, {}, 15, {}, 0, {{7, 12}, {8, 23}},
     {{"Item key_gold", 35}, {"Item key_iron", 35}, {"Mining DIG 1", 23}}, {{5, 2}, {24, 5}}, {{2, 4}}},
    {"b4_3_gold_iron_3", 16, 35, 64, 30, 34, kGoldIron, 1, 10, kB43Forest, 20, kB43Children, kB43Featureless,
     {{"DOOR", 30}, {"REGION_FEATURE", 7}, {"WO", 6}, {"ORE", 6}, {"NPC", 4}, {"HOME", 3}, {"GIVE_TO_PLAYER", 2},
      {"MOONSTONE", 2}, {"TREES", 1}, {"MOB_GROUP", 1}, {"OBSTRUCTION", 1}, {"SEAM", 1}},
     kIronCoalGold, 6, 4, {}, 15, {}, 0, {{7, 35}},
     {{"Item key_gold", 35}, {"Item key_iron", 35}, {"General 96", 0}}, {{5, 5}, {24, 3}}, {{2, 4}}},
    {"b4_4_gold_iron_5", 17, 40, 62, 32, 39, kGoldIron, 1, 9, kB44Forest, 19, kB44Children, kB44Featureless,
     kB44Features, kIronCoalGold, 6, 0, {}, 16, {}, 0, {{2, 16}, {5, 24}},
     {{"Item key_gold", 0}, {"Item key_iron", 0}, {"General 96", 40}},
     {{1, 14}, {2, 2}, {3, 8}, {5, 2}, {19, 1}}, kB44RegionDoors},
    {"b4_4_gold_iron_4", 17, 40, 62, 32, 39, kGoldIron, 1, 9, kB44Forest, 19, kB44Children, kB44Featureless,
     kB44Features, kIronCoalGold, 6, 0, {}, 16, {}, 0, {{2, 14}, {5, 26}},
     {{"Item key_gold", 0}, {"Item key_iron", 0}, {"General 96", 40}},
     {{1, 14}, {2, 1}, {3, 8}, {5, 2}, {19, 2}}, kB44RegionDoors},
    {"b4_4_gold_iron_3", 17, 40, 63, 32, 39, kGoldIron, 1, 9, kB44Forest, 19, kB44Children, kB44Featureless,
     {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"WO", 6}, {"ORE", 6}, {"NPC", 4}, {"HOME", 3}, {"MOONSTONE", 2},
      {"MOB_GROUP", 1}, {"SEAM", 1}, {"TREES", 1}},
     kIronCoalGold, 6, 0, {}, 16, {}, 0, {{4, 14}, {5, 26}},
     {{"Item key_gold", 0}, {"Item key_iron", 0}, {"General 96", 0}},
     {{1, 15}, {2, 2}, {3, 4}, {5, 6}, {19, 1}}, kB44RegionDoors},
    {"b2_0_bone_iron_5", 21, 51, 71, 40, 50, kBoneIron, 7, 9, kB20Forest, 18, kB20Children, kB20Featureless54,
     {{"DOOR", 40}, {"REGION_FEATURE", 9}, {"NPC", 5}, {"WO", 4}, {"ORE", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}, {"BONES", 1}},
     kB20Ores, 2, 2, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 20, {}, 0, {}, kB20Carriers, {{14, 12}, {49, 2}}, {}},
    {"b2_0_bone_iron_4", 21, 51, 75, 40, 50, kBoneIron, 7, 9, kB20Forest, 18, kB20Children, kB20Featureless54,
     {{"DOOR", 40}, {"REGION_FEATURE", 9}, {"WO", 6}, {"NPC", 5}, {"HOME", 4}, {"ORE", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}, {"BONES", 1}, {"MOB_GROUP", 1}},
     kB20Ores, 2, 2, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 20, {}, 0, {}, kB20Carriers, {{14, 14}, {49, 3}}, {}},
    {"b2_0_bone_iron_1", 21, 51, 71, 40, 50, kBoneIron, 7, 9, kB20Forest, 18, kB20Children,
     {12, 17, 19, 20, 21, 23, 28, 32, 47},
     {{"DOOR", 40}, {"REGION_FEATURE", 9}, {"NPC", 5}, {"WO", 4}, {"ORE", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}, {"BONES", 1}},
     kB20Ores, 2, 2, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 20, {}, 0, {}, kB20Carriers, {{14, 13}, {49, 1}}, {}},
    {"b2_1_bone_iron_2", 16, 40, 62, 30, 39, kBoneIron, 8, 10, kB21Forest, 21, kB21Children,
     {15, 19, 21, 22, 23, 24, 26, 32, 38},
     {{"DOOR", 30}, {"REGION_FEATURE", 9}, {"NPC", 5}, {"WO", 4}, {"ORE", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 2}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}, {"BONES", 1}},
     kB21Ores, 0, 4, kB21Positions, 15, {}, 0, {}, {}, {{0, 3}, {17, 9}}, {{1, 6}}},
    {"b2_1_bone_iron_0", 16, 40, 58, 30, 39, kBoneIron, 8, 10, kB21Forest, 21, kB21Children,
     {15, 19, 21, 22, 23, 24, 26, 32, 38},
     {{"DOOR", 30}, {"REGION_FEATURE", 9}, {"NPC", 3}, {"WO", 3}, {"ORE", 3}, {"HOME", 2}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 2}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}, {"BONES", 1}},
     kB21Ores, 0, 4, kB21Positions, 15, {}, 0, {}, {}, {{0, 3}, {17, 9}}, {{1, 6}}},
    {"b2_1_bone_iron_5", 16, 40, 62, 30, 39, kBoneIron, 8, 10, kB21Forest, 21, kB21Children,
     {15, 19, 21, 22, 24, 26, 32, 35, 38},
     {{"DOOR", 30}, {"REGION_FEATURE", 9}, {"NPC", 5}, {"WO", 4}, {"ORE", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 2}, {"SEAM", 1}, {"OBSTRUCTION", 1}, {"TREES", 1}, {"BONES", 1}},
     kB21Ores, 0, 4, kB21Positions, 15, {}, 0, {}, {}, {{0, 3}, {17, 13}}, {{1, 6}}},
    {"b2_2_bone_iron_5", 16, 38, 61, 30, 37, kBoneIron, 7, 9, kB22Forest, 18, kB22Children,
     {12, 17, 18, 19, 20, 21, 28, 35}, kB22Features51, kB22Ores, 2, 2, kB22Signs, 15, {}, 0, {},
     {{"Mining DIG 2", 38}, {"Item key_iron", 38}}, {{14, 13}}, {}},
    {"b2_2_bone_iron_3", 16, 38, 62, 30, 37, kBoneIron, 7, 9, kB22Forest, 18, kB22Children, kB22Featureless,
     {{"DOOR", 30}, {"REGION_FEATURE", 9}, {"WO", 5}, {"NPC", 4}, {"HOME", 3}, {"ORE", 3}, {"SEAM", 2},
      {"MOONSTONE", 2}, {"TREES", 1}, {"BONES", 1}, {"GIVE_TO_PLAYER", 1}, {"MOB_GROUP", 1}},
     kB22Ores, 2, 2, kB22Signs, 15, {}, 0, {},
     {{"Mining DIG 2", 38}, {"Item key_iron", 38}, {"General 128", 0}}, {{14, 12}}, {}},
    {"b2_2_bone_iron_1", 16, 38, 61, 30, 37, kBoneIron, 7, 9, kB22Forest, 18, kB22Children, kB22Featureless,
     kB22Features51, kB22Ores, 2, 2, kB22Signs, 15, {}, 0, {}, {{"Mining DIG 2", 38}, {"Item key_iron", 38}},
     {{14, 13}}, {}},
    {"b4_0_bone_iron_2", 19, 44, 60, 36, 43, kBoneIron, 1, 11, {2, 3, 4, 5, 20}, 23, {{20, 3}},
     {4, 8, 12, 16, 23, 24, 26, 29, 33, 37, 43},
     {{"DOOR", 36}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"WO", 3}, {"NPC", 3}, {"HOME", 2}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"BONES", 1}, {"TREES", 1}, {"SEAM", 1}},
     {{"OT_IRON_ORE", 2}, {"OT_COAL", 1}}, 8, 2, {{"sign", 8}}, 18, {}, 0, {{2, 6}, {6, 38}},
     {{"Mining SMS 2", 44}, {"Item key_iron", 44}, {"Mining ORE 1", 38}, {"Mining DIG 1", 38}, {"Mining CHP 1", 38},
      {"General 128", 38}},
     {{18, 2}}, {{2, 4}, {11, 5}}},
    {"b5_0_bone_iron_3", 22, 46, 77, 44, 46, kBoneIron, 14, 15, kB50Forest, 30, kB50Children, {15, 31, 32, 33},
     kB50Features, kB50Ores, 4, 2, kB50Signs, 22, {}, 0, {{3, 18}, {6, 5}, {7, 23}},
     {{"Item key_iron", 46}, {"Mining DIG 2", 46}, {"General 129", 23}}, {{24, 10}, {25, 5}}, {}},
    {"b5_0_bone_iron_1", 22, 46, 77, 44, 46, kBoneIron, 14, 15, kB50Forest, 30, kB50Children, {15, 31, 32, 33},
     kB50Features, kB50Ores, 4, 2, kB50Signs, 22, {}, 0, {{3, 21}, {6, 8}, {7, 17}},
     {{"Item key_iron", 46}, {"Mining DIG 2", 46}, {"General 129", 17}}, {{2, 7}, {24, 8}}, {}},
    {"b5_0_bone_iron_0", 22, 46, 77, 44, 46, kBoneIron, 14, 15, kB50Forest, 30, kB50Children, {15, 31, 32, 33},
     kB50Features, kB50Ores, 4, 2, kB50Signs, 22, {}, 0, {{3, 15}, {6, 7}, {7, 24}},
     {{"Item key_iron", 46}, {"Mining DIG 2", 46}, {"General 129", 24}}, {{25, 8}, {39, 4}}, {}},
    {"b5_1_bone_iron_5", 25, 56, 82, 48, 55, kBoneIron, 16, 17, kB51Forest, 35, kB51Children, kB51Featureless,
     kB51Features, kB51Ores, 4, 2, kB51Signs, 24, {}, 0, {{3, 23}, {7, 33}},
     {{"Item key_gold", 56}, {"Mining DIG 2", 56}, {"General 129", 33}}, {{29, 9}, {34, 6}}, {}},
    {"b5_1_bone_iron_2", 25, 56, 82, 48, 55, kBoneIron, 16, 17, kB51Forest, 35, kB51Children, kB51Featureless,
     kB51Features, kB51Ores, 4, 2, kB51Signs, 24, {}, 0, {{3, 23}, {7, 33}},
     {{"Item key_gold", 56}, {"Mining DIG 2", 56}, {"General 129", 33}}, {{29, 4}, {34, 11}}, {}},
    {"b5_1_bone_iron_1", 25, 56, 82, 48, 55, kBoneIron, 16, 17, kB51Forest, 35, kB51Children, kB51Featureless,
     kB51Features, kB51Ores, 4, 2, kB51Signs, 24, {}, 0, {{3, 24}, {7, 32}},
     {{"Item key_gold", 56}, {"Mining DIG 2", 56}, {"General 129", 32}}, {{29, 6}, {34, 6}, {44, 4}}, {}},
    {"b1_9_bone_gold_3", 12, 31, 51, 22, 30, kBoneGold, 3, 5, kBG19Forest, 11, {{5, 4}}, kBG19Featureless,
     kBG19Features31, kGoldGoldCoal, 4, 0, kBG19Positions, 11, {}, 0, {}, {}, {{2, 5}, {7, 17}}, kBG19RegionDoors},
    {"b1_9_bone_gold_2", 12, 31, 47, 22, 30, kBoneGold, 3, 5, kBG19Forest, 11, {{5, 4}}, kBG19Featureless,
     kBG19Features2, kGoldGoldCoal, 4, 0, kBG19Positions, 11, {}, 0, {}, {}, {{2, 4}, {7, 12}}, kBG19RegionDoors},
    {"b1_9_bone_gold_1", 12, 31, 51, 22, 30, kBoneGold, 3, 5, kBG19Forest, 11, {{5, 4}}, kBG19Featureless,
     kBG19Features31, kGoldGoldCoal, 4, 0, kBG19Positions, 11, {}, 0, {}, {}, {{2, 4}, {7, 15}}, kBG19RegionDoors},
    {"b1_10_bone_gold_5", 12, 28, 55, 22, 27, kBoneGold, 7, 8, kBG110Forest, 15, kBG110Children, {9, 15, 16, 17, 18},
     kBG110Features, kGoldGoldCoal, 2, 2, kBG110Positions, 11, {}, 0, {}, {{"Item key_gold", 28}}, {{14, 14}},
     kBG110RegionDoors},
    {"b1_10_bone_gold_4", 12, 28, 55, 22, 27, kBoneGold, 7, 8, kBG110Forest, 15, kBG110Children, {9, 15, 16, 17, 18},
     kBG110Features, kGoldGoldCoal, 2, 2, kBG110Positions, 11, {}, 0, {}, {{"Item key_gold", 28}}, {{14, 16}},
     kBG110RegionDoors},
    {"b1_10_bone_gold_3", 12, 28, 55, 22, 27, kBoneGold, 7, 8, kBG110Forest, 15, kBG110Children,
     {9, 15, 16, 17, 18, 21}, kBG110Features, kGoldGoldCoal, 2, 2, kBG110Positions, 11, {}, 0, {},
     {{"Item key_gold", 28}}, {{14, 17}}, kBG110RegionDoors},
    {"b1_11_bone_gold_5", 21, 48, 68, 40, 47, kBoneGold, 9, 12, kBG111Forest, 26, kBG111Children,
     {8, 21, 26, 27, 28, 29, 31, 32, 41}, kBG111Features, kGoldGoldCoal, 4, 0, kBG111Positions, 20, {}, 0, {}, {},
     {{19, 9}, {35, 2}}, kBG111RegionDoors},
    {"b1_11_bone_gold_4", 21, 48, 68, 40, 47, kBoneGold, 9, 12, kBG111Forest, 26, kBG111Children,
     {8, 21, 26, 27, 28, 29, 31, 41}, kBG111Features, kGoldGoldCoal, 4, 0, kBG111Positions, 20, {}, 0, {}, {},
     {{19, 6}, {35, 6}}, kBG111RegionDoors},
    {"b1_11_bone_gold_3", 21, 48, 68, 40, 47, kBoneGold, 9, 12, kBG111Forest, 26, kBG111Children,
     {8, 26, 27, 28, 29, 31, 32, 41}, kBG111Features, kGoldGoldCoal, 4, 0, kBG111Positions, 20, {}, 0, {}, {},
     {{19, 12}, {35, 1}}, kBG111RegionDoors},
    {"b2_7_bone_gold_3", 19, 45, 70, 36, 44, kBoneGold, 10, 12, kBG27Forest, 25, kBG27Children, kBG27Featureless,
     BG27Features({{"HOME", 3}, {"WO", 4}, {"NPC", 5}}), kGoldGoldCoal, 0, 4, kBG27Positions, 18, {}, 0, {},
     kBG27Keys, {{0, 3}}, kBG27RegionDoors},
    {"b2_7_bone_gold_2", 19, 45, 74, 36, 44, kBoneGold, 10, 12, kBG27Forest, 25, kBG27Children, kBG27Featureless,
     BG27Features({{"HOME", 4}, {"WO", 6}, {"NPC", 6}}), kGoldGoldCoal, 0, 4, kBG27Positions, 18, {}, 0, {},
     kBG27Keys, {{0, 3}}, kBG27RegionDoors},
    {"b2_7_bone_gold_5", 19, 45, 75, 36, 44, kBoneGold, 10, 12, kBG27Forest, 25, kBG27Children, kBG27Featureless,
     BG27Features({{"HOME", 4}, {"WO", 6}, {"NPC", 5}, {"TREES", 1}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 0, 4,
     kBG27Positions, 18, {}, 0, {}, kBG27Keys, {{0, 3}}, kBG27RegionDoors},
    {"b2_8_bone_gold_1", 20, 48, 75, 40, 48, kBoneGold, 9, 11, kBG28Forest, 22, kBG28Children,
     {16, 19, 22, 23, 24, 25, 28, 36}, kBG28Features10, kGoldGoldCoal, 2, 0, kBG28Positions, 20, {}, 0, {}, {}, {},
     kBG28RegionDoors},
    {"b2_8_bone_gold_0", 20, 48, 75, 40, 48, kBoneGold, 9, 11, kBG28Forest, 22, kBG28Children,
     {16, 19, 22, 23, 24, 25, 36}, kBG28Features10, kGoldGoldCoal, 2, 0, kBG28Positions, 20, {}, 0, {}, {}, {},
     kBG28RegionDoors},
    {"b2_8_bone_gold_5", 20, 48, 71, 40, 48, kBoneGold, 9, 11, kBG28Forest, 22, kBG28Children,
     {16, 19, 22, 23, 24, 25, 28, 36}, kBG28Features5, kGoldGoldCoal, 2, 0, kBG28Positions, 20, {}, 0, {},
     {{"General 96", 0}}, {}, kBG28RegionDoors},
    {"b2_9_bone_gold_3", 18, 42, 65, 34, 41, kBoneGold, 9, 11, kBG29Forest, 22, kBG29Children, kBG29Featureless,
     BG29Features({{"HOME", 3}, {"WO", 4}, {"NPC", 4}}), kGoldGoldCoal, 2, 0, kBG29Positions, 17, {2}, 5, {},
     {{"General 96", 42}, {"General 97", 0}}, {}, kBG29RegionDoors},
    {"b2_9_bone_gold_2", 18, 42, 71, 34, 41, kBoneGold, 9, 11, kBG29Forest, 22, kBG29Children, kBG29Featureless,
     BG29Features({{"HOME", 4}, {"WO", 7}, {"NPC", 5}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 2, 0, kBG29Positions, 17,
     {2}, 5, {}, {{"General 96", 42}, {"General 97", 42}, {"General 128", 0}}, {{16, 1}}, kBG29RegionDoors},
    {"b2_9_bone_gold_5", 18, 42, 67, 34, 41, kBoneGold, 9, 11, kBG29Forest, 22, kBG29Children, kBG29Featureless,
     BG29Features({{"HOME", 3}, {"WO", 5}, {"NPC", 4}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 2, 0, kBG29Positions, 17,
     {2}, 5, {}, {{"General 97", 42}, {"General 96", 0}}, {}, kBG29RegionDoors},
    {"b4_8_bone_gold_0", 20, 47, 69, 38, 46, kBoneGold, 1, 11, kBG48Forest, 23, {{20, 3}},
     {4, 8, 12, 14, 24, 25, 26, 42, 44}, BG48Features({{"HOME", 4}, {"WO", 5}, {"NPC", 6}}), kGoldGoldCoal, 8, 0,
     kBG48Positions, 19, {}, 0, {}, {}, {}, {}},
    {"b4_8_bone_gold_5", 20, 47, 67, 38, 46, kBoneGold, 1, 11, kBG48Forest, 23, {{20, 3}},
     {4, 8, 12, 14, 24, 25, 26, 42, 44}, BG48Features({{"HOME", 3}, {"WO", 4}, {"NPC", 5}, {"TREES", 1}}),
     kGoldGoldCoal, 8, 0, kBG48Positions, 19, {}, 0, {}, {}, {}, {}},
    {"b4_8_bone_gold_3", 20, 47, 66, 38, 46, kBoneGold, 1, 11, kBG48Forest, 23, {{20, 3}},
     {4, 8, 12, 14, 18, 24, 25, 26, 42, 44}, BG48Features({{"HOME", 3}, {"WO", 4}, {"NPC", 5}}), kGoldGoldCoal, 8, 0,
     kBG48Positions, 19, {}, 0, {}, {}, {}, {}},
    {"b4_9_bone_gold_4", 17, 38, 63, 32, 37, kBoneGold, 1, 9, kBG49Forest, 17, {{14, 3}}, kBG49Featureless,
     BG49Features({{"HOME", 4}, {"WO", 6}, {"NPC", 4}, {"TREES", 1}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 6, 0,
     kBG4Positions, 16, {}, 0, kBG4ShortTags, kBG4Carriers, {{1, 16}}, {{2, 4}, {9, 5}}},
    {"b4_9_bone_gold_2", 17, 38, 58, 32, 37, kBoneGold, 1, 9, kBG49Forest, 17, {{14, 3}}, kBG49Featureless,
     BG49Features({{"HOME", 3}, {"WO", 4}, {"NPC", 4}}), kGoldGoldCoal, 6, 0, kBG4Positions, 16, {}, 0,
     kBG4ShortTags, kBG4Carriers, {{1, 13}}, {{2, 4}, {9, 5}}},
    {"b4_9_bone_gold_5", 17, 38, 55, 32, 37, kBoneGold, 1, 9, kBG49Forest, 17, {{14, 3}},
     {4, 8, 11, 18, 19, 20, 32, 35}, BG49Features({{"HOME", 2}, {"WO", 3}, {"NPC", 3}}), kGoldGoldCoal, 6, 0,
     kBG4Positions, 16, {}, 0, kBG4ShortTags, kBG4Carriers, {{1, 10}}, {{2, 4}, {9, 5}}},
    {"b4_10_bone_gold_5", 17, 38, 54, 32, 37, kBoneGold, 1, 8, kBG410Forest, 14, {{11, 3}}, kBG410Featureless,
     kBG410Features, kGoldGoldCoal, 6, 0, kBG4Positions, 16, {}, 0, kBG4ShortTags, kBG4Carriers, {{1, 10}},
     {{2, 4}, {8, 5}}},
    {"b4_10_bone_gold_4", 17, 38, 55, 32, 37, kBoneGold, 1, 8, kBG410Forest, 14, {{11, 3}}, kBG410Featureless,
     {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"HOME", 2}, {"WO", 3}, {"NPC", 3}, {"ORE", 3}, {"MOONSTONE", 2},
      {"SEAM", 1}, {"BONES", 1}, {"TREES", 1}},
     kGoldGoldCoal, 6, 0, kBG4Positions, 16, {}, 0, {{3, 4}, {6, 34}},
     {{"Mining SMS 2", 38}, {"General 97", 38}, {"Mining DIG 1", 38}}, {{1, 10}}, {{2, 4}, {8, 5}}},
    {"b4_10_bone_gold_0", 17, 38, 54, 32, 37, kBoneGold, 1, 8, kBG410Forest, 14, {{11, 3}}, kBG410Featureless,
     kBG410Features, kGoldGoldCoal, 6, 0, kBG4Positions, 16, {}, 0, kBG4ShortTags, kBG4Carriers, {{1, 10}},
     {{2, 4}, {8, 5}}},
    {"b5_9_bone_gold_4", 24, 50, 79, 46, 49, kBoneGold, 15, 16, kBG59Forest, 31, kBG59Children, kBG59Featureless,
     BG59Features({{"WO", 5}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 4, 2, kBG59Positions, 23, {}, 0,
     {{4, 21}, {6, 22}, {7, 7}}, kBG59Keys, {{0, 3}}, kBG59RegionDoors},
    {"b5_9_bone_gold_2", 24, 50, 77, 46, 49, kBoneGold, 15, 16, kBG59Forest, 31, kBG59Children, kBG59Featureless,
     BG59Features({{"WO", 4}}), kGoldGoldCoal, 4, 2, kBG59Positions, 23, {}, 0, {{4, 20}, {7, 6}, {8, 24}},
     kBG59Keys, {{0, 3}}, kBG59RegionDoors},
    {"b5_9_bone_gold_5", 24, 50, 79, 46, 49, kBoneGold, 15, 16, kBG59Forest, 31, kBG59Children, kBG59Featureless,
     BG59Features({{"WO", 5}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 4, 2, kBG59Positions, 23, {}, 0,
     {{4, 18}, {7, 32}}, kBG59Keys, {{0, 3}}, kBG59RegionDoors},
    {"b5_10_bone_gold_0", 22, 48, 82, 42, 47, kBoneGold, 13, 14, kBG510Forest, 27, kBG510Children, kBG510Featureless,
     BG510Features({{"HOME", 5}, {"WO", 8}, {"NPC", 6}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 4, 0, kBG5Positions, 21,
     {}, 0, {{4, 13}, {6, 12}, {7, 9}, {8, 14}}, {{"General 96", 48}, {"Item key_silver", 0}, {"Item key_bone", 0}},
     {}, kBG510RegionDoors},
    {"b5_10_bone_gold_3", 22, 48, 74, 42, 47, kBoneGold, 13, 14, kBG510Forest, 27, kBG510Children, kBG510Featureless,
     BG510Features({{"HOME", 3}, {"WO", 4}, {"NPC", 5}}), kGoldGoldCoal, 4, 0, kBG5Positions, 21, {}, 0,
     {{3, 14}, {6, 6}, {7, 28}}, {{"General 96", 0}, {"Item key_silver", 0}, {"Item key_bone", 0}}, {},
     kBG510RegionDoors},
    {"b5_10_bone_gold_1", 22, 48, 75, 42, 47, kBoneGold, 13, 14, kBG510Forest, 27, kBG510Children, kBG510Featureless,
     BG510Features({{"HOME", 3}, {"WO", 5}, {"NPC", 4}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 4, 0, kBG5Positions, 21,
     {}, 0, {{3, 18}, {5, 7}, {6, 23}}, {{"General 96", 0}, {"Item key_silver", 0}, {"Item key_bone", 0}}, {},
     kBG510RegionDoors},
    {"b5_11_bone_gold_5", 22, 49, 81, 42, 48, kBoneGold, 13, 14, kBG511Forest, 28, kBG511Children, kBG511Featureless,
     BG511Features({{"HOME", 4}, {"WO", 6}, {"NPC", 6}}), kGoldGoldCoal, 4, 4, kBG5Positions, 21, {}, 0,
     {{6, 21}, {9, 20}, {10, 8}}, kBG511Keys, {{0, 5}}, kBG511RegionDoors},
    {"b5_11_bone_gold_1", 22, 49, 85, 42, 48, kBoneGold, 13, 14, kBG511Forest, 28, kBG511Children, kBG511Featureless,
     BG511Features({{"HOME", 5}, {"WO", 8}, {"NPC", 6}, {"MOB_GROUP", 1}}), kGoldGoldCoal, 4, 4, kBG5Positions, 21,
     {}, 0, {{6, 20}, {9, 17}, {10, 12}}, kBG511Keys, {{0, 5}}, kBG511RegionDoors},
    {"b5_11_bone_gold_4", 22, 49, 76, 42, 48, kBoneGold, 13, 14, kBG511Forest, 28, kBG511Children, kBG511Featureless,
     BG511Features({{"HOME", 3}, {"WO", 4}, {"NPC", 4}}), kGoldGoldCoal, 4, 4, kBG5Positions, 21, {}, 0,
     {{5, 16}, {8, 10}, {9, 23}}, kBG511Keys, {{0, 5}}, kBG511RegionDoors},
    {"b1_6_iron_silver_4", 18, 42, 73, 34, 41, kIronSilverB, 8, 10, kB16Forest, 21, kB16Children, kB16Featureless,
     kB16Features, kIronCoalSilver, 2, 0, kB16Positions, 17, {}, 0, {{6, 42}}, {}, {}, kB16RegionDoors},
    {"b1_6_iron_silver_0", 18, 42, 73, 34, 41, kIronSilverB, 8, 10, kB16Forest, 21, kB16Children, kB16Featureless,
     kB16Features, kIronCoalSilver, 2, 0, kB16Positions, 17, {}, 0, {{6, 42}}, {}, {}, kB16RegionDoors},
    {"b1_6_iron_silver_5", 18, 42, 73, 34, 41, kIronSilverB, 8, 10, kB16Forest, 21, kB16Children, kB16Featureless,
     kB16Features, kIronCoalSilver, 2, 0, kB16Positions, 17, {}, 0, {{6, 42}}, {}, {}, kB16RegionDoors},
    {"b1_7_iron_silver_0", 15, 37, 63, 28, 36, kIronSilverB, 6, 9, {1, 2, 3, 4, 5, 10}, 20, {{5, 4}, {10, 4}},
     {8, 16, 20, 21, 22, 23, 30}, {{"DOOR", 28}, {"HOME", 4}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 5}, {"ORE", 6}, {"REGION_FEATURE", 6}, {"SEAM", 2}, {"TREES", 1}, {"WO", 8}}, kIronCoalSilver, -1, 0, {}, 14, {}, 0, {{6, 37}}, {}, {},
     kB17RegionDoors},
    {"b1_7_iron_silver_2", 15, 37, 67, 28, 36, kIronSilverB, 6, 9, {1, 2, 3, 4, 5, 10}, 20, {{5, 4}, {10, 4}},
     {8, 16, 20, 21, 22, 23, 30}, {{"DOOR", 28}, {"HOME", 5}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 5}, {"ORE", 6}, {"REGION_FEATURE", 6}, {"SEAM", 2}, {"TREES", 1}, {"WO", 10}}, kIronCoalSilver, -1, 0, {}, 14, {}, 0, {{5, 13}, {6, 24}}, {{"Mining ORE 1", 13}}, {},
     kB17RegionDoors},
    {"b1_7_iron_silver_5", 15, 37, 62, 28, 36, kIronSilverB, 6, 9, {1, 2, 3, 4, 5, 10}, 20, {{5, 4}, {10, 4}},
     {8, 16, 18, 20, 21, 22, 23, 30}, {{"DOOR", 28}, {"HOME", 4}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 3}, {"ORE", 6}, {"REGION_FEATURE", 6}, {"SEAM", 2}, {"TREES", 1}, {"WO", 8}}, kIronCoalSilver, -1, 0, {}, 14, {}, 0, {{4, 12}, {5, 25}}, {{"General 65", 0}}, {},
     kB17RegionDoors},
    {"b1_8_iron_silver_4", 17, 39, 69, 32, 38, kIronSilverB, 7, 9, {1, 2, 3, 4, 5, 11}, 18, {{5, 4}, {11, 4}},
     {15, 18, 19, 20, 21, 32}, {{"DOOR", 32}, {"GIVE_TO_PLAYER", 1}, {"HOME", 4}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 1}, {"ORE", 6}, {"REGION_FEATURE", 6}, {"SEAM", 2}, {"TREES", 1}, {"WO", 8}}, kIronCoalSilver, 4, 2, {{"SIGN_LEFT", 2}, {"SIGN_RIGHT", 2}}, 16, {}, 0, {{7, 39}}, {{"Item key_gold", 39}}, {{0, 2}},
     kB18RegionDoors},
    {"b1_8_iron_silver_2", 17, 39, 65, 32, 38, kIronSilverB, 7, 9, {1, 2, 3, 4, 5, 11}, 18, {{5, 4}, {11, 4}},
     {15, 18, 19, 20, 21, 32}, {{"DOOR", 32}, {"GIVE_TO_PLAYER", 1}, {"HOME", 3}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 4}, {"OBSTRUCTION", 1}, {"ORE", 6}, {"REGION_FEATURE", 6}, {"SEAM", 2}, {"TREES", 1}, {"WO", 6}}, kIronCoalSilver, 4, 2, {{"SIGN_LEFT", 2}, {"SIGN_RIGHT", 2}}, 16, {}, 0, {{7, 39}}, {{"Item key_gold", 39}}, {{0, 2}},
     kB18RegionDoors},
    {"b1_8_iron_silver_3", 17, 39, 73, 32, 38, kIronSilverB, 7, 9, {1, 2, 3, 4, 5, 11}, 18, {{5, 4}, {11, 4}},
     {15, 18, 19, 20, 21, 32}, {{"DOOR", 32}, {"GIVE_TO_PLAYER", 1}, {"HOME", 5}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 1}, {"ORE", 6}, {"REGION_FEATURE", 6}, {"SEAM", 2}, {"TREES", 1}, {"WO", 10}}, kIronCoalSilver, 4, 2, {{"SIGN_LEFT", 2}, {"SIGN_RIGHT", 2}}, 16, {}, 0, {{6, 6}, {7, 33}}, {{"Item key_gold", 39}, {"Mining ORE 2", 33}}, {{0, 2}},
     kB18RegionDoors},
    {"b2_4_iron_silver_1", 17, 41, 73, 34, 41, kIronSilverB, 9, 11, {1, 2, 3, 4, 9, 15}, 24, {{9, 4}, {15, 4}},
     {12, 18, 21, 24, 25, 26, 27}, {{"DOOR", 34}, {"HOME", 4}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 1}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 2}, {"TREES", 1}, {"WO", 8}}, kIronCoalSilver, -1, 0, {}, 17, {}, 0, {{6, 41}}, {}, {},
     kB24RegionDoors},
    {"b2_4_iron_silver_5", 17, 41, 77, 34, 41, kIronSilverB, 9, 11, {1, 2, 3, 4, 9, 15}, 24, {{9, 4}, {15, 4}},
     {12, 18, 21, 24, 25, 26, 27}, {{"DOOR", 34}, {"HOME", 5}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 1}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 2}, {"TREES", 1}, {"WO", 10}}, kIronCoalSilver, -1, 0, {}, 17, {}, 0, {{6, 41}}, {}, {},
     kB24RegionDoors},
    {"b2_4_iron_silver_3", 17, 41, 77, 34, 41, kIronSilverB, 9, 11, {1, 2, 3, 4, 9, 15}, 24, {{9, 4}, {15, 4}},
     {12, 18, 21, 24, 25, 26, 27}, {{"DOOR", 34}, {"HOME", 5}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 1}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 2}, {"TREES", 1}, {"WO", 10}}, kIronCoalSilver, -1, 0, {}, 17, {}, 0, {{5, 14}, {6, 27}}, {{"Mining ORE 2", 27}}, {},
     kB24RegionDoors},
    {"b2_5_iron_silver_5", 16, 36, 69, 30, 35, kIronSilverB, 8, 10, {1, 2, 3, 4, 6, 9}, 19, {{6, 4}, {9, 4}},
     {13, 18, 19, 20, 21, 22, 24}, {{"DOOR", 30}, {"HOME", 4}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 2}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 1}, {"TREES", 1}, {"WO", 8}}, kIronCoalSilver, 2, 0, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 15, {}, 0, {{6, 36}}, {}, {{15, 19}},
     kB25RegionDoors},
    {"b2_5_iron_silver_4", 16, 36, 73, 30, 35, kIronSilverB, 8, 10, {1, 2, 3, 4, 6, 9}, 19, {{6, 4}, {9, 4}},
     {13, 18, 19, 20, 21, 22, 24}, {{"DOOR", 30}, {"HOME", 5}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 2}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 1}, {"TREES", 1}, {"WO", 10}}, kIronCoalSilver, 2, 0, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 15, {}, 0, {{6, 36}}, {}, {{15, 22}},
     kB25RegionDoors},
    {"b2_5_iron_silver_2", 16, 36, 73, 30, 35, kIronSilverB, 8, 10, {1, 2, 3, 4, 6, 9}, 19, {{6, 4}, {9, 4}},
     {13, 18, 19, 20, 21, 22, 24}, {{"DOOR", 30}, {"HOME", 5}, {"MOB_GROUP", 2}, {"MOONSTONE", 2}, {"NPC", 5}, {"OBSTRUCTION", 2}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 1}, {"TREES", 1}, {"WO", 10}}, kIronCoalSilver, 2, 0, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 15, {}, 0, {{6, 36}}, {}, {{15, 20}},
     kB25RegionDoors},
    {"b2_6_iron_silver_5", 18, 44, 69, 36, 44, kIronSilverB, 8, 10, {1, 2, 3, 4, 6, 12}, 21, {{6, 4}, {12, 4}},
     {9, 18, 21, 22, 23, 24, 26, 27, 31, 35}, {{"DOOR", 36}, {"HOME", 3}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 4}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 1}, {"TREES", 1}, {"WO", 6}}, kIronCoalSilver, 2, 0, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 18, {}, 0, {{6, 44}}, {}, {},
     kB26RegionDoors},
    {"b2_6_iron_silver_4", 18, 44, 69, 36, 44, kIronSilverB, 8, 10, {1, 2, 3, 4, 6, 12}, 21, {{6, 4}, {12, 4}},
     {9, 18, 21, 22, 23, 24, 26, 27, 31, 35}, {{"DOOR", 36}, {"HOME", 3}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 4}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 1}, {"TREES", 1}, {"WO", 6}}, kIronCoalSilver, 2, 0, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 18, {}, 0, {{6, 44}}, {}, {},
     kB26RegionDoors},
    {"b2_6_iron_silver_1", 18, 44, 69, 36, 44, kIronSilverB, 8, 10, {1, 2, 3, 4, 6, 12}, 21, {{6, 4}, {12, 4}},
     {9, 15, 18, 21, 22, 23, 24, 26, 27, 31, 35}, {{"DOOR", 36}, {"HOME", 3}, {"MOB_GROUP", 1}, {"MOONSTONE", 2}, {"NPC", 4}, {"ORE", 6}, {"REGION_FEATURE", 9}, {"SEAM", 1}, {"TREES", 1}, {"WO", 6}}, kIronCoalSilver, 2, 0, {{"SIGN_LEFT", 1}, {"SIGN_RIGHT", 1}}, 18, {}, 0, {{6, 44}}, {}, {},
     kB26RegionDoors},
    {"b4_5_iron_silver_3", 16, 35, 67, 30, 34, kIronSilverB45, 1, 8, kB45Forest, 14, kB45Children, kB45Featureless,
     kB45Features03, kIronCoalSilver, 6, 0, kB45Positions, 15, {}, 0, {}, {{"Mining SMS 2", 35}}, {{1, 19}},
     kB45RegionDoors},
    {"b4_5_iron_silver_0", 16, 35, 67, 30, 34, kIronSilverB45, 1, 8, kB45Forest, 14, kB45Children, kB45Featureless,
     kB45Features03, kIronCoalSilver, 6, 0, kB45Positions, 15, {}, 0, {}, {{"Mining SMS 2", 35}}, {{1, 19}},
     kB45RegionDoors},
    {"b4_5_iron_silver_4", 16, 35, 62, 30, 34, kIronSilverB45, 1, 8, kB45Forest, 14, kB45Children, kB45Featureless,
     {{"DOOR", 30}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"WO", 6}, {"NPC", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"OBSTRUCTION", 2}, {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}},
     kIronCoalSilver, 6, 0, kB45Positions, 15, {}, 0, {}, {{"Mining SMS 2", 35}}, {{1, 14}, {3, 8}, {6, 2}},
     kB45RegionDoors},
    {"b4_6_iron_silver_5", 17, 40, 62, 32, 39, kIronSilverB45, 1, 9, kB46Forest, 19, kB46Children,
     {4, 8, 13, 15, 19, 20, 22, 30, 35, 39}, kB46Features, kIronCoalSilver, 8, 0, {}, 16, {}, 0, {},
     {{"Mining SMS 2", 40}, {"Mining ORE 1", 22}}, {{1, 14}, {21, 2}}, {}},
    {"b4_6_iron_silver_3", 17, 40, 62, 32, 39, kIronSilverB45, 1, 9, kB46Forest, 19, kB46Children, kB46Featureless,
     kB46Features, kIronCoalSilver, 8, 0, {}, 16, {}, 0, {}, {{"Mining SMS 2", 40}, {"Mining ORE 1", 20}},
     {{1, 10}, {15, 5}, {21, 1}}, {}},
    {"b4_6_iron_silver_2", 17, 40, 62, 32, 39, kIronSilverB45, 1, 9, kB46Forest, 19, kB46Children, kB46Featureless,
     kB46Features, kIronCoalSilver, 8, 0, {}, 16, {}, 0, {}, {{"Mining SMS 2", 40}, {"Mining ORE 1", 20}},
     {{1, 13}, {15, 2}, {21, 1}}, {}},
    {"b4_7_iron_silver_2", 16, 35, 61, 30, 34, kIronSilverB45, 1, 9, kB47Forest, 17, kB47Children, kB47Featureless,
     {{"DOOR", 30}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"WO", 6}, {"NPC", 4}, {"HOME", 3}, {"MOONSTONE", 2},
      {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}},
     kIronCoalSilver, 8, 0, {}, 15, {}, 0, {}, {{"Mining SMS 2", 35}}, {{1, 15}}, {{2, 4}}},
    {"b4_7_iron_silver_1", 16, 35, 60, 30, 34, kIronSilverB45, 1, 9, kB47Forest, 17, kB47Children, kB47Featureless,
     {{"DOOR", 30}, {"REGION_FEATURE", 7}, {"ORE", 6}, {"WO", 6}, {"NPC", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"SEAM", 1}, {"TREES", 1}, {"MOB_GROUP", 1}},
     kIronCoalSilver, 8, 0, {}, 15, {}, 0, {}, {{"Mining SMS 2", 35}}, {{1, 14}}, {{2, 4}}},
    {"b5_6_iron_silver_5", 24, 52, 87, 48, 52, kIronSilverB45, 15, 16, kB56Forest, 31, kB56Children,
     {10, 32, 33, 34, 36, 42, 50},
     {{"DOOR", 48}, {"REGION_FEATURE", 9}, {"WO", 8}, {"ORE", 6}, {"NPC", 5}, {"HOME", 4}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"SEAM", 1}, {"MOB_GROUP", 1}, {"OBSTRUCTION", 1}},
     kIronCoalSilver, 4, 2, {}, 24, {}, 0, {}, kB56Carriers, {}, kB56RegionDoors},
    {"b5_6_iron_silver_4", 24, 52, 91, 48, 52, kIronSilverB45, 15, 16, kB56Forest, 31, kB56Children, kB56Featureless,
     {{"DOOR", 48}, {"REGION_FEATURE", 9}, {"WO", 10}, {"ORE", 6}, {"NPC", 5}, {"HOME", 5}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"SEAM", 1}, {"MOB_GROUP", 2}, {"OBSTRUCTION", 1}},
     kIronCoalSilver, 4, 2, {}, 24, {}, 0, {}, kB56Carriers, {}, kB56RegionDoors},
    {"b5_6_iron_silver_2", 24, 52, 82, 48, 52, kIronSilverB45, 15, 16, kB56Forest, 31, kB56Children, kB56Featureless,
     {{"DOOR", 48}, {"REGION_FEATURE", 9}, {"WO", 6}, {"ORE", 6}, {"NPC", 3}, {"HOME", 3}, {"MOONSTONE", 2},
      {"GIVE_TO_PLAYER", 1}, {"TREES", 1}, {"SEAM", 1}, {"MOB_GROUP", 1}, {"OBSTRUCTION", 1}},
     kIronCoalSilver, 4, 2, {}, 24, {}, 0, {}, {{"Item key_iron", 52}, {"General 65", 0}}, {}, kB56RegionDoors},
    {"b5_7_iron_silver_3", 23, 49, 90, 46, 49, kIronSilverB45, 14, 15, kB57Forest, 30, kB57Children, kB57Featureless,
     kB57Features, kIronCoalSilver, 4, 2, {}, 23, {}, 0, {}, {{"Item key_gold", 49}}, {}, {}},
    {"b5_7_iron_silver_5", 23, 49, 90, 46, 49, kIronSilverB45, 14, 15, kB57Forest, 30, kB57Children, kB57Featureless,
     kB57Features, kIronCoalSilver, 4, 2, {}, 23, {}, 0, {}, {{"Item key_gold", 49}}, {}, {}},
    {"b5_7_iron_silver_4", 23, 49, 90, 46, 49, kIronSilverB45, 14, 15, kB57Forest, 30, kB57Children, kB57Featureless,
     kB57Features, kIronCoalSilver, 4, 2, {}, 23, {}, 0, {}, {{"Item key_gold", 49}}, {}, {}},
    {"b0_8_gold_silver_4", 18, 40, 69, 34, 39, kB0GoldSilver, 10, 11, kGS08Forest, 20, kGS08Children,
     {21, 22, 23, 25, 35, 38}, Joined(kGS08Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 4}}), kGoldCoalSilver, 8, 0,
     kGS08Positions, 17, {}, 0, {{6, 20}, {7, 20}}, Joined(kNoKeyTags, {{"Mining ORE 2", 20}, {"General 96", 0}}),
     {{2, 8}, {19, 14}, {29, 1}}, kGS08RegionDoors},
    {"b0_8_gold_silver_3", 18, 40, 69, 34, 39, kB0GoldSilver, 10, 11, kGS08Forest, 20, kGS08Children,
     {21, 22, 23, 25, 35, 38}, Joined(kGS08Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 4}}), kGoldCoalSilver, 8, 0,
     kGS08Positions, 17, {}, 0, {{6, 17}, {7, 23}}, Joined(kNoKeyTags, {{"Mining ORE 2", 23}, {"General 96", 0}}),
     {{2, 8}, {19, 13}, {29, 2}}, kGS08RegionDoors},
    {"b0_8_gold_silver_2", 18, 40, 73, 34, 39, kB0GoldSilver, 10, 11, kGS08Forest, 20, kGS08Children,
     {21, 22, 23, 25, 35}, Joined(kGS08Shared, {{"HOME", 4}, {"WO", 8}, {"NPC", 5}}), kGoldCoalSilver, 8, 0,
     kGS08Positions, 17, {}, 0, {{6, 17}, {7, 23}}, Joined(kNoKeyTags, {{"Mining ORE 2", 23}, {"General 96", 0}}),
     {{2, 10}, {19, 18}, {29, 1}}, kGS08RegionDoors},
    {"b0_9_gold_silver_5", 24, 55, 88, 46, 54, kB0GoldSilver, 10, 11, kGS09Forest, 21, kGS09Children,
     {22, 23, 24, 31, 35, 44, 53}, Joined(kGS09Shared, {{"NPC", 4}}), kGoldCoalSilver, 8, 0, kGS09Positions, 23, {},
     0, {{6, 17}, {7, 38}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 38}, {"General 96", 55}, {"General 97", 55}, {"General 65", 0}}),
     {{11, 1}, {20, 16}, {37, 2}}, kGS09RegionDoors},
    {"b0_9_gold_silver_4", 24, 55, 88, 46, 54, kB0GoldSilver, 10, 11, kGS09Forest, 21, kGS09Children,
     {22, 23, 24, 31, 35, 44}, Joined(kGS09Shared, {{"NPC", 4}}), kGoldCoalSilver, 8, 0, kGS09Positions, 23, {}, 0,
     {{6, 17}, {7, 38}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 38}, {"General 96", 55}, {"General 97", 0}, {"General 65", 55}}),
     {{11, 7}, {20, 11}, {37, 1}}, kGS09RegionDoors},
    {"b0_9_gold_silver_3", 24, 55, 89, 46, 54, kB0GoldSilver, 10, 11, kGS09Forest, 21, kGS09Children,
     {22, 23, 24, 31, 35, 44}, Joined(kGS09Shared, {{"NPC", 5}}), kGoldCoalSilver, 8, 0, kGS09Positions, 23, {}, 0,
     {{6, 16}, {7, 39}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 39}, {"General 96", 0}, {"General 97", 55}, {"General 65", 55}}),
     {{11, 1}, {20, 18}, {37, 1}}, kGS09RegionDoors},
    {"b0_10_gold_silver_5", 19, 42, 75, 36, 41, kB0GoldSilver, 9, 10, kGS010Forest, 18, kGS010Children,
     {8, 19, 20, 21, 23, 34, 37}, Joined(kGS010Shared, {{"HOME", 4}, {"WO", 8}, {"NPC", 5}}), kGoldCoalSilver, 8, 0,
     kGS010Positions, 18, {}, 0, {{7, 17}, {8, 25}}, Joined(kNoKeyTags, {{"Mining ORE 2", 25}, {"General 96", 42}}),
     {{6, 3}, {17, 18}, {24, 3}}, kGS010RegionDoors},
    {"b0_10_gold_silver_4", 19, 42, 71, 36, 41, kB0GoldSilver, 9, 10, kGS010Forest, 18, kGS010Children,
     {8, 19, 20, 21, 23, 34, 37, 40}, Joined(kGS010Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 4}}), kGoldCoalSilver, 8,
     0, kGS010Positions, 18, {}, 0, {{6, 17}, {7, 25}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 25}, {"General 96", 0}}), {{6, 3}, {17, 14}, {24, 5}}, kGS010RegionDoors},
    {"b0_10_gold_silver_2", 19, 42, 75, 36, 41, kB0GoldSilver, 9, 10, kGS010Forest, 18, kGS010Children,
     {8, 19, 20, 21, 23, 34, 37, 40}, Joined(kGS010Shared, {{"HOME", 4}, {"WO", 8}, {"NPC", 5}}), kGoldCoalSilver, 8,
     0, kGS010Positions, 18, {}, 0, {{6, 12}, {7, 30}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 30}, {"General 96", 0}}), {{6, 2}, {17, 18}, {24, 3}}, kGS010RegionDoors},
    {"b1_12_gold_silver_5", 15, 36, 59, 28, 35, kGoldSilver, 9, 11, kGS112Forest, 23, kGS112Children,
     kGS112Featureless, Joined(kGS112Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 3}}), kGoldCoalSilver, 4, 4,
     kGS112Positions, 14, {}, 0, {{7, 10}, {8, 26}},
     Joined(kGS112Keys, {{"Mining ORE 2", 26}, {"General 96", 0}, {"General 65", 0}}),
     {{0, 3}, {4, 2}, {10, 1}, {19, 13}, {35, 3}}, kGS112RegionDoors},
    {"b1_12_gold_silver_4", 15, 36, 60, 28, 35, kGoldSilver, 9, 11, kGS112Forest, 23, kGS112Children,
     kGS112Featureless, Joined(kGS112Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 4}}), kGoldCoalSilver, 4, 4,
     kGS112Positions, 14, {}, 0, {{8, 9}, {9, 27}},
     Joined(kGS112Keys, {{"Mining ORE 2", 27}, {"General 96", 0}, {"General 65", 36}}),
     {{0, 3}, {4, 4}, {10, 1}, {19, 14}, {35, 2}}, kGS112RegionDoors},
    {"b1_12_gold_silver_3", 15, 36, 64, 28, 35, kGoldSilver, 9, 11, kGS112Forest, 23, kGS112Children,
     kGS112Featureless, Joined(kGS112Shared, {{"HOME", 4}, {"WO", 8}, {"NPC", 5}}), kGoldCoalSilver, 4, 4,
     kGS112Positions, 14, {}, 0, {{9, 10}, {10, 26}},
     Joined(kGS112Keys, {{"Mining ORE 2", 26}, {"General 96", 36}, {"General 65", 36}}),
     {{0, 3}, {4, 4}, {10, 6}, {19, 13}, {35, 3}}, kGS112RegionDoors},
    {"b2_10_gold_silver_5", 19, 45, 72, 36, 44, kGoldSilver, 9, 11, kGS210Forest, 22, kGS210Children,
     kGS210Featureless, Joined(kGS210Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 4}}), kGoldCoalSilver, 0, 0,
     kGS210Positions, 18, {}, 0, {{6, 16}, {7, 29}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 29}, {"General 96", 0}}), {{10, 2}, {18, 14}, {44, 3}}, kGS210RegionDoors},
    {"b2_10_gold_silver_4", 19, 45, 72, 36, 44, kGoldSilver, 9, 11, kGS210Forest, 22, kGS210Children,
     {1, 20, 22, 23, 24, 25, 32, 36, 42}, Joined(kGS210Shared, {{"HOME", 3}, {"WO", 6}, {"NPC", 4}}), kGoldCoalSilver,
     0, 0, kGS210Positions, 18, {}, 0, {{6, 15}, {7, 30}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 30}, {"General 96", 0}}), {{10, 2}, {18, 14}, {44, 3}}, kGS210RegionDoors},
    {"b2_10_gold_silver_3", 19, 45, 76, 36, 44, kGoldSilver, 9, 11, kGS210Forest, 22, kGS210Children,
     kGS210Featureless, Joined(kGS210Shared, {{"HOME", 4}, {"WO", 8}, {"NPC", 5}}), kGoldCoalSilver, 0, 0,
     kGS210Positions, 18, {}, 0, {{6, 16}, {7, 29}},
     Joined(kNoKeyTags, {{"Mining ORE 2", 29}, {"General 96", 0}}), {{10, 3}, {18, 17}, {44, 2}}, kGS210RegionDoors},
    {"b0_11_bone_silver_5", 20, 45, 73, 38, 44, kBoneSilverB0, 11, 12, {1, 2, 3, 4, 13, 15, 18}, 22,
     {{13, 2}, {15, 2}, {18, 4}}, {22, 23, 25, 32, 36, 40}, BS011Features(6, 6, 4), kSilverSilverCoal, 6, 0,
     kBS011Positions, 19, {}, 0, {}, {}, {}, kBS011RegionDoors},
    {"b0_11_bone_silver_1", 20, 45, 69, 38, 44, kBoneSilverB0, 11, 12, {1, 2, 3, 4, 13, 15, 18}, 22,
     {{13, 2}, {15, 2}, {18, 4}}, {22, 23, 25, 32, 36, 40}, BS011Features(5, 4, 3), kSilverSilverCoal, 6, 0,
     kBS011Positions, 19, {}, 0, {}, {}, {}, kBS011RegionDoors},
    {"b0_11_bone_silver_4", 20, 45, 68, 38, 44, kBoneSilverB0, 11, 12, {1, 2, 3, 4, 13, 15, 18}, 22,
     {{13, 2}, {15, 2}, {18, 4}}, {22, 23, 25, 32, 36, 40}, BS011Features(4, 4, 3), kSilverSilverCoal, 6, 0,
     kBS011Positions, 19, {}, 0, {}, {}, {}, kBS011RegionDoors},
    {"b0_12_bone_silver_4", 21, 48, 81, 40, 47, kBoneSilverB0, 9, 10, {1, 2, 3, 4, 10, 12, 14}, 18,
     {{10, 2}, {12, 2}, {14, 4}}, {7, 18, 19, 21, 28, 40, 43},
     Joined({{"MOB_GROUP", 1}, {"TREES", 1}}, BS012Features(8, 6, 5)), kSilverSilverCoal, 6, 0, kBS012Positions, 20,
     {}, 0, {}, kBS012Carriers, {}, kBS012RegionDoors},
    {"b0_12_bone_silver_0", 21, 48, 76, 40, 47, kBoneSilverB0, 9, 10, {1, 2, 3, 4, 10, 12, 14}, 18,
     {{10, 2}, {12, 2}, {14, 4}}, {7, 18, 19, 21, 28, 40, 43}, BS012Features(6, 6, 4), kSilverSilverCoal, 6, 0,
     kBS012Positions, 20, {}, 0, {}, kBS012Carriers, {}, kBS012RegionDoors},
    {"b0_12_bone_silver_5", 21, 48, 72, 40, 47, kBoneSilverB0, 9, 10, {1, 2, 3, 4, 10, 12, 14}, 18,
     {{10, 2}, {12, 2}, {14, 4}}, {7, 18, 19, 21, 28, 40, 43}, BS012Features(4, 5, 3), kSilverSilverCoal, 6, 0,
     kBS012Positions, 20, {}, 0, {}, kBS012Carriers, {}, kBS012RegionDoors},
    {"b0_13_bone_silver_1", 22, 48, 84, 42, 47, kBoneSilverB0, 10, 11, {1, 2, 3, 4, 17, 19}, 22, {{17, 2}, {19, 4}},
     {23, 24, 25, 27, 32, 41}, Joined({{"MOB_GROUP", 1}, {"TREES", 1}}, BS013Features(8, 5, 5)), kSilverSilverCoal, 6,
     0, kBS013Positions, 21, {}, 0, {{5, 8}, {7, 40}},
     {{"Mining DIG 2", 48}, {"General 64", 48}, {"General 65", 48}, {"Mining CHP 2", 48}, {"Mining SMS 2", 48},
      {"General 128", 40}, {"Mining ORE 2", 40}},
     {}, {{1, 8}, {11, 6}}},
    {"b0_13_bone_silver_5", 22, 48, 76, 42, 47, kBoneSilverB0, 10, 11, {1, 2, 3, 4, 17, 19}, 22, {{17, 2}, {19, 4}},
     {23, 24, 25, 27, 32, 41, 45}, BS013Features(4, 5, 3), kSilverSilverCoal, 6, 0, kBS013Positions, 21, {}, 0,
     {{4, 6}, {8, 22}, {7, 20}},
     {{"Mining DIG 2", 48}, {"General 64", 48}, {"General 65", 48}, {"Mining SMS 2", 48}, {"General 128", 42},
      {"Mining ORE 2", 42}},
     {}, {{1, 8}, {11, 6}}},
    {"b0_13_bone_silver_3", 22, 48, 80, 42, 47, kBoneSilverB0, 10, 11, {1, 2, 3, 4, 17, 19}, 22, {{17, 2}, {19, 4}},
     {23, 24, 25, 27, 32, 41}, BS013Features(6, 6, 4), kSilverSilverCoal, 6, 0, kBS013Positions, 21, {}, 0,
     {{4, 7}, {8, 41}},
     {{"Mining DIG 2", 48}, {"General 64", 48}, {"General 65", 48}, {"Mining CHP 2", 48}, {"General 128", 41},
      {"Mining ORE 2", 41}},
     {}, {{1, 8}, {11, 6}}},
    {"b1_14_bone_silver_0", 19, 46, 68, 36, 45, kBoneSilver, 9, 12, {1, 2, 3, 4, 5, 11, 16}, 26,
     {{5, 4}, {11, 4}, {16, 4}}, {14, 21, 26, 27, 28, 29, 32, 36, 40}, BS114Features(6, 6, 4), kSilverSilverCoal, 4,
     0, kBS114Positions, 18, {}, 0, {}, {}, {}, kBS114RegionDoors},
    {"b1_14_bone_silver_5", 19, 46, 63, 36, 45, kBoneSilver, 9, 12, {1, 2, 3, 4, 5, 11, 16}, 26,
     {{5, 4}, {11, 4}, {16, 4}}, {14, 21, 26, 27, 28, 29, 32, 36, 40}, BS114Features(4, 4, 3), kSilverSilverCoal, 4,
     0, kBS114Positions, 18, {}, 0, {}, {}, {}, kBS114RegionDoors},
    {"b1_14_bone_silver_4", 19, 46, 63, 36, 45, kBoneSilver, 9, 12, {1, 2, 3, 4, 5, 11, 16}, 26,
     {{5, 4}, {11, 4}, {16, 4}}, {14, 26, 27, 28, 29, 32, 36, 40}, BS114Features(4, 4, 3), kSilverSilverCoal, 4, 0,
     kBS114Positions, 18, {}, 0, {}, {}, {}, kBS114RegionDoors},
    {"b1_15_bone_silver_5", 16, 38, 64, 30, 37, kBoneSilver, 6, 8, {1, 2, 3, 4, 6, 11}, 17, {{6, 4}, {11, 4}},
     kBS115Featureless, Joined({{"MOB_GROUP", 1}, {"TREES", 1}}, BS115Features(7, 4, 4)), kSilverSilverCoal, 4, 0,
     kBS115Positions, 15, {}, 0, {{5, 5}, {7, 33}}, {}, {}, kBS115RegionDoors},
    {"b1_15_bone_silver_4", 16, 38, 59, 30, 37, kBoneSilver, 6, 8, {1, 2, 3, 4, 6, 11}, 17, {{6, 4}, {11, 4}},
     kBS115Featureless, BS115Features(4, 5, 3), kSilverSilverCoal, 4, 0, kBS115Positions, 15, {}, 0,
     {{4, 5}, {8, 33}}, {}, {}, kBS115RegionDoors},
    {"b1_15_bone_silver_3", 16, 38, 59, 30, 37, kBoneSilver, 6, 8, {1, 2, 3, 4, 6, 11}, 17, {{6, 4}, {11, 4}},
     kBS115Featureless, BS115Features(5, 4, 3), kSilverSilverCoal, 4, 0, kBS115Positions, 15, {}, 0,
     {{5, 9}, {7, 29}}, {}, {}, kBS115RegionDoors},
    {"b4_14_bone_silver_5", 17, 38, 59, 32, 37, kBoneSilver, 1, 9, kBS414Forest, 17, {{14, 3}}, kBS414Featureless,
     kBS414Features5, kSilverSilverCoal, 6, 0, {}, 16, {}, 0, {{4, 4}, {7, 34}}, {{"Mining DIG 1", 38}}, {{1, 13}}, {}},
    {"b4_14_bone_silver_3", 17, 38, 54, 32, 37, kBoneSilver, 1, 9, kBS414Forest, 17, {{14, 3}}, kBS414Featureless,
     kBS414Features2, kSilverSilverCoal, 6, 0, {}, 16, {}, 0, {{3, 4}, {7, 34}}, {{"Mining DIG 1", 34}}, {}, {}},
    {"b4_14_bone_silver_2", 17, 38, 54, 32, 37, kBoneSilver, 1, 9, kBS414Forest, 17, {{14, 3}}, kBS414Featureless,
     kBS414Features2, kSilverSilverCoal, 6, 0, {}, 16, {}, 0, {{3, 4}, {7, 34}}, {{"Mining DIG 1", 34}}, {}, {}},
    {"b5_13_bone_silver_3", 23, 50, 80, 44, 49, kBoneSilver, 17, 18, kBS513Forest, 38, kBS513Children,
     kBS513Featureless, kBS513Features3, kSilverSilverCoal, 4, 2, {}, 22, {}, 0, {{5, 14}, {8, 9}, {9, 27}},
     {{"Item key_gold", 50}}, {}, {}},
    {"b5_13_bone_silver_1", 23, 50, 76, 44, 49, kBoneSilver, 17, 18, kBS513Forest, 38, kBS513Children,
     {12, 27, 30, 39, 40, 41, 43}, kBS513Features1, kSilverSilverCoal, 4, 2, {}, 22, {}, 0, {{5, 20}, {8, 15}, {9, 15}},
     {{"Item key_gold", 50}}, {}, {}},
    {"b5_13_bone_silver_5", 23, 50, 77, 44, 49, kBoneSilver, 17, 18, kBS513Forest, 38, kBS513Children,
     kBS513Featureless, kBS513Features5, kSilverSilverCoal, 4, 2, {}, 22, {}, 0, {{5, 18}, {8, 32}},
     {{"Item key_gold", 50}}, {}, {}},
    {"b5_14_bone_silver_5", 23, 50, 82, 44, 49, kBoneSilver, 15, 16, kBS514Forest, 32, kBS514Children,
     kBS514Featureless, kBS514Features5, kSilverSilverCoal, 4, 4, {}, 22, {}, 0, {{6, 21}, {10, 29}}, kBS514Keys, {}, {}},
    {"b5_14_bone_silver_3", 23, 50, 78, 44, 49, kBoneSilver, 15, 16, kBS514Forest, 32, kBS514Children,
     kBS514Featureless, kBS514Features3, kSilverSilverCoal, 4, 4, {}, 22, {}, 0, {{6, 19}, {10, 31}}, kBS514Keys, {}, {}},
    {"b5_14_bone_silver_2", 23, 50, 78, 44, 49, kBoneSilver, 15, 16, kBS514Forest, 32, kBS514Children,
     kBS514Featureless, kBS514Features3, kSilverSilverCoal, 4, 4, {}, 22, {}, 0, {{6, 20}, {9, 5}, {10, 25}}, kBS514Keys,
     {}, {}},
    {"b5_15_bone_silver_2", 21, 43, 80, 42, 43, kBoneSilver, 14, 15, kBS515Forest, 28, kBS515Children,
     {29, 30, 31, 33}, kBS515Features2, kSilverSilverCoal, 4, 0, {}, 21, {}, 0, {{4, 13}, {6, 7}, {7, 4}, {8, 19}},
     {{"Mining DIG 2", 43}}, {}, {}},
    {"b5_15_bone_silver_4", 21, 43, 76, 42, 43, kBoneSilver, 14, 15, kBS515Forest, 28, kBS515Children,
     kBS515Featureless, kBS515Features4, kSilverSilverCoal, 4, 0, {}, 21, {}, 0, {{5, 19}, {6, 3}, {7, 21}},
     {{"Mining DIG 2", 43}}, {}, {}},
    {"b5_15_bone_silver_0", 21, 43, 77, 42, 43, kBoneSilver, 14, 15, kBS515Forest, 28, kBS515Children,
     kBS515Featureless, kBS515Features0, kSilverSilverCoal, 4, 0, {}, 21, {}, 0, {{4, 15}, {7, 28}},
     {{"Mining DIG 2", 43}}, {}, {}},
    {"b1_16_bone_silver_3", 11, 28, 49, 20, 27, kBoneSilver, 4, 7, {1, 2, 3, 4, 5}, 15, {{5, 4}}, kB116Featureless,
     kB116Features, kSilverSilverCoal, -1, 2, {}, 10, {}, 0, {}, {{"Item key_iron", 28}}, {}, kB116RegionDoors},
    {"b1_16_bone_silver_1", 11, 28, 49, 20, 27, kBoneSilver, 4, 7, {1, 2, 3, 4, 5}, 15, {{5, 4}}, kB116Featureless,
     kB116Features, kSilverSilverCoal, -1, 2, {}, 10, {}, 0, {}, {{"Item key_iron", 28}}, {}, kB116RegionDoors},
    {"b1_16_bone_silver_5", 11, 28, 50, 20, 27, kBoneSilver, 4, 7, {1, 2, 3, 4, 5}, 15, {{5, 4}},
     {4, 11, 13, 15, 16, 17, 18, 21},
     {{"DOOR", 20}, {"REGION_FEATURE", 4}, {"ORE", 3}, {"SEAM", 2}, {"BONES", 1}, {"TREES", 1}, {"MOB_GROUP", 1},
      {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 1}, {"HOME", 4}, {"WO", 7}, {"NPC", 4}},
     kSilverSilverCoal, -1, 2, {}, 10, {}, 0, {},
     {{"Item key_iron", 28}, {"General 129", 0}, {"Mining ORE 1", 2}}, {}, kB116RegionDoors},
    {"b2_12_bone_silver_1", 16, 40, 73, 30, 39, kBoneSilver, 8, 10, {1, 2, 3, 4, 6, 12}, 21, {{6, 4}, {12, 4}},
     kB212Featureless,
     {{"DOOR", 30}, {"REGION_FEATURE", 9}, {"ORE", 3}, {"SEAM", 1}, {"BONES", 1}, {"TREES", 1}, {"MOB_GROUP", 1},
      {"OBSTRUCTION", 3}, {"MOONSTONE", 2}, {"HOME", 6}, {"WO", 9}, {"NPC", 7}},
     kSilverSilverCoal, 2, 0, kB212Positions, 15, {}, 0, {}, {}, {}, kB212RegionDoors},
    {"b2_12_bone_silver_5", 16, 40, 65, 30, 39, kBoneSilver, 8, 10, {1, 2, 3, 4, 6, 12}, 21, {{6, 4}, {12, 4}},
     kB212Featureless, kB212Features, kSilverSilverCoal, 2, 0, kB212Positions, 15, {}, 0, {}, {}, {}, kB212RegionDoors},
    {"b2_12_bone_silver_4", 16, 40, 65, 30, 39, kBoneSilver, 8, 10, {1, 2, 3, 4, 6, 12}, 21, {{6, 4}, {12, 4}},
     kB212Featureless, kB212Features, kSilverSilverCoal, 2, 0, kB212Positions, 15, {}, 0, {}, {}, {}, kB212RegionDoors},
    {"b3_5_bone_silver_5", 21, 52, 70, 40, 51, kB3BoneSilver, 17, 12, kB35Forest, 30, kB35Children, kB35Featureless,
     kB35Features, kSilverSilverCoal, -1, 0, {}, 20, {}, 0, {}, {{"Mining SMS 1", 30}, {"Mining SMS 2", 22}}, {},
     kB35RegionDoors},
    {"b3_5_bone_silver_4", 21, 52, 69, 40, 51, kB3BoneSilver, 17, 12, kB35Forest, 30, kB35Children, kB35Featureless,
     {{"DOOR", 40}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"SEAM", 2}, {"OBSTRUCTION", 2}, {"TREES", 1}, {"BONES", 1},
      {"MOONSTONE", 2}, {"HOME", 3}, {"WO", 4}, {"NPC", 4}},
     kSilverSilverCoal, -1, 0, {}, 20, {}, 0, {}, {{"Mining SMS 1", 30}, {"Mining SMS 2", 22}, {"General 65", 0}}, {},
     kB35RegionDoors},
    {"b3_5_bone_silver_3", 21, 52, 70, 40, 51, kB3BoneSilver, 17, 12, kB35Forest, 30, kB35Children, kB35Featureless,
     {{"DOOR", 40}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"SEAM", 2}, {"OBSTRUCTION", 2}, {"TREES", 1}, {"BONES", 1},
      {"MOONSTONE", 2}, {"HOME", 3}, {"WO", 5}, {"NPC", 4}},
     kSilverSilverCoal, -1, 0, {}, 20, {}, 0, {}, {{"Mining SMS 1", 0}, {"General 129", 0}}, {{44, 2}}, kB35RegionDoors},
    {"b3_6_bone_silver_5", 23, 52, 75, 44, 51, kB3BoneSilver, 18, 12, kB36Forest, 26, kB36Children, kB36Featureless,
     kB36Features, kSilverSilverCoal, 12, 4, kB36Positions, 22, {}, 0, {}, kB36Keys, {}, kB36RegionDoors},
    {"b3_6_bone_silver_4", 23, 52, 75, 44, 51, kB3BoneSilver, 18, 12, kB36Forest, 26, kB36Children,
     {1, 8, 13, 20, 25, 27, 28, 29, 31, 41, 50}, kB36Features, kSilverSilverCoal, 12, 4, kB36Positions, 22, {}, 0, {},
     kB36Keys, {}, kB36RegionDoors},
    {"b3_6_bone_silver_3", 23, 52, 75, 44, 51, kB3BoneSilver, 18, 12, kB36Forest, 26, kB36Children, kB36Featureless,
     {{"DOOR", 44}, {"REGION_FEATURE", 8}, {"ORE", 3}, {"SEAM", 1}, {"TREES", 1}, {"BONES", 1}, {"OBSTRUCTION", 1},
      {"MOONSTONE", 2}, {"GIVE_TO_PLAYER", 2}, {"HOME", 3}, {"WO", 5}, {"NPC", 4}},
     kSilverSilverCoal, 12, 4, kB36Positions, 22, {}, 0, {}, kB36Keys, {}, kB36RegionDoors},
    {"b4_12_bone_silver_5", 17, 40, 57, 32, 39, kBoneSilver, 1, 9, {2, 3, 4, 5, 17}, 19, {{17, 3}},
     {4, 9, 11, 15, 20, 21, 22, 24, 25, 34, 37},
     {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"BONES", 1}, {"MOONSTONE", 2}, {"HOME", 3}, {"WO", 4},
      {"NPC", 4}, {"OBSTRUCTION", 1}},
     kSilverSilverCoal, -1, 0, {}, 16, {}, 0, {}, {}, {}, kB412RegionDoors},
    {"b4_12_bone_silver_1", 17, 40, 54, 32, 39, kBoneSilver, 1, 9, {2, 3, 4, 5, 17}, 19, {{17, 3}}, kB412Featureless,
     {{"DOOR", 32}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"BONES", 1}, {"MOONSTONE", 2}, {"HOME", 2}, {"WO", 3},
      {"NPC", 3}, {"OBSTRUCTION", 1}},
     kSilverSilverCoal, -1, 0, {}, 16, {}, 0, {}, {}, {}, kB412RegionDoors},
    {"b4_13_bone_silver_2", 18, 41, 57, 34, 40, kBoneSilver, 1, 10, {2, 3, 4, 5, 17}, 20, {{17, 3}},
     {4, 9, 11, 21, 22, 23, 25, 38},
     {{"DOOR", 34}, {"REGION_FEATURE", 7}, {"ORE", 3}, {"OBSTRUCTION", 2}, {"BONES", 1}, {"MOONSTONE", 2},
      {"HOME", 2}, {"WO", 3}, {"NPC", 3}},
     kSilverSilverCoal, -1, 0, {}, 17, {}, 0, {}, {}, {},
     {{0, 1}, {1, 2}, {2, 4}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 5}, {11, 1}, {12, 1},
      {13, 2}, {14, 1}, {15, 2}, {16, 1}, {17, 2}}},
};

// The tags of all situations together, where a description counts them.
const std::map<std::string, int> kStatedTagTotals = {
    {"b2_0_bone_iron_5", 285}, {"b2_0_bone_iron_4", 289}, {"b2_0_bone_iron_1", 282},
    {"b2_2_bone_iron_5", 214}, {"b2_2_bone_iron_3", 175}, {"b2_2_bone_iron_1", 211},
    {"b4_0_bone_iron_2", 240},
    {"b5_0_bone_iron_3", 245}, {"b5_0_bone_iron_1", 230}, {"b5_0_bone_iron_0", 255},
    {"b5_1_bone_iron_5", 300}, {"b5_1_bone_iron_2", 300}, {"b5_1_bone_iron_1", 296},
    {"b1_9_bone_gold_3", 212}, {"b1_9_bone_gold_2", 180}, {"b1_9_bone_gold_1", 216},
    {"b1_10_bone_gold_5", 226}, {"b1_10_bone_gold_4", 217}, {"b1_10_bone_gold_3", 240},
    {"b1_11_bone_gold_5", 257}, {"b1_11_bone_gold_4", 258}, {"b1_11_bone_gold_3", 261},
    {"b2_7_bone_gold_3", 341}, {"b2_7_bone_gold_2", 369}, {"b2_7_bone_gold_5", 315},
    {"b2_8_bone_gold_1", 300}, {"b2_8_bone_gold_0", 307}, {"b2_8_bone_gold_5", 265},
    {"b2_9_bone_gold_3", 234}, {"b2_9_bone_gold_2", 257}, {"b2_9_bone_gold_5", 200},
    {"b4_8_bone_gold_0", 279}, {"b4_8_bone_gold_5", 285}, {"b4_8_bone_gold_3", 271},
    {"b5_10_bone_gold_0", 299}, {"b5_10_bone_gold_3", 274}, {"b5_10_bone_gold_1", 227},
    {"b1_6_iron_silver_4", 252}, {"b1_6_iron_silver_0", 252}, {"b1_6_iron_silver_5", 252},
    {"b2_4_iron_silver_1", 246}, {"b2_4_iron_silver_5", 246}, {"b2_4_iron_silver_3", 232},
    {"b4_5_iron_silver_3", 194}, {"b4_5_iron_silver_0", 196}, {"b4_5_iron_silver_4", 148},
    {"b4_6_iron_silver_5", 146}, {"b4_6_iron_silver_3", 140}, {"b4_6_iron_silver_2", 140},
    {"b4_7_iron_silver_2", 198}, {"b4_7_iron_silver_1", 139},
    {"b5_6_iron_silver_5", 364}, {"b5_6_iron_silver_4", 364}, {"b5_6_iron_silver_2", 312},
    {"b5_7_iron_silver_3", 343}, {"b5_7_iron_silver_5", 343}, {"b5_7_iron_silver_4", 343},
    {"b0_11_bone_silver_5", 305}, {"b0_11_bone_silver_1", 293}, {"b0_11_bone_silver_4", 255},
    {"b0_12_bone_silver_4", 305}, {"b0_12_bone_silver_0", 321}, {"b0_12_bone_silver_5", 309},
    {"b0_13_bone_silver_1", 320}, {"b0_13_bone_silver_5", 340}, {"b0_13_bone_silver_3", 356},
    {"b1_14_bone_silver_0", 293}, {"b1_14_bone_silver_5", 262}, {"b1_14_bone_silver_4", 250},
    {"b1_15_bone_silver_5", 256}, {"b1_15_bone_silver_4", 284}, {"b1_15_bone_silver_3", 248},
    {"b4_14_bone_silver_5", 254}, {"b4_14_bone_silver_3", 250}, {"b4_14_bone_silver_2", 250},
    {"b5_13_bone_silver_3", 385}, {"b5_13_bone_silver_1", 355}, {"b5_13_bone_silver_5", 346},
    {"b5_14_bone_silver_5", 416}, {"b5_14_bone_silver_3", 424}, {"b5_14_bone_silver_2", 415},
    {"b5_15_bone_silver_2", 274}, {"b5_15_bone_silver_4", 260}, {"b5_15_bone_silver_0", 256},
    {"b1_16_bone_silver_3", 204}, {"b1_16_bone_silver_1", 200}, {"b1_16_bone_silver_5", 204},
    {"b2_12_bone_silver_1", 275}, {"b2_12_bone_silver_5", 272}, {"b2_12_bone_silver_4", 272},
    {"b3_5_bone_silver_5", 317}, {"b3_5_bone_silver_4", 268}, {"b3_5_bone_silver_3", 286},
    {"b3_6_bone_silver_5", 436}, {"b3_6_bone_silver_4", 426}, {"b3_6_bone_silver_3", 405},
    {"b4_12_bone_silver_5", 264}, {"b4_12_bone_silver_1", 256}, {"b4_13_bone_silver_2", 271},
};

// A tag as the descriptions write it: "General 96", "Mining ORE 2", "Item key_bone".
std::string StatedTagName(const Tag& tag) {
  if (tag.kind == 0) return "General " + std::to_string(tag.gearTag);
  if (tag.kind == 1) {
    return "Mining " + MiningTypeToString(static_cast<MiningType>(tag.miningType)) + " " +
           std::to_string(tag.miningLevel);
  }
  return "Item " + tag.getText();
}

PlanTableEntry StatedEntry(const std::string& name) {
  for (PlanTableEntry& entry : BuildPlanTable()) {
    if (entry.name == name) return entry;
  }
  return {};
}

TEST(PlanCounts, EachPlanHasTheCountsItsDescriptionStates) {
  const ResourceID signpost = GetResourceID("wo/signpost");
  for (const StatedCounts& stated : kStated) {
    SCOPED_TRACE(stated.plan);
    const PlanTableEntry entry = StatedEntry(stated.plan);
    ASSERT_TRUE(entry.builder);
    EXPECT_EQ(entry.tags, stated.tableTags);
    const GamePlan plan = entry.builder();
    const std::vector<RegionPlan> regions(plan.regions.begin(), plan.regions.end());
    const std::vector<Situation> situations(plan.situations.begin(), plan.situations.end());

    EXPECT_EQ(static_cast<int>(regions.size()), stated.regions);
    EXPECT_EQ(static_cast<int>(situations.size()), stated.situations);
    EXPECT_EQ(static_cast<int>(plan.graph.vertices.size()), stated.situations);
    EXPECT_EQ(plan.graph.edgeCount, 2 * stated.links);
    EXPECT_EQ(regions[static_cast<std::size_t>(stated.town)].type, RegionType::Town);
    EXPECT_EQ(regions[static_cast<std::size_t>(stated.mountain)].type, RegionType::Mountain);

    int features = 0;
    int doors = 0;
    int signposts = 0;
    int locked = 0;
    std::vector<int> forest;
    std::vector<int> mountain;
    std::map<int, int> children;
    std::vector<int> featureless;
    std::map<std::string, int> types;
    std::map<std::string, int> ores;
    std::map<std::string, int> positions;
    std::map<int, int> tagLengths;
    std::map<std::string, std::set<int>> carriers;
    std::map<int, int> regionDoors;
    for (const Situation& situation : situations) {
      const RegionType region = regions[static_cast<std::size_t>(situation.regionIndex)].type;
      if (region == RegionType::ForestNew) forest.push_back(situation.index);
      if (region == RegionType::Mountain) mountain.push_back(situation.index);
      if (situation.type == ST_CHILD) children[situation.index] = situation.parentIndex;
      if (situation.features.empty()) featureless.push_back(situation.index);
      features += static_cast<int>(situation.features.size());
      for (const PlanFeature& feature : situation.features) {
        ++types[std::string(PlanFeatureTypeName(feature)).substr(4)];
        if (feature.type == PlanFeatureType::Ore) ++ores[OreTypeToString(feature.oreType)];
        if (feature.type != PlanFeatureType::Door) continue;
        ++doors;
        ++regionDoors[situation.regionIndex];
        signposts += feature.door.wo == signpost ? 1 : 0;
        locked += feature.door.locked ? 1 : 0;
        const std::string position = RegionPositionToString(feature.door.position).substr(3);
        ++positions[position];
        if (position.rfind("TUNNEL_", 0) == 0) ++positions["tunnel"];
        if (position.rfind("SIGN_", 0) == 0) ++positions["sign"];
      }
      ++tagLengths[static_cast<int>(situation.tags.size())];
      for (const Tag& tag : situation.tags) carriers[StatedTagName(tag)].insert(situation.index);
    }
    EXPECT_EQ(features, stated.features);
    EXPECT_EQ(doors, stated.doors);
    EXPECT_EQ(forest, stated.forest);
    std::vector<int> eight;
    for (int s = stated.mountainFirst; s < stated.mountainFirst + 8; ++s) eight.push_back(s);
    EXPECT_EQ(mountain, eight);
    EXPECT_EQ(children, stated.children);
    EXPECT_EQ(featureless, stated.featureless);
    EXPECT_EQ(types, stated.featureTypes);
    EXPECT_EQ(ores, stated.ores);
    if (stated.signposts >= 0) {
      EXPECT_EQ(signposts, stated.signposts);
    }
    EXPECT_EQ(locked, stated.locked);
    for (const auto& [position, count] : stated.positions) EXPECT_EQ(positions[position], count) << position;
    if (!stated.tagLengths.empty()) {
      EXPECT_EQ(tagLengths, stated.tagLengths);
    }
    for (const auto& [tag, count] : stated.tagCarriers) {
      EXPECT_EQ(static_cast<int>(carriers[tag].size()), count) << tag;
    }
    for (const auto& [s, count] : stated.situationFeatures) {
      EXPECT_EQ(static_cast<int>(situations[static_cast<std::size_t>(s)].features.size()), count) << s;
    }
    for (const auto& [r, count] : stated.regionDoors) EXPECT_EQ(regionDoors[r], count) << "region " << r;

    // Links between regions, and the situations with the most neighbours.
    int crossing = 0;
    std::size_t most = 0;
    for (const auto& [a, vertex] : plan.graph.vertices) {
      most = std::max(most, vertex.out.size());
      for (const int b : vertex.out) {
        if (a < b && situations[static_cast<std::size_t>(a)].regionIndex !=
                         situations[static_cast<std::size_t>(b)].regionIndex) {
          ++crossing;
        }
      }
    }
    EXPECT_EQ(crossing, stated.crossLinks);
    if (!stated.busiest.empty()) {
      std::vector<int> busiest;
      for (const auto& [a, vertex] : plan.graph.vertices) {
        if (vertex.out.size() == most) busiest.push_back(a);
      }
      EXPECT_EQ(busiest, stated.busiest);
      EXPECT_EQ(static_cast<int>(most), stated.busiestDegree);
    }
  }
}

TEST(PlanCounts, EachPlanHasTheTagsItsDescriptionCounts) {
  for (const auto& [name, stated] : kStatedTagTotals) {
    const PlanTableEntry entry = StatedEntry(name);
    ASSERT_TRUE(entry.builder) << name;
    int tags = 0;
    for (const Situation& situation : entry.builder().situations) tags += static_cast<int>(situation.tags.size());
    EXPECT_EQ(tags, stated) << name;
  }
}

// The situations whose features differ from the base variant's, as the
// descriptions list them.
TEST(PlanCounts, AVariantDiffersFromItsBaseWhereItsDescriptionSays) {
  struct Case {
    const char* base;
    const char* variant;
    std::vector<int> differing;
  };
  const Case cases[] = {
      {"b1_0_bone_iron_2", "b1_0_bone_iron_5", {1, 2, 15, 20, 37, 40}},
      {"b1_0_bone_iron_2", "b1_0_bone_iron_0", {2, 7, 15, 20, 37}},
      {"b1_1_bone_iron_3", "b1_1_bone_iron_2", {2, 10, 18, 30, 36}},
      {"b1_1_bone_iron_3", "b1_1_bone_iron_1", {2, 10, 18, 30, 36}},
      {"b1_2_bone_iron_5", "b1_2_bone_iron_4", {7, 14, 19}},
      {"b1_2_bone_iron_5", "b1_2_bone_iron_3", {1, 7, 14, 19}},
      {"b0_5_iron_silver_4", "b0_5_iron_silver_3", {2, 4, 9, 22, 29, 45}},
      {"b5_2_bone_iron_5", "b5_2_bone_iron_3", {8, 17, 25, 26, 30}},
      {"b5_2_bone_iron_5", "b5_2_bone_iron_1", {17, 24, 25, 26, 30}},
      {"b0_1_gold_iron_5", "b0_1_gold_iron_2", {1, 16, 17, 29}},
      {"b0_1_gold_iron_5", "b0_1_gold_iron_0", {2, 5, 16, 29, 41}},
      {"b0_2_gold_iron_4", "b0_2_gold_iron_1", {1, 2, 4, 6, 7, 14, 27, 33, 36}},
      {"b0_2_gold_iron_4", "b0_2_gold_iron_5", {1, 2, 4, 6, 7, 14, 27, 33, 36}},
      {"b0_3_gold_iron_5", "b0_3_gold_iron_3", {2, 9, 14, 20, 21, 46, 49}},
      {"b0_3_gold_iron_5", "b0_3_gold_iron_1", {2, 20, 25, 49}},
      {"b1_3_gold_iron_5", "b1_3_gold_iron_4", {2, 13, 21, 23, 28, 30}},
      {"b1_3_gold_iron_5", "b1_3_gold_iron_3", {2, 4, 13, 30}},
      {"b1_4_gold_iron_4", "b1_4_gold_iron_5", {2, 4, 8, 29}},
      {"b1_4_gold_iron_4", "b1_4_gold_iron_3", {2, 4, 8, 29}},
      {"b1_5_gold_iron_1", "b1_5_gold_iron_3", {2, 7, 19, 39, 40}},
      {"b1_5_gold_iron_1", "b1_5_gold_iron_2", {2, 4, 19, 39, 40}},
      {"b4_2_gold_iron_4", "b4_2_gold_iron_3", {1, 3, 5, 8, 38}},
      {"b4_2_gold_iron_4", "b4_2_gold_iron_5", {1, 2, 3, 5, 8, 19, 38}},
      {"b4_3_gold_iron_0", "b4_3_gold_iron_1", {1, 3, 24}},
      {"b4_3_gold_iron_0", "b4_3_gold_iron_3", {1, 3, 5}},
      {"b4_4_gold_iron_5", "b4_4_gold_iron_4", {2, 3, 19}},
      {"b4_4_gold_iron_5", "b4_4_gold_iron_3", {1, 3, 5}},
      {"b2_0_bone_iron_5", "b2_0_bone_iron_4", {1, 7, 14, 49}},
      {"b2_0_bone_iron_5", "b2_0_bone_iron_1", {1, 2, 7, 14, 18, 24, 35, 49}},
      {"b2_1_bone_iron_2", "b2_1_bone_iron_0", {2, 7, 35}},
      {"b2_1_bone_iron_2", "b2_1_bone_iron_5", {1, 2, 7, 17, 23, 35}},
      {"b2_2_bone_iron_5", "b2_2_bone_iron_3", {7, 14, 35, 37}},
      {"b2_2_bone_iron_5", "b2_2_bone_iron_1", {2, 35}},
      {"b5_0_bone_iron_3", "b5_0_bone_iron_1", {2, 11, 17, 24, 25, 29, 45}},
      {"b5_0_bone_iron_3", "b5_0_bone_iron_0", {2, 24, 25, 29, 34, 36, 39, 45}},
      {"b5_1_bone_iron_5", "b5_1_bone_iron_2", {10, 29, 34}},
      {"b5_1_bone_iron_5", "b5_1_bone_iron_1", {2, 29, 34, 39, 44}},
      {"b1_9_bone_gold_3", "b1_9_bone_gold_2", {2, 7, 15, 30}},
      {"b1_9_bone_gold_3", "b1_9_bone_gold_1", {2, 7, 15, 30}},
      {"b1_10_bone_gold_5", "b1_10_bone_gold_4", {14, 19, 21}},
      {"b1_10_bone_gold_5", "b1_10_bone_gold_3", {14, 19, 21}},
      {"b1_11_bone_gold_5", "b1_11_bone_gold_4", {1, 19, 24, 30, 32, 35, 46}},
      {"b1_11_bone_gold_5", "b1_11_bone_gold_3", {1, 2, 6, 19, 21, 24, 30, 35}},
      {"b2_7_bone_gold_3", "b2_7_bone_gold_2", {10, 21}},
      {"b2_7_bone_gold_3", "b2_7_bone_gold_5", {1, 10, 21, 44}},
      {"b2_8_bone_gold_1", "b2_8_bone_gold_0", {2, 7, 18, 28, 42}},
      {"b2_8_bone_gold_1", "b2_8_bone_gold_5", {7, 18, 42, 47}},
      {"b2_9_bone_gold_3", "b2_9_bone_gold_2", {2, 10, 16, 18, 41}},
      {"b2_9_bone_gold_3", "b2_9_bone_gold_5", {2, 10, 16, 18, 41}},
      {"b1_6_iron_silver_4", "b1_6_iron_silver_0", {2, 17, 41}},
      {"b1_6_iron_silver_4", "b1_6_iron_silver_5", {2, 41}},
      {"b2_5_iron_silver_5", "b2_5_iron_silver_4", {15, 35}},
      {"b2_5_iron_silver_5", "b2_5_iron_silver_2", {2, 5, 7, 15, 35}},
      {"b4_5_iron_silver_3", "b4_5_iron_silver_0", {1, 3}},
      {"b4_5_iron_silver_3", "b4_5_iron_silver_4", {1, 3, 6}},
      {"b4_6_iron_silver_5", "b4_6_iron_silver_3", {1, 15, 21}},
      {"b4_6_iron_silver_5", "b4_6_iron_silver_2", {1, 3, 15, 21}},
      {"b4_7_iron_silver_2", "b4_7_iron_silver_1", {1, 3}},
      {"b5_6_iron_silver_5", "b5_6_iron_silver_4", {2, 4, 5, 16, 18, 25, 26, 30, 37}},
      {"b5_6_iron_silver_5", "b5_6_iron_silver_2", {2, 4, 16, 18, 25, 26, 30, 35, 39}},
      {"b5_7_iron_silver_3", "b5_7_iron_silver_5", {5, 7, 17, 24, 25, 29, 34}},
      {"b0_8_gold_silver_4", "b0_8_gold_silver_3", {2, 4, 5, 6, 19, 26, 29, 32}},
      {"b0_8_gold_silver_4", "b0_8_gold_silver_2", {1, 2, 4, 5, 6, 19, 32, 38}},
      {"b0_9_gold_silver_5", "b0_9_gold_silver_4", {2, 11, 20, 21, 25, 27, 37, 47, 53}},
      {"b0_9_gold_silver_5", "b0_9_gold_silver_3", {2, 4, 20, 21, 25, 27, 37, 53}},
      {"b0_10_gold_silver_5", "b0_10_gold_silver_4", {1, 2, 4, 6, 17, 24, 40}},
      {"b0_10_gold_silver_5", "b0_10_gold_silver_2", {1, 2, 4, 6, 17, 22, 40}},
      {"b1_12_gold_silver_5", "b1_12_gold_silver_4", {0, 2, 4, 19, 33, 35}},
      {"b1_12_gold_silver_5", "b1_12_gold_silver_3", {0, 2, 4, 10, 19, 33, 35}},
      {"b2_10_gold_silver_5", "b2_10_gold_silver_4", {2, 18, 26, 28, 44}},
      {"b2_10_gold_silver_5", "b2_10_gold_silver_3", {2, 10, 18, 26, 44}},
      {"b4_9_bone_gold_4", "b4_9_bone_gold_2", {1, 2, 5, 6, 8, 10}},
      {"b4_9_bone_gold_4", "b4_9_bone_gold_5", {1, 2, 3, 6, 8, 10}},
      {"b4_10_bone_gold_5", "b4_10_bone_gold_4", {1, 2, 3, 5}},
      {"b4_10_bone_gold_5", "b4_10_bone_gold_0", {3, 5, 7}},
      {"b5_9_bone_gold_4", "b5_9_bone_gold_2", {17, 24, 25, 30, 35, 49}},
      {"b5_9_bone_gold_4", "b5_9_bone_gold_5", {2, 5, 17, 24, 25, 30, 35, 39, 40, 49}},
      {"b5_10_bone_gold_0", "b5_10_bone_gold_3", {2, 6, 8, 14, 21, 26, 33, 39}},
      {"b5_10_bone_gold_0", "b5_10_bone_gold_1", {2, 6, 8, 14, 21, 22, 26, 39}},
      {"b5_11_bone_gold_5", "b5_11_bone_gold_1", {2, 7, 9, 16, 18, 22, 23, 27, 32, 36, 40}},
      {"b5_11_bone_gold_5", "b5_11_bone_gold_4", {7, 18, 23, 27, 32, 40}},
      {"b0_11_bone_silver_5", "b0_11_bone_silver_1", {14, 21}},
      {"b0_11_bone_silver_5", "b0_11_bone_silver_4", {2, 14, 21, 26, 28, 34}},
      {"b0_12_bone_silver_4", "b0_12_bone_silver_0", {2, 5, 11, 17, 20, 22, 34}},
      {"b0_12_bone_silver_4", "b0_12_bone_silver_5", {2, 5, 11, 17, 20, 22, 34}},
      {"b0_13_bone_silver_1", "b0_13_bone_silver_5", {1, 9, 21, 22, 35, 45}},
      {"b0_13_bone_silver_1", "b0_13_bone_silver_3", {9, 21, 22, 45}},
      {"b1_14_bone_silver_0", "b1_14_bone_silver_5", {1, 2, 10, 19, 24, 30, 34, 45}},
      {"b1_14_bone_silver_0", "b1_14_bone_silver_4", {1, 2, 10, 19, 21, 24, 34, 45}},
      {"b1_15_bone_silver_5", "b1_15_bone_silver_4", {1, 2, 5, 13, 35, 37}},
      {"b1_15_bone_silver_5", "b1_15_bone_silver_3", {1, 5, 13, 25}},
      {"b4_14_bone_silver_2", "b4_14_bone_silver_3", {3, 6}},
      {"b4_14_bone_silver_2", "b4_14_bone_silver_5", {1, 3, 6, 17}},
      {"b5_13_bone_silver_3", "b5_13_bone_silver_1", {2, 10, 23, 25, 32, 37}},
      {"b5_13_bone_silver_3", "b5_13_bone_silver_5", {2, 15, 25, 32, 33, 37, 44, 46, 47}},
      {"b5_14_bone_silver_3", "b5_14_bone_silver_5", {0, 2, 19, 26, 31, 36, 38, 41}},
      {"b5_14_bone_silver_3", "b5_14_bone_silver_2", {2, 10, 12, 26, 27, 31, 36, 38, 41}},
      {"b5_15_bone_silver_0", "b5_15_bone_silver_2", {2, 8, 13, 15, 22, 23, 27, 32}},
      {"b5_15_bone_silver_0", "b5_15_bone_silver_4", {8, 15, 22, 23, 27}},
      {"b1_16_bone_silver_3", "b1_16_bone_silver_1", {1, 2, 8, 13, 25}},
      {"b1_16_bone_silver_3", "b1_16_bone_silver_5", {1, 8, 13, 27}},
      {"b2_12_bone_silver_5", "b2_12_bone_silver_4", {7, 17}},
      {"b2_12_bone_silver_5", "b2_12_bone_silver_1", {1, 5, 7, 17}},
      {"b3_5_bone_silver_5", "b3_5_bone_silver_4", {3, 5, 10, 17, 28}},
      {"b3_5_bone_silver_5", "b3_5_bone_silver_3", {5, 10, 28, 44}},
      {"b3_6_bone_silver_5", "b3_6_bone_silver_4", {6, 11, 19, 24, 43, 45}},
      {"b3_6_bone_silver_5", "b3_6_bone_silver_3", {6, 11}},
      {"b4_12_bone_silver_5", "b4_12_bone_silver_1", {1, 5, 6, 15}},
  };
  for (const Case& c : cases) {
    const GamePlan base = StatedEntry(c.base).builder();
    const GamePlan variant = StatedEntry(c.variant).builder();
    std::vector<int> differing;
    auto other = base.situations.begin();
    for (const Situation& situation : variant.situations) {
      if (situation.features != (other++)->features) differing.push_back(situation.index);
    }
    EXPECT_EQ(differing, c.differing) << c.variant;
  }
}

// The door pairs as the descriptions list them, "region.door-region.door",
// for every variant of the layout.
TEST(PlanCounts, DoorPairsAreTheListedOnes) {
  const std::pair<const char*, std::set<std::string>> layouts[] = {
      {"b5_4_gold_iron_",
       {"0.0-8.1", "0.1-11.1", "1.0-3.1", "1.1-8.0", "1.2-5.0", "1.3-7.0", "2.0-3.0", "4.0-5.1", "6.0-7.1",
        "9.0-10.0", "9.1-12.0", "10.1-11.0", "12.1-13.0", "12.2-14.1", "14.0-15.0", "14.2-16.0", "15.1-23.0",
        "16.1-18.0", "16.2-19.0", "16.3-21.1", "16.4-22.0", "17.0-18.1", "20.0-21.0"}},
      {"b0_4_iron_silver_",
       {"0.0-13.0", "1.0-14.0", "1.1-2.0", "1.2-13.1", "1.3-3.0", "1.4-5.1", "1.5-6.0", "1.6-7.0", "4.0-5.0",
        "8.0-14.1", "9.0-14.2", "9.1-10.0", "9.2-11.0", "9.3-12.0"}},
      {"b0_5_iron_silver_",
       {"0.0-19.1", "1.0-11.0", "1.1-20.1", "1.2-3.1", "1.3-5.1", "1.4-19.0", "1.5-7.1", "1.6-8.0", "1.7-10.0",
        "2.0-3.0", "4.0-5.0", "6.0-7.0", "9.0-10.1", "12.0-20.0", "12.1-17.1", "12.2-13.0", "12.3-15.1",
        "12.4-18.0", "14.0-15.0", "16.0-17.0"}},
      {"b0_6_iron_silver_",
       {"0.0-18.1", "1.0-19.1", "1.1-10.0", "1.2-3.1", "1.3-5.0", "1.4-18.0", "1.5-4.0", "1.6-6.0", "1.7-8.0",
        "2.0-3.0", "7.0-8.1", "9.0-19.0", "10.1-14.0", "10.2-16.0", "10.3-12.1", "10.4-15.0", "10.5-17.0",
        "11.0-12.0", "13.0-14.1"}},
      {"b1_3_gold_iron_",
       {"0.0-7.0", "1.0-6.0", "1.1-7.1", "1.2-11.0", "1.3-3.1", "1.4-5.0", "2.0-3.0", "4.0-5.1", "6.1-12.0",
        "8.0-9.0", "8.1-11.1", "8.2-10.0"}},
      {"b1_4_gold_iron_",
       {"0.0-5.1", "1.0-5.0", "1.1-4.0", "1.2-11.0", "1.3-3.0", "2.0-3.1", "4.1-12.0", "6.0-11.1", "6.1-8.0",
        "6.2-9.0", "6.3-10.0", "7.0-8.1"}},
      {"b1_5_gold_iron_",
       {"0.0-10.1", "1.0-10.0", "1.1-9.0", "1.2-15.0", "1.3-2.0", "1.4-4.0", "1.5-6.1", "1.6-8.0", "3.0-4.1",
        "5.0-6.0", "7.0-8.1", "9.1-17.0", "11.0-13.0", "11.1-15.2", "11.2-14.0", "12.0-13.1", "15.1-16.0"}},
      {"b4_3_gold_iron_",
       {"0.0-7.0", "1.0-7.1", "1.1-2.0", "2.1-4.1", "2.2-6.0", "2.3-9.0", "3.0-4.0", "5.0-6.1", "8.0-9.1",
        "8.1-15.0", "10.0-15.1", "10.1-13.0", "10.2-11.0", "10.3-12.0", "10.4-14.0"}},
      {"b4_4_gold_iron_",
       {"0.0-7.0", "1.0-7.1", "1.1-2.0", "2.1-4.0", "2.2-6.1", "2.3-8.0", "3.0-4.1", "5.0-6.0", "8.1-16.0",
        "9.0-16.1", "9.1-13.0", "9.2-11.0", "9.3-12.0", "9.4-15.1", "10.0-11.1", "14.0-15.0"}},
      {"b2_0_bone_iron_",
       {"0.0-6.0", "1.0-6.1", "1.1-8.1", "1.2-14.0", "1.3-2.0", "1.4-3.0", "1.5-5.0", "3.1-4.0", "7.0-8.0",
        "9.0-11.1", "9.1-17.1", "9.2-13.1", "10.0-11.0", "12.0-13.0", "14.1-15.0", "15.1-16.1", "15.2-18.1",
        "16.0-17.0", "16.2-19.0", "18.0-20.0"}},
      {"b2_2_bone_iron_",
       {"0.0-6.0", "1.0-6.1", "1.1-8.1", "1.2-13.0", "1.3-2.0", "1.4-3.0", "1.5-5.0", "3.1-4.0", "7.0-8.0",
        "9.0-13.1", "9.1-11.1", "9.2-12.0", "10.0-11.0", "13.2-14.0", "14.1-15.0"}},
      {"b4_0_bone_iron_",
       {"0.0-7.1", "1.0-7.0", "1.1-8.1", "2.0-8.0", "2.1-4.0", "2.2-6.1", "2.3-10.0", "3.0-4.1", "5.0-6.0",
        "9.0-10.1", "9.1-18.1", "11.0-18.0", "11.1-13.1", "11.2-15.1", "11.3-16.0", "11.4-17.0", "12.0-13.0",
        "14.0-15.0"}},
      {"b5_0_bone_iron_",
       {"0.0-7.0", "0.1-10.2", "1.0-3.0", "1.1-7.1", "1.2-4.0", "1.3-5.0", "1.4-6.0", "2.0-3.1", "8.0-9.0",
        "8.1-11.0", "9.1-10.0", "9.2-10.1", "11.1-12.0", "11.2-13.1", "13.0-14.0", "13.2-15.0", "14.1-21.0",
        "15.1-16.0", "15.2-19.0", "15.3-18.1", "15.4-20.0", "17.0-18.0"}},
      {"b5_1_bone_iron_",
       {"0.0-9.0", "0.1-12.1", "1.0-9.1", "1.1-3.1", "1.2-5.0", "1.3-6.0", "1.4-8.0", "2.0-3.0", "4.0-5.1",
        "7.0-8.1", "10.0-11.0", "10.1-13.0", "11.1-12.0", "13.1-14.0", "13.2-15.1", "15.0-16.0", "15.2-17.0",
        "17.1-18.0", "17.2-20.0", "17.3-22.0", "17.4-24.0", "19.0-20.1", "21.0-22.1", "23.0-24.1"}},
      {"b1_9_bone_gold_",
       {"0.0-4.1", "1.0-4.0", "1.1-3.0", "1.2-10.0", "1.3-2.0", "10.1-11.0", "5.0-7.1", "5.1-10.2", "5.2-9.0",
        "6.0-7.0", "8.0-9.1"}},
      {"b1_10_bone_gold_",
       {"0.0-1.1", "1.0-7.0", "1.2-11.0", "1.3-2.0", "1.4-4.0", "1.5-6.0", "3.0-4.1", "5.0-6.1", "8.0-9.0", "8.1-11.1",
        "8.2-10.0"}},
      {"b1_11_bone_gold_",
       {"0.0-10.0", "1.0-11.0", "1.1-10.1", "1.2-18.0", "1.3-3.0", "1.4-5.2", "1.5-8.0", "12.0-13.0", "12.1-15.1",
        "12.2-18.2", "12.3-17.0", "14.0-15.0", "16.0-17.1", "18.1-19.0", "2.0-3.1", "4.0-5.0", "5.1-6.0", "7.0-8.1",
        "9.0-11.1", "9.1-20.0"}},
      {"b2_7_bone_gold_",
       {"0.0-9.0", "1.0-9.1", "1.1-11.0", "1.2-16.0", "1.3-3.1", "1.4-5.1", "1.5-8.0", "10.0-11.1", "12.0-14.1",
        "12.1-16.1", "12.2-15.0", "13.0-14.0", "16.2-17.0", "17.1-18.0", "2.0-3.0", "4.0-5.0", "4.1-6.0", "7.0-8.1"}},
      {"b2_8_bone_gold_",
       {"0.0-8.1", "1.0-8.0", "1.1-10.0", "1.2-16.0", "1.3-2.0", "1.4-4.1", "1.5-7.0", "11.0-13.0", "11.1-18.2",
        "11.2-15.0", "12.0-13.1", "14.0-15.1", "16.1-17.1", "16.2-18.1", "17.0-19.0", "17.2-18.0", "3.0-4.0", "3.1-5.0",
        "6.0-7.1", "9.0-10.1"}},
      {"b2_9_bone_gold_",
       {"0.0-8.1", "1.0-8.0", "1.1-10.0", "1.2-15.0", "1.3-3.0", "1.4-4.0", "1.5-7.0", "11.0-15.1", "11.1-12.0",
        "11.2-14.0", "13.0-14.1", "15.2-16.0", "16.1-17.0", "2.0-3.1", "4.1-5.0", "6.0-7.1", "9.0-10.1"}},
      {"b1_6_iron_silver_",
       {"0.0-9.1", "1.0-8.0", "1.1-9.0", "1.2-16.0", "1.3-3.1", "1.4-5.0", "1.5-7.0", "2.0-3.0", "4.0-5.1",
        "6.0-7.1", "10.0-11.0", "10.1-16.2", "10.2-13.1", "10.3-15.0", "12.0-13.0", "14.0-15.1", "16.1-17.0"}},
      {"b1_8_iron_silver_",
       {"0.0-8.0", "1.0-8.1", "1.1-7.0", "1.2-14.0", "1.3-3.2", "1.4-6.0", "2.0-3.0", "3.1-4.0", "5.0-6.1",
        "7.1-16.0", "9.0-14.2", "9.1-11.0", "9.2-13.1", "10.0-11.1", "12.0-13.0", "14.1-15.0"}},
      {"b2_4_iron_silver_",
       {"0.0-8.0", "1.0-8.1", "1.1-10.0", "9.0-10.1", "9.1-16.0", "1.2-14.0", "14.1-15.0", "14.2-15.1", "11.0-15.2",
        "11.1-12.0", "11.2-13.0", "1.3-3.0", "2.0-3.1", "1.4-5.1", "4.0-5.0", "4.1-6.0", "1.5-7.0"}},
      {"b2_6_iron_silver_",
       {"0.0-7.0", "1.0-7.1", "1.1-9.0", "1.2-15.0", "1.3-2.0", "1.4-4.0", "1.5-6.0", "3.0-4.1", "3.1-5.0",
        "8.0-9.1", "8.1-17.0", "10.0-12.1", "10.1-16.2", "10.2-14.1", "11.0-12.0", "13.0-14.0", "15.1-16.0",
        "15.2-16.1"}},
      {"b4_5_iron_silver_",
       {"0.0-5.1", "1.0-5.0", "1.1-2.0", "2.1-3.0", "2.2-4.0", "2.3-7.0", "6.0-7.1", "6.1-15.1", "8.0-15.0",
        "8.1-9.0", "8.2-13.0", "8.3-11.1", "8.4-14.0", "10.0-11.0", "12.0-13.1"}},
      {"b4_7_iron_silver_",
       {"0.0-5.0", "1.0-5.1", "1.1-6.0", "2.0-6.1", "2.1-3.0", "2.2-4.0", "2.3-8.0", "7.0-8.1", "7.1-15.0",
        "9.0-15.1", "9.1-11.0", "9.2-12.0", "9.3-13.0", "9.4-14.0", "10.0-11.1"}},
      {"b5_6_iron_silver_",
       {"0.0-8.0", "0.1-11.2", "1.0-2.0", "1.1-8.1", "1.2-3.0", "1.3-5.1", "1.4-7.0", "4.0-5.0", "6.0-7.1",
        "9.0-10.0", "9.1-12.0", "10.1-11.0", "10.2-11.1", "12.1-13.0", "12.2-14.1", "14.0-15.0", "14.2-16.0",
        "16.1-17.0", "16.2-19.1", "16.3-21.1", "16.4-23.1", "18.0-19.0", "20.0-21.0", "22.0-23.0"}},
      {"b0_8_gold_silver_",
       {"0.0-15.0", "1.0-16.1", "1.1-17.0", "1.2-2.0", "1.3-4.1", "1.4-15.1", "1.5-6.0", "1.6-7.0", "1.7-9.0",
        "3.0-4.0", "5.0-6.1", "8.0-9.1", "10.0-16.0", "11.0-17.1", "11.1-12.0", "11.2-13.0", "11.3-14.0"}},
      {"b0_9_gold_silver_",
       {"0.0-21.0", "1.0-23.0", "1.1-2.0", "1.2-4.0", "1.3-21.1", "1.4-6.0", "1.5-8.0", "1.6-9.0", "3.0-4.1",
        "5.0-6.1", "7.0-8.1", "10.0-22.1", "11.0-22.2", "11.1-15.0", "11.2-13.1", "11.3-17.1", "11.4-18.0",
        "11.5-20.0", "12.0-13.0", "14.0-15.1", "16.0-17.0", "19.0-20.1", "22.0-23.1"}},
      {"b0_10_gold_silver_",
       {"0.0-1.3", "1.0-17.1", "1.1-18.0", "1.2-4.0", "1.4-2.0", "1.5-5.0", "1.6-7.0", "1.7-8.0", "3.0-4.1",
        "6.0-7.1", "9.0-17.0", "10.0-18.1", "10.1-12.0", "10.2-11.0", "10.3-14.1", "10.4-16.0", "13.0-14.0",
        "15.0-16.1"}},
      {"b1_12_gold_silver_",
       {"0.0-10.0", "1.0-10.1", "1.1-9.0", "1.2-13.0", "1.3-3.0", "1.4-6.0", "1.5-8.0", "2.0-3.2", "3.1-4.0",
        "5.0-6.2", "6.1-7.0", "11.0-13.2", "11.1-12.0", "13.1-14.0"}},
      {"b2_10_gold_silver_",
       {"0.0-8.1", "1.0-8.0", "1.1-10.0", "1.2-16.0", "1.3-3.1", "1.4-4.0", "1.5-7.0", "2.0-3.0", "4.1-5.0",
        "6.0-7.1", "9.0-10.1", "11.0-13.1", "11.1-17.1", "11.2-15.0", "12.0-13.0", "14.0-15.1", "16.1-17.0",
        "16.2-18.0"}},
      {"b4_9_bone_gold_",
       {"0.0-6.0", "1.0-6.1", "1.1-2.0", "2.1-4.1", "2.2-5.0", "2.3-8.0", "3.0-4.0", "7.0-8.1", "7.1-16.0",
        "9.0-16.1", "9.1-11.1", "9.2-12.0", "9.3-14.1", "9.4-15.0", "10.0-11.0", "13.0-14.0"}},
      {"b4_10_bone_gold_",
       {"0.0-5.1", "1.0-5.0", "1.1-2.0", "2.1-3.0", "2.2-4.0", "2.3-7.0", "6.0-7.1", "6.1-16.1", "8.0-16.0",
        "8.1-12.1", "8.2-10.1", "8.3-14.0", "8.4-15.0", "9.0-10.0", "11.0-12.0", "13.0-14.1"}},
      {"b5_9_bone_gold_",
       {"0.0-7.0", "0.1-9.1", "1.0-3.0", "1.1-7.1", "1.2-4.0", "1.3-6.0", "2.0-3.1", "5.0-6.1", "8.0-9.0",
        "8.1-12.0", "9.2-10.0", "10.1-11.0", "12.1-13.0", "12.2-14.1", "14.0-15.0", "14.2-16.0", "15.1-23.0",
        "16.1-17.0", "16.2-19.0", "16.3-20.0", "16.4-22.0", "18.0-19.1", "21.0-22.1"}},
      {"b5_10_bone_gold_",
       {"0.0-6.0", "0.1-9.1", "1.0-3.0", "1.1-6.1", "1.2-2.0", "1.3-4.0", "1.4-5.0", "7.0-8.0", "7.1-10.0",
        "8.1-9.0", "10.1-11.0", "10.2-12.1", "12.0-13.0", "12.2-14.0", "14.1-16.1", "14.2-17.0", "14.3-19.1",
        "14.4-21.0", "15.0-16.0", "18.0-19.0", "20.0-21.1"}},
      {"b5_11_bone_gold_",
       {"0.0-7.0", "0.1-9.1", "1.0-7.1", "1.1-2.0", "1.2-3.0", "1.3-5.0", "1.4-6.0", "4.0-5.1", "8.0-9.0",
        "8.1-10.0", "10.1-11.0", "10.2-12.1", "12.0-13.0", "12.2-14.0", "14.1-16.1", "14.2-18.0", "14.3-20.1",
        "14.4-21.0", "15.0-16.0", "17.0-18.1", "19.0-20.0"}},
      {"b0_11_bone_silver_",
       {"0.0-18.0", "1.0-19.2", "1.1-3.1", "1.2-18.1", "1.3-5.1", "1.4-6.0", "1.5-8.0", "1.6-10.0", "2.0-3.0",
        "4.0-5.0", "7.0-8.1", "9.0-10.1", "11.0-19.1", "12.0-19.0", "12.1-14.0", "12.2-16.1", "12.3-17.0",
        "13.0-14.1", "15.0-16.0"}},
      {"b0_12_bone_silver_",
       {"0.0-19.0", "1.0-20.2", "1.1-3.1", "1.2-19.1", "1.3-4.0", "1.4-5.0", "1.5-6.0", "1.6-8.0", "2.0-3.0",
        "7.0-8.1", "9.0-20.1", "10.0-20.0", "10.1-14.1", "10.2-16.0", "10.3-12.1", "10.4-18.1", "11.0-12.0",
        "13.0-14.0", "15.0-16.1", "17.0-18.0"}},
      {"b1_14_bone_silver_",
       {"0.0-10.1", "1.0-11.1", "1.1-10.0", "1.2-17.0", "1.3-3.2", "1.4-6.0", "1.5-8.0", "2.0-3.0", "3.1-4.0",
        "5.0-6.1", "7.0-8.1", "9.0-11.0", "12.0-14.1", "12.1-17.2", "12.2-16.1", "13.0-14.0", "15.0-16.0",
        "17.1-18.0"}},
      {"b1_15_bone_silver_",
       {"0.0-7.1", "1.0-7.0", "1.1-6.0", "1.2-14.0", "1.3-2.0", "1.4-4.1", "1.5-5.0", "3.0-4.0", "8.0-10.1",
        "8.1-14.2", "8.2-12.0", "8.3-13.0", "9.0-10.0", "11.0-12.1", "14.1-15.0"}},
      {"b1_16_bone_silver_",
       {"0.0-5.1", "1.0-5.0", "1.1-6.1", "1.2-9.0", "1.3-3.0", "2.0-3.1", "4.0-6.0", "7.0-9.2", "7.1-8.0", "9.1-10.0"}},
  };
  for (const auto& [layout, listed] : layouts) {
    int variants = 0;
    int tabled = 0;  // every variant of the layout has its data
    for (const PlanTableEntry& entry : BuildPlanTable()) {
      if (std::string(entry.name).rfind(layout, 0) != 0) continue;
      ++tabled;
      if (!entry.builder) continue;
      ++variants;
      const GamePlan plan = entry.builder();
      std::map<int, int> doorsSoFar;
      std::set<std::string> pairs;
      for (const Situation& situation : plan.situations) {
        for (const PlanFeature& feature : situation.features) {
          if (feature.type != PlanFeatureType::Door) continue;
          const int door = doorsSoFar[situation.regionIndex]++;
          const std::pair<int, int> from{situation.regionIndex, door};
          const std::pair<int, int> to{feature.door.toRegion, feature.door.toRegionDoor};
          const auto [first, second] = std::minmax(from, to);
          pairs.insert(std::to_string(first.first) + "." + std::to_string(first.second) + "-" +
                       std::to_string(second.first) + "." + std::to_string(second.second));
        }
      }
      EXPECT_EQ(pairs, listed) << entry.name;
    }
    EXPECT_EQ(variants, tabled) << layout;
    EXPECT_GT(variants, 0) << layout;
  }
}

// The locked doors with their keys and the items the start hands over, in
// list order, as the descriptions give them.
TEST(PlanCounts, LockedDoorsAndStartItemsAreTheStatedOnes) {
  struct Case {
    const char* plan;
    std::map<int, std::string> locks;                // situation -> the key of its locked door
    std::vector<std::pair<std::string, int>> gives;  // situation 0's items with their counts
  };
  const std::map<int, std::string> keys = {
      {17, "item/key_silver"}, {18, "item/key_silver"}, {27, "item/key_gold"}, {34, "item/key_gold"}};
  const std::vector<std::pair<std::string, int>> lumber = {{"item/lumber", 16}};
  const Case cases[] = {
      {"b0_9_gold_silver_5", {}, {}},
      {"b1_12_gold_silver_5", keys, {{"item/key_silver", 1}, {"item/key_gold", 1}}},
      {"b1_12_gold_silver_4", keys, {{"item/key_gold", 1}, {"item/key_silver", 1}}},
      {"b1_12_gold_silver_3", keys, {{"item/key_gold", 1}, {"item/key_silver", 1}}},
      {"b2_10_gold_silver_5", {}, lumber},
      {"b2_10_gold_silver_4", {}, lumber},
      {"b2_10_gold_silver_3", {}, lumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan);
    const PlanBuilder builder = LibraryPlanBuilder(c.plan);
    ASSERT_TRUE(builder);
    std::map<int, std::string> locks;
    std::vector<std::pair<std::string, int>> gives;
    for (const Situation& situation : builder().situations) {
      for (const PlanFeature& feature : situation.features) {
        if (feature.type == PlanFeatureType::Door && feature.door.locked) {
          locks[situation.index] = GetResourceName(feature.door.key);
        }
        if (feature.type != PlanFeatureType::GiveToPlayer) continue;
        EXPECT_EQ(situation.index, 0);
        for (const RegionWOItem& item : feature.giveItems) gives.emplace_back(GetResourceName(item.item), item.count);
      }
    }
    EXPECT_EQ(locks, c.locks);
    EXPECT_EQ(gives, c.gives);
  }
}

// Doors and region features of one situation in list order, "R<group>" for a
// region feature and "D<group>" for a door at one: a door whose region
// feature stands in an earlier situation comes first, then each region
// feature with its own door.
struct StatedFeatureOrder {
  const char* plan;
  int situation;
  std::vector<std::string> order;
};

const StatedFeatureOrder kStatedFeatureOrder[] = {
    // b0_8: the underforest lists groups 0, 1, 5; the upper door of group 0
    // stands at the lower situation's feature.
    // b2_12: the forest cave's ruins feature (group 1) has its door in the
    // child 6; b3_5 and b3_6: two ruins features whose doors stand in the
    // children; b4_13: the upper door of group 0 stands at the lower
    // situation's feature, and group 1's feature between the upper doors.
    {"b2_12_bone_silver_5", 2, {"R3", "D3", "R4", "D4", "R5", "D5"}},
    {"b2_12_bone_silver_5", 4, {"R0", "D0", "R1"}},
    {"b2_12_bone_silver_5", 6, {"D1"}},
    {"b3_5_bone_silver_4", 3, {"R0", "R1", "R3", "D3"}},
    {"b3_6_bone_silver_3", 3, {"R0", "D0", "R1", "R2", "R4", "D4"}},
    {"b4_13_bone_silver_2", 24, {"R0", "R2", "D2"}},
    {"b4_13_bone_silver_2", 26, {"D0", "R1", "D1"}},
    {"b0_8_gold_silver_4", 2, {"R0", "D0", "R1", "D1", "R5", "D5"}},
    {"b0_8_gold_silver_2", 26, {"D0", "R1", "D1"}},
    // b0_9: a child's door at its parent's feature; the lower situation has
    // a feature whose door is upstairs.
    {"b0_9_gold_silver_5", 10, {"D2"}},
    {"b0_9_gold_silver_3", 25, {"R0", "R1", "D1"}},
    {"b0_9_gold_silver_4", 27, {"D0", "R2", "D2", "R3", "D3"}},
    // b0_10: the forest cave's group 2 door stands in its child 10.
    {"b0_10_gold_silver_5", 4, {"R0", "D0", "R2"}},
    {"b0_10_gold_silver_4", 10, {"D2"}},
    {"b0_10_gold_silver_2", 24, {"D0", "R2", "D2"}},
    // b1_12: both forest-cave features have their doors in children.
    {"b1_12_gold_silver_5", 4, {"R0", "R1"}},
    {"b1_12_gold_silver_4", 5, {"D0"}},
    {"b1_12_gold_silver_3", 17, {"R2", "D2"}},
    // b2_10: the forest cave's group 1 door is the child 9's only feature.
    {"b2_10_gold_silver_5", 4, {"R0", "D0", "R1"}},
    {"b2_10_gold_silver_4", 9, {"D1"}},
    {"b2_10_gold_silver_3", 26, {"R0", "D0", "R2", "D2"}},
    // The bone/gold b4 and b5 layouts: a door of a group whose region feature
    // stands in an earlier situation opens the list; two region features
    // before their doors.
    {"b4_9_bone_gold_2", 23, {"D0", "R1", "D1", "R2", "D2"}},
    {"b5_9_bone_gold_5", 2, {"R0", "D0", "R3", "D3"}},
    {"b5_10_bone_gold_3", 4, {"R0", "D0", "R2"}},
    {"b5_11_bone_gold_5", 2, {"R2", "R4", "D4"}},
    {"b5_11_bone_gold_1", 34, {"D0", "R1", "D1", "R2", "D2"}},
    // b0_11: the upper situation's first door stands at the lower one's
    // mountain cave.
    {"b0_11_bone_silver_5", 28, {"D0", "R1", "D1"}},
    // b0_13: the lower situation's group 1 has its door upstairs.
    {"b0_13_bone_silver_1", 26, {"R0", "D0", "R1", "R2", "D2"}},
    {"b0_13_bone_silver_1", 28, {"D1", "R3", "D3"}},
    // b1_14: the forest cave's two ruins have their doors in its children.
    {"b1_14_bone_silver_0", 4, {"R0", "R1"}},
    {"b1_14_bone_silver_0", 16, {"R2", "D2"}},
    // b1_15: the forest cave's group 1 door stands in its child 6.
    {"b1_15_bone_silver_5", 4, {"R0", "D0", "R1"}},
    {"b1_15_bone_silver_5", 6, {"D1"}},
};

TEST(PlanCounts, DoorsAndRegionFeaturesStandInTheirStatedOrder) {
  for (const StatedFeatureOrder& stated : kStatedFeatureOrder) {
    SCOPED_TRACE(std::string(stated.plan) + " situation " + std::to_string(stated.situation));
    const PlanBuilder builder = LibraryPlanBuilder(stated.plan);
    ASSERT_TRUE(builder);
    const GamePlan plan = builder();
    ASSERT_LT(static_cast<std::size_t>(stated.situation), plan.situations.size());
    std::vector<std::string> order;
    for (const PlanFeature& feature : std::next(plan.situations.begin(), stated.situation)->features) {
      if (feature.type == PlanFeatureType::RegionFeature) order.push_back("R" + std::to_string(feature.index));
      if (feature.type == PlanFeatureType::Door && feature.door.position == RegionPosition::NearFeatureDoor) {
        order.push_back("D" + std::to_string(feature.index));
      }
    }
    EXPECT_EQ(order, stated.order);
  }
}

}  // namespace
}  // namespace tq::test
