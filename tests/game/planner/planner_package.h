#pragma once
// A headless core over the built default package, for tests that plan
// whole games: the last passes look the planned world objects up in the
// package's tables.

#include <gtest/gtest.h>

#include <string>

#include <json/json.h>

#include "system/support/core_fixture.h"
#include "tq/system/core/core.h"

namespace tq::test {

class PlannerOverPackage : public CoreTest {
 protected:
  void SetUp() override {
    Json::Value overrides(Json::objectValue);
    overrides["data_path"] = VELMORA_DEFAULT_PACKAGE;
    start(Json::writeString(Json::StreamWriterBuilder(), overrides));
    gCore->findResourcePackage();
    gCore->loadSystems();
    gCore->loadResources();
    ASSERT_TRUE(gCore->resourcesLoaded.load()) << "build the package first (ninja)";
  }
};

}  // namespace tq::test
