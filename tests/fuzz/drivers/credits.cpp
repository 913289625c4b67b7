// The credits' name lists (thx.txt, testers.txt, ks.txt: ReadTextLines and
// the roll's layout). Any bytes read as lines of 16-bit characters outside
// the surrogate range without line feeds (one closing carriage return goes;
// a second, or one before a dropped character, stays as the text had it), and
// every line gets one laid-out text in each of the three lists.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Text.hpp>

#include "fuzz/harness/core_support.h"
#include "fuzz/harness/fuzz.h"
#include "tq/scene/creditsscene.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq::fuzz {

namespace {

constexpr const char* kOddLines = "plain\r\n\r\n\xc3\xa9t\xc3\xa9\n\xf0\x9f\x8c\x99 moon\n\xed\xa0\x80 half\n\xe2\x82";

class CreditsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 300; }

  std::vector<Seed> seeds() override {
    return {{"built thx.txt", ReadFile(PackageFolder() + "thx.txt"), 0, 0},
            {"built ks.txt", ReadFile(PackageFolder() + "ks.txt"), 0, 0},
            {"odd lines", kOddLines, 0, 1}};
  }

  void setUp() override {
    UseScratchFolders();
    StartCore();
    mFolder = ScratchFolder() + "/credits_package";
    std::filesystem::create_directories(mFolder);
    std::ofstream(mFolder + "/package.json") << "{}";
    mPackage = std::make_unique<ResourcePackage>();
    mSavedPackage = gCore->resourcePackage;
    if (mPackage->open(mFolder)) gCore->resourcePackage = mPackage.get();
    mSavedBounds = CreditsScene::sTextBounds;
    // Headless: texts measured by their length.
    CreditsScene::sTextBounds = [](const sf::Text& text) {
      const float width = 6.0f * text.getScale().x * static_cast<float>(text.getString().getSize());
      return sf::FloatRect(text.getPosition().x, text.getPosition().y, width, 8.0f * text.getScale().y);
    };
  }

  void tearDown() override {
    CreditsScene::sTextBounds = mSavedBounds;
    if (gCore != nullptr) gCore->resourcePackage = mSavedPackage;
    mPackage.reset();
    StopCore();
  }

  std::string run(const Input& input) override {
    if (gCore->resourcePackage != mPackage.get()) return "the scratch package did not open";
    for (const char* name : {"thx.txt", "testers.txt", "ks.txt"}) {
      std::ofstream(mFolder + "/" + name, std::ios::binary) << input.bytes;
    }
    const std::vector<std::wstring> lines = ReadTextLines("thx.txt");
    if (input.bytes.empty() && !lines.empty()) return "an empty file gave lines";
    for (const std::wstring& line : lines) {
      for (const wchar_t c : line) {
        if (c == L'\n') return "a line kept a line feed";
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return "a character outside 16 bits or a surrogate";
      }
    }
    if (input.bytes == input.seed->bytes && input.seed->tag == 0 && lines.empty()) return "a built list read no lines";

    for (const int width : {640, 1280, 2560}) {
      gCore->windowSettings.width = width;
      gCore->windowSettings.height = 720;
      CreditsScene scene;
      scene.start();
      for (const CreditsScene::NameList* list : {&scene.mThanks, &scene.mTesters, &scene.mCrowdfunders}) {
        if (list->texts.size() != lines.size()) return "a list's texts are not its lines";
      }
      scene.shutdown();
    }
    return {};
  }

 private:
  std::string mFolder;
  std::unique_ptr<ResourcePackage> mPackage;
  ResourcePackage* mSavedPackage = nullptr;
  std::function<sf::FloatRect(const sf::Text&)> mSavedBounds;
};

}  // namespace

std::unique_ptr<Driver> MakeCreditsDriver() { return std::make_unique<CreditsDriver>(); }

}  // namespace tq::fuzz
