#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "tq/common/data/resourceid.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {
namespace {

using test::LogCapture;

struct Thing {
  std::string name;
};
struct Other {
  std::string name;
};

int Type(const std::string& text) { return static_cast<int>(GetResourceTypeID(text.c_str())); }

// A package with the resources listed in order (no files: the loaders here
// never read).
ResourcePackage& Package(ResourcePackage& package, const std::vector<std::pair<std::string, std::string>>& list) {
  for (const auto& [type, name] : list) {
    package.addResource({name + "." + type, name, type, GetResourceID(name), Type(type)});
  }
  return package;
}

ResourceLoadFunction MakeThings(std::vector<std::string>* calls = nullptr) {
  return [calls](const std::string& path, const std::string& name, ResourceID id) -> void* {
    if (calls) calls->push_back(path);
    EXPECT_EQ(id, GetResourceID(name));
    if (name.find("bad") != std::string::npos) return nullptr;
    return new Thing{name};
  };
}

TEST(ResourceManagerTest, IgnoredTypesAreCountedButNotLoaded) {
  ResourcePackage package;
  Package(package, {{"bin", "a"}, {"bin", "b"}});
  ResourceManager manager;
  manager.ignoreType(Type("bin"));
  LogCapture log;
  EXPECT_TRUE(manager.loadAll(package));
  EXPECT_TRUE(log.contains("Loading 2 resources"));
  EXPECT_EQ(manager.numLoaded(), 2);
  EXPECT_EQ(manager.numResources(), 2);
  EXPECT_FLOAT_EQ(manager.progress(), 1.0f);
  EXPECT_TRUE(manager.loaded().empty());
  EXPECT_TRUE(manager.finished());
}

TEST(ResourceManagerTest, UnknownTypesFailedLoadsAndMissingLoaders) {
  ResourcePackage package;
  Package(package, {{"rmtest_xyz", "x1"},
                    {"thing", "t1"},
                    {"rmtest_xyz", "x2"},
                    {"thing", "bad1"},
                    {"rmtest_noloader", "n1"},
                    {"rmtest_noloader", "n2"},
                    {"thing", "t2"}});
  ResourceManager manager;
  std::vector<std::string> calls;
  manager.registerLoader<Thing>(Type("thing"), MakeThings(&calls), LoadedObjects::FreedByResourceManager);
  // A class bound to a type whose loader is then taken away.
  manager.registerLoader<Other>(Type("rmtest_noloader"), nullptr, LoadedObjects::FreedByResourceManager);

  LogCapture log;
  EXPECT_TRUE(manager.loadAll(package));
  EXPECT_EQ(log.count("No resource loader registered for type rmtest_xyz"), 1);
  EXPECT_EQ(log.count("No resource loader registered for type rmtest_noloader"), 1);
  EXPECT_EQ(log.count("Error loading resource bad1 (thing)\n"), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"t1.thing", "bad1.thing", "t2.thing"}));
  ASSERT_EQ(manager.loaded().size(), 2u);
  EXPECT_EQ(manager.loaded()[0].name.str(), "t1");
  EXPECT_EQ(manager.loaded()[1].name.str(), "t2");
  EXPECT_EQ(manager.loaded()[1].typeId, Type("thing"));
  // Resources of a type without a class are not counted: progress stays short of 1.
  EXPECT_EQ(manager.numLoaded(), 5);
  EXPECT_EQ(manager.numResources(), 7);
  EXPECT_LT(manager.progress(), 1.0f);

  // Each type is reported once per process.
  log.clear();
  ResourceManager second;
  second.registerLoader<Other>(Type("rmtest_noloader"), nullptr, LoadedObjects::FreedByResourceManager);
  EXPECT_TRUE(second.loadAll(package));
  EXPECT_FALSE(log.contains("No resource loader registered for type rmtest_"));
}

TEST(ResourceManagerTest, CancelStopsThePass) {
  ResourcePackage package;
  Package(package, {{"thing", "a"}, {"thing", "b"}, {"thing", "c"}});

  ResourceManager before;
  before.registerLoader<Thing>(Type("thing"), MakeThings(), LoadedObjects::FreedByResourceManager);
  before.cancel();
  EXPECT_FALSE(before.loadAll(package));
  EXPECT_EQ(before.numLoaded(), 0);
  EXPECT_FALSE(before.finished());

  ResourceManager during;
  during.registerLoader<Thing>(
      Type("thing"),
      [&during](const std::string&, const std::string& name, ResourceID) {
        during.cancel();  // the window closes while the first resource loads
        return static_cast<void*>(new Thing{name});
      },
      LoadedObjects::FreedByResourceManager);
  EXPECT_FALSE(during.loadAll(package));
  EXPECT_EQ(during.numLoaded(), 1);
  EXPECT_FALSE(during.finished());
}

TEST(ResourceManagerTest, CommitKeepsTheFirstRecordAndFinaliseRunsPostLoadSteps) {
  ResourcePackage package;
  // The same name under two types of one class gives two records with one key.
  Package(package, {{"thing", "same"}, {"thing2", "same"}, {"other", "o1"}, {"thing", "t"}});
  ResourceManager manager;
  // One loader per class: both types share it.
  manager.registerLoader<Thing>(Type("thing"), MakeThings(), LoadedObjects::FreedByResourceManager);
  manager.registerLoader<Thing>(
      Type("thing2"),
      [](const std::string& path, const std::string&, ResourceID) { return static_cast<void*>(new Thing{path}); },
      LoadedObjects::FreedByResourceManager);
  manager.registerLoader<Other>(
      Type("other"),
      [](const std::string&, const std::string& name, ResourceID) { return static_cast<void*>(new Other{name}); },
      LoadedObjects::FreedByResourceManager);
  std::vector<std::string> postLoaded;
  manager.registerPostLoad<Thing>([&postLoaded](void* object) { postLoaded.push_back(static_cast<Thing*>(object)->name); });
  ASSERT_TRUE(manager.loadAll(package));

  ResourceTable table(16);
  manager.commit(table);
  EXPECT_EQ(table.size(), 3u);
  ASSERT_NE(table.get<Thing>(GetResourceID("same")), nullptr);
  EXPECT_EQ(table.get<Thing>(GetResourceID("same"))->name, "same.thing");
  EXPECT_EQ(table.get<Other>(GetResourceID("o1"))->name, "o1");
  EXPECT_EQ(table.get<Other>(GetResourceID("same")), nullptr);
  EXPECT_EQ(table.find(GetResourceID("nothing"), typeid(Thing)), nullptr);

  manager.finalise();
  EXPECT_EQ(postLoaded, (std::vector<std::string>{"same.thing", "same.thing2", "t.thing"}));
  EXPECT_TRUE(manager.loaded().empty());
}

TEST(ResourceManagerTest, ProgressIsZeroBeforeAPassAndNamesAreBounded) {
  ResourceManager manager;
  EXPECT_EQ(manager.progress(), 0.0f);

  ResourcePackage package;
  Package(package, {{"thing", std::string(257, 'n')}});
  manager.registerLoader<Thing>(Type("thing"), MakeThings(), LoadedObjects::FreedByResourceManager);
  LogCapture log;
  EXPECT_THROW(manager.loadAll(package), std::runtime_error);
  EXPECT_TRUE(log.contains("fixed_string is too long!"));
}

// Objects of loaders that keep nothing are freed with the manager, those
// dropped by commit or made just before a failure included; objects whose
// loader keeps them are left alone.
template <int Kind>
struct Counted {
  static inline int live = 0;
  Counted() { ++live; }
  ~Counted() { --live; }
};
using Freed = Counted<0>;
using Kept = Counted<1>;

TEST(ResourceManagerTest, FreesOnlyTheObjectsOfLoadersThatKeepNone) {
  ResourcePackage package;
  Package(package, {{"rmfreed", "same"}, {"rmfreed2", "same"}, {"rmkept", "k"}, {"rmfreed", std::string(257, 'n')}});
  std::vector<std::unique_ptr<Kept>> keeper;
  {
    ResourceManager manager;
    auto makeFreed = [](const std::string&, const std::string&, ResourceID) { return static_cast<void*>(new Freed); };
    manager.registerLoader<Freed>(Type("rmfreed"), makeFreed, LoadedObjects::FreedByResourceManager);
    manager.registerLoader<Freed>(Type("rmfreed2"), makeFreed, LoadedObjects::FreedByResourceManager);
    manager.registerLoader<Kept>(
        Type("rmkept"),
        [&keeper](const std::string&, const std::string&, ResourceID) {
          keeper.push_back(std::make_unique<Kept>());
          return static_cast<void*>(keeper.back().get());
        },
        LoadedObjects::KeptByLoader);
    LogCapture log;
    EXPECT_THROW(manager.loadAll(package), std::runtime_error);  // the long name, after its object was made
    ResourceTable table(4);
    manager.commit(table);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(Freed::live, 3);
    EXPECT_EQ(Kept::live, 1);
  }
  EXPECT_EQ(Freed::live, 0);
  EXPECT_EQ(Kept::live, 1);
}

}  // namespace
}  // namespace tq
