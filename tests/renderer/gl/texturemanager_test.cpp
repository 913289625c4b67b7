// The texture manager's atlas, headless, and image loading.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "renderer/support/faketextures.h"
#include "renderer/support/fatal.h"
#include "support/capture_logger.h"
#include "tq/renderer/gl/imageresourceloader.h"
#include "tq/renderer/renderhost.h"

namespace {

using tq::test::FakeTextureManager;

sf::IntRect RectOf(const FakeTextureManager& t, int id) { return t.findSubRenderTexture(id)->rect; }

TEST(TextureManager, MaximumSizeRoundsUpToAPowerOfTwo) {
  struct Case {
    int setting;
    unsigned size;
  };
  for (const Case& c : {Case{3000, 4096}, Case{2048, 2048}, Case{0, 1}, Case{1, 1}, Case{5, 8}, Case{2049, 4096}}) {
    FakeTextureManager t(c.setting);
    EXPECT_EQ(t.getMaximumSize(), c.size) << c.setting;
  }
}

TEST(TextureManager, GroupsGetCellsOfTheirSize) {
  FakeTextureManager t;
  t.allocateGroup(0, 10);
  ASSERT_EQ(t.group(0).size(), 1u);
  const tq::BigRenderTexture& fg = *t.group(0)[0];
  EXPECT_EQ(fg.renderTexture->width, 2048);
  EXPECT_EQ(fg.renderTexture->name, "TextureManager::bigRenderTexture");
  EXPECT_EQ(fg.cellWidth, 146);
  EXPECT_EQ(fg.padding, 8);
  EXPECT_EQ(fg.columns, 14);
  EXPECT_EQ(fg.rows, 14);

  t.allocateGroup(5, 300);  // 196 cells of 138 per big texture
  ASSERT_EQ(t.group(5).size(), 2u);
  EXPECT_EQ(t.group(5)[0]->cellWidth, 138);
  EXPECT_EQ(t.group(5)[0]->columns, 14);
  EXPECT_EQ(t.group(5)[0]->padding, 4);

  // Rows first within a column; the usable area is inside a 1-pixel border.
  const int a = t.createSubRenderTexture(0);
  const int b = t.createSubRenderTexture(0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(RectOf(t, a), sf::IntRect(1, 1, 144, 144));
  EXPECT_EQ(RectOf(t, b), sf::IntRect(1, 147, 144, 144));
  for (int i = 0; i < 12; ++i) t.createSubRenderTexture(0);
  const int next = t.createSubRenderTexture(0);
  EXPECT_EQ(RectOf(t, next), sf::IntRect(147, 1, 144, 144));
  const int fow = t.createSubRenderTexture(5);
  EXPECT_EQ(RectOf(t, fow), sf::IntRect(1, 1, 136, 136));
  EXPECT_EQ(t.findSubRenderTexture(fow)->padding, 4);
  EXPECT_EQ(t.findSubRenderTexture(fow)->texture, t.group(5)[0]->renderTexture);

  // Clearing keeps the big textures and starts the ids again.
  t.clearSubRenderTextures();
  EXPECT_TRUE(t.subRenderTextures().empty());
  EXPECT_EQ(t.group(0).size(), 1u);
  EXPECT_EQ(t.createSubRenderTexture(0), 1);
  EXPECT_EQ(RectOf(t, 1), sf::IntRect(1, 1, 144, 144));

  t.releaseAll();
  EXPECT_TRUE(t.group(0).empty());
  EXPECT_EQ(t.destroyed, 3);
}

TEST(TextureManager, BigTexturesFollowTheLimits) {
  FakeTextureManager capped(8192);  // 56 cells a side, capped to 32
  capped.allocateGroup(0, 1);
  EXPECT_EQ(capped.group(0)[0]->columns, 32);

  FakeTextureManager driver(4096);
  driver.driverLimit = 1024;
  driver.allocateGroup(1, 1);
  EXPECT_EQ(driver.group(1)[0]->renderTexture->width, 1024);

  // A setting of 0 still gives usable cells.
  FakeTextureManager tiny(0);
  tiny.allocateGroup(2, 20);
  EXPECT_EQ(tiny.group(2)[0]->columns, 3);
  EXPECT_EQ(tiny.group(2).size(), 3u);

  // Failed attempts halve the size: 4096, 2048, 1024.
  FakeTextureManager halving(4096);
  halving.budget = 0;
  tq::test::LogCapture log;
  EXPECT_EQ(halving.bigRenderTexture(), nullptr);
  EXPECT_EQ(log.count("Couldn't create render texture of size: 4096x4096"), 1);
  EXPECT_EQ(log.count("Couldn't create render texture of size: 2048x2048"), 1);
  EXPECT_EQ(log.count("Couldn't create render texture of size: 1024x1024"), 1);
  EXPECT_EQ(log.count("Couldn't create render texture"), 3);
}

TEST(TextureManager, AllocationErrors) {
  FakeTextureManager t;
  t.allocateGroup(1, 0);
  EXPECT_TRUE(t.group(1).empty());
  TQ_EXPECT_FATAL(t.createSubRenderTexture(1),
                  "Check failed: (gr.size() > 0): BigRenderTexture Midground has no elements!");
  t.allocateGroup(0, 1);
  TQ_EXPECT_FATAL(t.allocateGroup(0, 1), "Check failed: (mGroups[group].empty()): ");

  t.budget = 0;
  tq::test::LogCapture log;
  try {
    t.allocateGroup(3, 1);
    ADD_FAILURE() << "no error";
  } catch (const tq::SystemError& e) {
    EXPECT_STREQ(e.what(), "Not enough video memory!");
  }
  EXPECT_EQ(log.count("Texture Manager\n  Max Size: 2048x2048\n  Textures: 0"), 1);
  EXPECT_EQ(log.count("  SubRenderTextures: 0"), 1);
}

TEST(TextureManager, ReusesTheOldestCell) {
  FakeTextureManager t(512);  // 3 x 3 cells a big texture
  t.allocateGroup(0, 9);
  for (int i = 0; i < 9; ++i) t.createSubRenderTexture(0);
  t.ageSubRenderTextures();
  EXPECT_EQ(t.findSubRenderTexture(9)->age, 1);
  t.findSubRenderTexture(1)->age = 5;
  t.findSubRenderTexture(2)->age = 9;
  t.findSubRenderTexture(3)->age = 9;

  t.budget = 0;
  tq::test::LogCapture log;
  const int id = t.createSubRenderTexture(0);
  EXPECT_EQ(log.count("Failed to allocate big render texture: Reusing old texture."), 1);
  EXPECT_EQ(id, 10);
  EXPECT_EQ(t.findSubRenderTexture(2), nullptr);
  const tq::SubRenderTexture* reused = t.findSubRenderTexture(10);
  EXPECT_EQ(reused->age, -1);
  EXPECT_EQ(reused->column, 0);
  EXPECT_EQ(reused->row, 1);
  EXPECT_EQ(reused->rect, sf::IntRect(1, 147, 144, 144));

  // Nothing left with an age of 0 or more.
  for (const auto& [key, sub] : t.subRenderTextures()) sub->age = -1;
  EXPECT_THROW(t.createSubRenderTexture(0), tq::SystemError);

  // With room again, a new big texture takes the next cell.
  t.budget = 1;
  const int fresh = t.createSubRenderTexture(0);
  EXPECT_EQ(t.group(0).size(), 2u);
  EXPECT_EQ(t.findSubRenderTexture(fresh)->bigIndex, 1);
  EXPECT_EQ(RectOf(t, fresh), sf::IntRect(1, 1, 144, 144));
}

TEST(TextureManager, DestroyingCells) {
  FakeTextureManager t(512);
  t.allocateGroup(6, 1);
  const int a = t.createSubRenderTexture(6);
  const int b = t.createSubRenderTexture(6);
  tq::test::LogCapture log;
  t.destroySubRenderTexture(0);
  EXPECT_EQ(log.count("destroySubRenderTexture called with invalid id"), 1);
  t.destroySubRenderTexture(a);
  t.destroySubRenderTexture(a);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(t.subRenderTextures().size(), 1u);
  // The freed cell is the first free one again.
  const int c = t.createSubRenderTexture(6);
  EXPECT_EQ(c, b + 1);
  EXPECT_EQ(RectOf(t, c), sf::IntRect(1, 1, 136, 136));
}

class ImageLoading : public testing::Test {
 protected:
  void TearDown() override { tq::gRenderHost = tq::RenderHost(); }
};

TEST_F(ImageLoading, MagentaBecomesTransparent) {
  sf::Image source;
  source.create(3, 1, sf::Color(255, 0, 255, 255));
  source.setPixel(1, 0, sf::Color(10, 20, 30, 255));
  source.setPixel(2, 0, sf::Color(255, 0, 254, 255));
  const std::string file = testing::TempDir() + "velmora_magenta.png";
  ASSERT_TRUE(source.saveToFile(file));
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());

  tq::gRenderHost.readPackageFile = [&bytes](const std::string& path, std::string& out) {
    if (path != "png/test.png") return false;
    out.assign(bytes);
    return true;
  };
  std::unique_ptr<tq::ImageResource> image(
      static_cast<tq::ImageResource*>(tq::ImageResourceLoader::load("png/test.png", "", tq::ResourceID(0))));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->path, "png/test.png");
  EXPECT_EQ(image->texture, nullptr);
  EXPECT_EQ(image->image->getPixel(0, 0), sf::Color(255, 0, 255, 0));
  EXPECT_EQ(image->image->getPixel(1, 0), sf::Color(10, 20, 30, 255));
  EXPECT_EQ(image->image->getPixel(2, 0), sf::Color(255, 0, 254, 255));

  TQ_EXPECT_FATAL(delete static_cast<tq::ImageResource*>(
                      tq::ImageResourceLoader::load("png/missing.png", "", tq::ResourceID(0))),
                  "Check failed: (success): Error loading png/missing.png");
}

TEST_F(ImageLoading, NeedsAPackage) {
  TQ_EXPECT_FATAL(tq::ImageResourceLoader::load("png/a.png", "", tq::ResourceID(0)),
                  "Check failed: (gCore->resourcePackage != nullptr): ");
}

}  // namespace
