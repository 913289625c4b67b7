// The fixed groups of regions every game of the right shape receives, each
// hung onto a region the plan already has: the castle's locked antechamber
// with its key bearer, the ruins below the forest cave, the respite beside
// the forest and the volcano chain beyond the mountain. Also the small
// helpers the passes that make regions share.

#include "tq/common/data/resourceid.h"
#include "tq/common/log.h"
#include "tq/game/objects/customregions.h"
#include "tq/game/planner/gameplanner.h"

namespace tq {

namespace {

using RP = RegionPosition;

constexpr const char* kSignpost = "wo/signpost";
constexpr const char* kInternalDoor = "wo/door_internal";

Region* FirstRegionOfType(std::list<Region>& regions, RegionType type) {
  for (Region& region : regions) {
    if (region.type == type) return &region;
  }
  return nullptr;
}

Situation* FirstSituationOfType(const std::vector<Situation*>& situations, SituationType type) {
  for (Situation* situation : situations) {
    if (situation->type == type) return situation;
  }
  return nullptr;
}

bool HasDoorAt(const Situation& situation, RP position) {
  for (const PlanFeature& feature : situation.features) {
    if (!feature.removed && feature.type == PlanFeatureType::Door && feature.door.position == position) return true;
  }
  return false;
}

void MarkCastle(std::set<int>& castle, Region& region) {
  castle.insert(region.i);
  region.stringList.push_back("castle");
  region.respawnOutside = true;
}

PlanFeature CathedralDoor(int toRegion, int toRegionDoor, RP position) {
  PlanFeature door = GamePlanner::doorFeature(toRegion, toRegionDoor, position, kInternalDoor);
  door.door.woSprite = GetResourceID("sprite/wo/door_internal_cathedral");
  return door;
}

}  // namespace

RegionNPC GamePlanner::makeCastleKnight() {
  RegionNPC knight;
  knight.kind = 32;
  knight.fromPlan = true;
  knight.nameList = mRandom.uniform() < 0.7;
  if (mKingType == static_cast<int>(HumanType::JadeKing)) {
    knight.humanType = mRandom.pick({HumanType::JadeKnightWeak, HumanType::JadeKnightWeak, HumanType::JadeKnightMedium});
  } else if (mKingType == static_cast<int>(HumanType::SilverKing)) {
    knight.humanType =
        mRandom.pick({HumanType::SilverKnightWeak, HumanType::SilverKnightWeak, HumanType::SilverKnightMedium});
    knight.nameList = mRandom.uniform() < 0.3;
  } else {
    knight.humanType = mRandom.pick({HumanType::IronKnightWeak, HumanType::IronKnightWeak, HumanType::IronKnightMedium});
  }
  return knight;
}

Region& GamePlanner::appendRegion(RegionType type) {
  Region region;
  region.i = static_cast<int>(mRegions.size());
  region.seed = static_cast<std::uint32_t>(mRandom.uniformInt(1, 2147483647));
  region.type = type;
  mRegions.push_back(std::move(region));
  return mRegions.back();
}

Situation& GamePlanner::appendSituation(int regionIndex, SituationType type) {
  Situation situation(type);
  situation.regionIndex = regionIndex;
  situation.index = static_cast<int>(mPlan.situations.size());
  mPlan.situations.push_back(std::move(situation));
  return mPlan.situations.back();
}

GamePlanner::ConnectorSituations GamePlanner::appendConnectorSituations(int regionIndex) {
  ConnectorSituations sits{};
  sits.left = &appendSituation(regionIndex, ST_CONNECTOR_LEFT);
  sits.centre = &appendSituation(regionIndex, ST_CONNECTOR_CENTER);
  sits.right = &appendSituation(regionIndex, ST_CONNECTOR_RIGHT);
  return sits;
}

PlanFeature* GamePlanner::doorTowards(int regionIndex, int otherIndex) {
  for (const DoorRef& door : doorsAtIndex(regionIndex)) {
    if (door.second->door.toRegion == otherIndex) return door.second;
  }
  return nullptr;
}

PlanFeature GamePlanner::doorFeature(int toRegion, int toRegionDoor, RegionPosition position, const char* wo) {
  PlanFeature door(PlanFeatureType::Door);
  door.door.toRegion = toRegion;
  door.door.toRegionDoor = toRegionDoor;
  door.door.position = position;
  door.door.wo = GetResourceID(wo);
  return door;
}

void GamePlanner::addCastleComplex() {
  Region* castle = FirstRegionOfType(mRegions, RegionType::SubCastle);
  if (castle == nullptr || castle->i == 0) return;
  const std::vector<Situation*> sits = situationsAtIndex(castle->i);
  TQ_CHECK(sits.size() == 1);
  if (sits.empty()) return;
  MarkCastle(mCastleRegions, *castle);

  // The castle's last door leads out of it; the antechamber goes in between.
  PlanFeature* insideDoor = nullptr;
  for (PlanFeature& feature : sits.front()->features) {
    if (!feature.removed && feature.type == PlanFeatureType::Door) insideDoor = &feature;
  }
  if (insideDoor == nullptr) {
    TQ_LOG(WARN) << "addCastleComplex: couldn't find insideDoor";
    return;
  }
  PlanFeature* outsideDoor = getTargetDoor(*insideDoor);
  if (outsideDoor == nullptr) {
    TQ_LOG(WARN) << "addCastleComplex: couldn't find outsideDoor";
    return;
  }
  Region& beyond = regionAtIndex(insideDoor->door.toRegion);
  if (beyond.type == RegionType::ConnectorCorridor) MarkCastle(mCastleRegions, beyond);

  Region& antechamber = appendRegion(RegionType::SubRuins);
  MarkCastle(mCastleRegions, antechamber);
  Situation& hall = appendSituation(antechamber.i, ST_STANDARD);
  hall.index = 0;

  auto [gate, outer] = addDoorsBetweenDoors(*insideDoor, *outsideDoor, hall, hall);
  gate->door.position = RP::Entrance;
  gate->door.wo = GetResourceID(kInternalDoor);
  gate->door.locked = true;
  gate->door.key = GetResourceID("item/key_iron");
  insideDoor->door.locked = true;
  outer->door.position = RP::Entrance;
  outer->door.wo = GetResourceID(kInternalDoor);
  verifyDoors();

  const int gateNumber = doorNumber(antechamber.i, gate);
  RegionNPC bearer = makeCastleKnight();
  bearer.position = RP::NearDoor;
  bearer.positionIndex = gateNumber;
  bearer.guard = 1;
  bearer.equipment[0] = GetResourceID("item/key_iron");
  static constexpr const char* kBearerNames[] = {"key bearer", "key master", "captain", "door controller"};
  bearer.setName(kBearerNames[mRandom.uniformInt(0, 3)]);
  antechamber.npcs.push_back(bearer);
}

void GamePlanner::addForestRuins() {
  Region* forest = FirstRegionOfType(mRegions, RegionType::ForestNew);
  if (forest == nullptr) {
    TQ_LOG(WARN) << "Couldn't find forest!";
    return;
  }
  static constexpr int kCounts[] = {1, 2, 2, 2, 3};
  const int count = kCounts[mRandom.uniformInt(0, 4)];
  for (int n = 0; n < count; ++n) {
    Situation* cave = FirstSituationOfType(situationsAtIndex(forest->i), ST_FOREST_CAVE);
    if (cave == nullptr) {
      TQ_LOG(WARN) << "addForestRuins: couldn't find ForestCave situation";
      return;
    }
    Region& ruins = appendRegion(RegionType::SubRuins);
    const int k = mNextFeatureIndex++;

    // The ruins' entrance feature and the door beside it share the index.
    PlanFeature entrance(PlanFeatureType::RegionFeature);
    entrance.index = k;
    entrance.feature.type = 66;
    cave->features.push_back(entrance);

    TQ_CHECK(doorsAtIndex(ruins.i).size() == 0);
    PlanFeature down = doorFeature(ruins.i, 0, RP::NearFeatureDoor, kInternalDoor);
    down.index = k;
    down.door.positionIndex = 0;
    const int number = addDoorToSituation(*cave, down);

    Situation& inside = appendSituation(ruins.i, ST_STANDARD);
    inside.index = 0;
    addDoorToSituation(inside, doorFeature(forest->i, number, RP::Entrance, kInternalDoor));
    verifyDoors();
  }
}

void GamePlanner::addPlayerRespite() {
  Region* forest = FirstRegionOfType(mRegions, RegionType::ForestNew);
  if (forest == nullptr) {
    TQ_LOG(WARN) << "Couldn't find forest!";
    return;
  }
  const bool chapel = mRandom.uniform() >= 0.75;
  Region& respite = appendRegion(RegionType::ConnectorSurface);
  const int index = respite.i;
  if (chapel) {
    static constexpr const char* kNames[] = {"Temple", "Chapel", "Abbey"};
    respite.name = kNames[mRandom.uniformInt(0, 2)];
  } else {
    static constexpr const char* kNames[] = {"Quiet Place", "Respite", "Clearing", "Reprieve", "Simple Place", "House"};
    respite.name = kNames[mRandom.uniformInt(0, 5)];
  }
  const ConnectorSituations sits = appendConnectorSituations(index);

  Situation* surface = FirstSituationOfType(situationsAtIndex(forest->i), ST_FOREST_SURFACE);
  if (surface == nullptr) {
    TQ_LOG(WARN) << "addPlayerRespite: couldn't find ForestSurface situation";
    return;
  }
  respite.stringList.push_back("respite");
  mRespiteRegions.insert(index);

  RegionFeature house;
  house.type = 1;
  house.position = RP::House;
  if (chapel) {
    house.templateId = GetResourceID("template/town_alt/house_church");
  } else {
    static constexpr const char* kHouses[] = {"template/town/house_plain_01", "template/town/house_plain_02",
                                              "template/town/house_plain_03", "template/town/house_plain_04",
                                              "template/town/house_plain_05", "template/town/house_plain_06",
                                              "template/town/house_plain_07"};
    house.templateId = GetResourceID(kHouses[mRandom.uniformInt(0, 6)]);
  }
  respite.features.push_back(house);

  // A signpost of the forest surface on either side: the respite goes into
  // that road; without one it becomes a dead end off the surface.
  PlanFeature* sign = nullptr;
  for (PlanFeature& feature : surface->features) {
    if (!feature.removed && feature.type == PlanFeatureType::Door &&
        (feature.door.position == RP::SignLeft || feature.door.position == RP::SignRight)) {
      sign = &feature;
      break;
    }
  }
  if (sign == nullptr) {
    TQ_CHECK(doorsAtIndex(index).size() == 0);
    const int number = addDoorToSituation(*surface, doorFeature(index, 0, RP::SignLeft, kSignpost));
    addDoorToSituation(*sits.right, doorFeature(forest->i, number, RP::SignRight, kSignpost));
  } else {
    PlanFeature* signTarget = getTargetDoor(*sign);
    TQ_CHECK(signTarget != nullptr);
    if (signTarget == nullptr) return;
    const bool targetLeft = signTarget->door.position == RP::SignLeft;
    const bool signLeft = sign->door.position == RP::SignLeft;
    auto [back, on] = addDoorsBetweenDoors(*sign, *signTarget, targetLeft ? *sits.left : *sits.right,
                                           signLeft ? *sits.left : *sits.right);
    back->door.position = targetLeft ? RP::SignLeft : RP::SignRight;
    back->door.wo = GetResourceID(kSignpost);
    on->door.position = signLeft ? RP::SignLeft : RP::SignRight;
    // Both new doors are signposts: a door without a type is never made, and
    // the road would end at the respite.
    on->door.wo = GetResourceID(kSignpost);
  }
  verifyDoors();
}

void GamePlanner::addVolcano() {
  Region* mountain = FirstRegionOfType(mRegions, RegionType::Mountain);
  if (mountain == nullptr) {
    TQ_LOG(WARN) << "Couldn't find Mountain!";
    return;
  }
  const int mountainIndex = mountain->i;
  Region& connector = appendRegion(RegionType::ConnectorSurface);
  const int connectorIndex = connector.i;
  const ConnectorSituations connectorSits = appendConnectorSituations(connectorIndex);

  // The outer side of the mountain whose sign is still free, else the right
  // one all the same.
  const std::vector<Situation*> mountainSits = situationsAtIndex(mountainIndex);
  Situation* side = nullptr;
  for (Situation* situation : mountainSits) {
    if (situation->type == ST_MOUNTAIN_OUTER_LEFT && !HasDoorAt(*situation, RP::SignLeft)) side = situation;
    if (situation->type == ST_MOUNTAIN_OUTER_RIGHT && !HasDoorAt(*situation, RP::SignRight)) side = situation;
    if (side != nullptr) break;
  }
  if (side == nullptr) side = FirstSituationOfType(mountainSits, ST_MOUNTAIN_OUTER_RIGHT);
  if (side == nullptr) {
    TQ_LOG(WARN) << "addVolcano: couldn't find MountainOuterRight situation";
    return;
  }
  const bool nearLeft = side->type == ST_MOUNTAIN_OUTER_LEFT;
  const RP nearSign = nearLeft ? RP::SignLeft : RP::SignRight;
  const RP farSign = nearLeft ? RP::SignRight : RP::SignLeft;
  const auto nearOf = [nearLeft](const ConnectorSituations& sits) { return nearLeft ? sits.left : sits.right; };
  const auto farOf = [nearLeft](const ConnectorSituations& sits) { return nearLeft ? sits.right : sits.left; };

  connector.stringList.push_back("*** VOLCANO CONNECTOR ***");
  TQ_CHECK(doorsAtIndex(connectorIndex).size() == 0);
  int n = addDoorToSituation(*side, doorFeature(connectorIndex, 0, nearSign, kSignpost));
  addDoorToSituation(*farOf(connectorSits), doorFeature(mountainIndex, n, farSign, kSignpost));
  verifyDoors();

  Region& volcano = appendRegion(RegionType::Ember);
  const int volcanoIndex = volcano.i;
  mVolcanoRegions.insert(volcanoIndex);
  const ConnectorSituations volcanoSits = appendConnectorSituations(volcanoIndex);

  Region& entrance = appendRegion(RegionType::ConnectorSurface);
  const int cathedralEntranceIndex = entrance.i;
  mVolcanoRegions.insert(cathedralEntranceIndex);
  const ConnectorSituations entranceSits = appendConnectorSituations(cathedralEntranceIndex);
  PlanFeature front(PlanFeatureType::RegionFeature);
  front.feature.type = 1;
  front.feature.templateId = GetResourceID("template/cathedral_entrance/cathedral_1");
  front.feature.position = RP::House;
  front.feature.isCustom = true;
  front.feature.flipped = mRandom.uniform() < 0.5;
  entranceSits.centre->features.push_back(front);
  const int frontPlace = 0;  // the front is the centre's only feature

  Region& cathedral = appendRegion(RegionType::SubPyreCathedral);
  const int cathedralIndex = cathedral.i;
  mVolcanoRegions.insert(cathedralIndex);
  Situation& cathedralSit = appendSituation(cathedralIndex, ST_STANDARD);
  Region& cathedralOther = appendRegion(RegionType::SubPyreCathedral);
  const int cathedralOtherIndex = cathedralOther.i;
  mVolcanoRegions.insert(cathedralOtherIndex);
  Situation& cathedralOtherSit = appendSituation(cathedralOtherIndex, ST_STANDARD);

  Region& archive = appendRegion(RegionType::SubPyreArchive);
  const int archiveIndex = archive.i;
  mVolcanoRegions.insert(archiveIndex);
  Situation& archiveSit = appendSituation(archiveIndex, ST_STANDARD);
  PlanFeature moonstone(PlanFeatureType::Moonstone);
  moonstone.moonstoneType = MoonstoneType::Pyre;
  archiveSit.features.push_back(moonstone);

  TQ_CHECK(doorsAtIndex(volcanoIndex).size() == 0);
  n = addDoorToSituation(*nearOf(connectorSits), doorFeature(volcanoIndex, 0, nearSign, kSignpost));
  addDoorToSituation(*farOf(volcanoSits), doorFeature(connectorIndex, n, farSign, kSignpost));
  verifyDoors();

  TQ_CHECK(doorsAtIndex(cathedralEntranceIndex).size() == 0);
  n = addDoorToSituation(*volcanoSits.centre, doorFeature(cathedralEntranceIndex, 0, RP::SignCenter, kSignpost));
  const RP entranceSign = mRandom.uniformInt(0, 1) == 0 ? RP::SignLeft : RP::SignRight;
  addDoorToSituation(entranceSign == RP::SignLeft ? *entranceSits.left : *entranceSits.right,
                     doorFeature(volcanoIndex, n, entranceSign, kSignpost));
  verifyDoors();

  TQ_CHECK(doorsAtIndex(cathedralIndex).size() == 0);
  PlanFeature nave = CathedralDoor(cathedralIndex, 0, RP::NearFeatureDoor);
  nave.door.positionIndex = frontPlace;
  n = addDoorToSituation(*entranceSits.centre, nave);
  addDoorToSituation(cathedralSit, CathedralDoor(cathedralEntranceIndex, n, RP::Entrance));
  verifyDoors();

  // Joins two regions of the chain by cathedral doors, the first one's door
  // first.
  const auto join = [this](Situation& from, Situation& to) {
    const int number = addDoorToSituation(from, CathedralDoor(to.regionIndex, 0, RP::Entrance));
    addDoorToSituation(to, CathedralDoor(from.regionIndex, number, RP::Entrance));
    verifyDoors();
  };
  TQ_CHECK(doorsAtIndex(cathedralOtherIndex).size() == 0);
  join(cathedralSit, cathedralOtherSit);

  TQ_CHECK(doorsAtIndex(archiveIndex).size() == 0);
  join(mRandom.uniform() < 0.5 ? cathedralSit : cathedralOtherSit, archiveSit);

  static constexpr std::uint8_t kRooms[] = {
      static_cast<std::uint8_t>(CustomRegionType::RoomStudy), static_cast<std::uint8_t>(CustomRegionType::RoomCathedralSewer),
      static_cast<std::uint8_t>(CustomRegionType::RoomBellTower), static_cast<std::uint8_t>(CustomRegionType::RoomGallery)};
  const int rooms = mRandom.uniformInt(1, 2);
  for (int r = 0; r < rooms; ++r) {
    Situation& parent = mRandom.uniform() < 0.5 ? cathedralSit : cathedralOtherSit;
    Region& room = appendRegion(RegionType::SubCaveCustom);
    const int roomIndex = room.i;
    const auto roomType = static_cast<CustomRegionType>(ChooseCustomRegionType(mRegions, mRandom, kRooms));
    room.attributes.customRegionType = roomType;
    const ResourceID roomTemplate = CustomRegionTemplate(roomType, mRandom);
    AddTemplateFeature(room, mRandom.uniform() < 0.5, roomTemplate);
    mVolcanoRegions.insert(roomIndex);
    appendSituation(roomIndex, ST_STANDARD);

    const std::vector<Situation*> roomSits = situationsAtIndex(roomIndex);
    TQ_CHECK(roomSits.size() == 1);
    TQ_CHECK(doorsAtIndex(roomIndex).size() == 0);
    join(parent, *roomSits.front());
  }
}

}  // namespace tq
