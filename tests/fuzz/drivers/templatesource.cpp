// Template sources (the templates tool's .tpl parser), from the package's
// sources and a fixture with every directive. A source that parses is
// written by the game's template writer, which must take it, and reads back
// through TemplateManager as the template the parser made.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "fuzz/harness/fuzz.h"
#include "templatesource.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/templatewriter.h"

namespace tq::fuzz {

namespace {

constexpr const char* kEveryDirective = R"(# every directive once
name hall
anchor 2 3
base 1 3
bounds 0 3 5 4
fg S STONE
fg / STONE_SLOPE flipH variant=3
fg L LUMBER flipV
bg W MOSS_WALL
bg B STONE_WALL flipH flipV variant=15

foreground
/SSS/
L...L
L...L
SSSSS
end
background
.WWW.
WBBBW
WBBBW
.....
end
object wo/door_wooden 0 2
object wo/branch 4 1 -1 0
plant sprite/wo/plant_fern 2 2
fluid water 1 2
fluid swamp 2 1
fluid lava 3 2
fluid 4 3 1
element door 0.5 1 the west door
element spawn 2.25 2
)";

// Numbers of the source set to the ends of the int range and beyond.
constexpr const char* kExtremeNumbers[] = {"2147483647", "-2147483648", "2147483648", "-1", "0",
                                           "16777216",   "4096",        "255",        "3",  "99999999999"};

// The input with one of its numbers (a run of digits after a space, with its
// sign) replaced by an extreme, chosen by the input's index.
std::string WithExtremeNumber(const std::string& text, std::uint64_t index) {
  std::vector<std::pair<std::size_t, std::size_t>> numbers;  // start, length
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i - 1] != ' ') continue;
    std::size_t end = i + (text[i] == '-' ? 1 : 0);
    const std::size_t digits = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end > digits) numbers.emplace_back(i, end - i);
  }
  if (numbers.empty()) return text;
  const std::uint64_t pick = index * 0x9E3779B97F4A7C15ull;
  const auto [start, length] = numbers[(pick >> 17) % numbers.size()];
  std::string out = text;
  out.replace(start, length, kExtremeNumbers[(pick >> 41) % std::size(kExtremeNumbers)]);
  return out;
}

bool SameCell(const TemplateBlock& a, const TemplateBlock& b) {
  return a.type == b.type && a.flipH == b.flipH && a.flipV == b.flipV && a.variant == b.variant;
}

std::string LayerDifference(const std::vector<TemplateBlock>& made, const std::vector<Template::BlockName>& madeNames,
                            const std::vector<TemplateBlock>& read, const std::vector<Template::BlockName>& readNames,
                            const char* label) {
  if (made.size() != read.size()) return std::string(label) + " layer of another size";
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (!SameCell(made[i], read[i])) return std::string(label) + " cell " + std::to_string(i) + " differs";
    const std::uint16_t id = made[i].type;
    if (id == 0) continue;
    if (id >= readNames.size() || !readNames[id].present || readNames[id].name != madeNames[id].name ||
        readNames[id].wall != madeNames[id].wall) {
      return std::string(label) + " block " + std::to_string(id) + " reads back with another name";
    }
  }
  return {};
}

// What of the parsed template the file does not give back.
std::string Difference(const Template& made, const Template& read) {
  if (read.name != made.name) return "the name differs";
  if (read.w != made.w || read.h != made.h) return "the size differs";
  if (read.anchorX != made.anchorX || read.anchorY != made.anchorY) return "the anchor differs";
  if (read.baseX != made.baseX || read.baseW != made.baseW) return "the base differs";
  if (read.hardBounds != made.hardBounds) return "the bounds differ";
  if (std::string d = LayerDifference(made.foreground, made.foregroundNames, read.foreground, read.foregroundNames,
                                      "foreground");
      !d.empty()) {
    return d;
  }
  if (made.background.empty() != read.background.empty()) return "the background is kept or dropped";
  if (std::string d = LayerDifference(made.background, made.backgroundNames, read.background, read.backgroundNames,
                                      "background");
      !d.empty()) {
    return d;
  }
  if (read.objects.size() != made.objects.size()) return "another number of objects";
  for (std::size_t i = 0; i < made.objects.size(); ++i) {
    const Template::Object& a = made.objects[i];
    const Template::Object& b = read.objects[i];
    if (a.kind != b.kind || a.id != b.id || a.resourceName != b.resourceName || a.sprite != b.sprite || a.x != b.x ||
        a.y != b.y || a.offsetX != b.offsetX || a.offsetY != b.offsetY) {
      return "object " + std::to_string(i) + " differs";
    }
  }
  if (read.fluids.size() != made.fluids.size()) return "another number of fluids";
  for (std::size_t i = 0; i < made.fluids.size(); ++i) {
    const Template::Fluid& a = made.fluids[i];
    const Template::Fluid& b = read.fluids[i];
    if (a.kind != b.kind || a.x != b.x || a.y != b.y) return "fluid " + std::to_string(i) + " differs";
  }
  if (read.elements.size() != made.elements.size()) return "another number of elements";
  for (std::size_t i = 0; i < made.elements.size(); ++i) {
    const Template::Element& a = made.elements[i];
    const Template::Element& b = read.elements[i];
    if (a.name != b.name || a.note != b.note || a.x != b.x || a.y != b.y) {
      return "element " + std::to_string(i) + " differs";
    }
  }
  return {};
}

class TemplateSourceDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds = {{"every directive", kEveryDirective, 0, 0}};
    std::vector<std::filesystem::path> sources;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(VELMORA_TEMPLATE_SOURCES, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().extension() == ".tpl") sources.push_back(it->path());
    }
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& path : sources) {
      seeds.push_back({path.filename().string(), ReadFile(path.string()), 0, 0});
    }
    return seeds;
  }

  std::string run(const Input& input) override {
    // Half the inputs have one number at an extreme as well.
    const std::string text = input.index % 2 == 0 ? WithExtremeNumber(input.bytes, input.index) : input.bytes;
    Template made;
    std::string error;
    if (!tools::ParseTemplateSource(text, "fuzz.tpl", made, error)) {
      if (text == input.seed->bytes) return "an undamaged source did not parse: " + error;
      if (error.rfind("fuzz.tpl:", 0) != 0) return "the fault names no file and line: " + error;
      return {};
    }
    std::string file;
    if (!TemplateToFormatOne(made, file, error)) return "the writer refuses a source the parser took: " + error;
    const std::string path = ScratchFolder() + "/fuzz.template";
    WriteFile(path, file);
    const TemplateHolder read = mManager.loadTemplate(path, true);
    if (!read) return "the written template did not read back";
    if (std::string difference = Difference(made, *read); !difference.empty()) {
      return "read back, " + difference;
    }
    return {};
  }

 private:
  TemplateManager mManager;
};

}  // namespace

std::unique_ptr<Driver> MakeTemplateSourceDriver() { return std::make_unique<TemplateSourceDriver>(); }

}  // namespace tq::fuzz
