#include "templatesource.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tq/common/data/resourceid.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/system/resources/templatewriter.h"
#include "tq/world/blockdatabase.h"

namespace tq::tools {

namespace {

namespace fs = std::filesystem;

constexpr char kAir = '.';
constexpr const char* kSourceExtension = ".tpl";

struct LegendEntry {
  TemplateBlock block;
  int line = 0;
};

// A point of the source with the line that gave it, checked once the grid's
// size is known.
struct Placed {
  int line = 0;
  int column = 0;
  int row = 0;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool ToInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ToDouble(const std::string& text, double& out) {
  std::istringstream in(text);
  in >> out;
  return !in.fail() && in.eof();
}

class SourceReader {
 public:
  SourceReader(const std::string& fileName, Template& t) : mFile(fileName), mT(t) {}

  bool read(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    std::vector<std::string>* grid = nullptr;
    int gridLine = 0;
    while (std::getline(in, raw)) {
      ++mLine;
      // A name with a NUL or another control byte, or bytes that are not
      // UTF-8, would be written as it is but read back cut or changed.
      const auto control = std::find_if(raw.begin(), raw.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f;
      });
      if (control != raw.end()) {
        return fail("control byte " + std::to_string(static_cast<unsigned char>(*control)) + " in the source", error);
      }
      if (!IsTemplateText(raw)) return fail("text that is not UTF-8", error);
      const std::string line = Trimmed(raw);
      if (grid != nullptr) {
        if (line == "end") {
          grid = nullptr;
          continue;
        }
        if (line.empty() || line.find_first_of(" \t") != std::string::npos) {
          return fail("a grid row is one word of legend characters and '.'", error);
        }
        if (!grid->empty() && line.size() != grid->front().size()) {
          return fail("row of " + std::to_string(line.size()) + " cells in a grid " +
                          std::to_string(grid->front().size()) + " wide",
                      error);
        }
        grid->push_back(line);
        mRowLines[grid].push_back(mLine);
        continue;
      }
      if (line.empty() || line[0] == '#') continue;
      const std::vector<std::string> w = Words(line);
      const std::string& key = w[0];
      if (key == "foreground" || key == "background") {
        if (w.size() != 1) return fail("\"" + key + "\" stands alone; its rows follow until \"end\"", error);
        grid = key == "foreground" ? &mForeground : &mBackground;
        if (!grid->empty()) return fail("second " + key + " grid", error);
        gridLine = mLine;
        (key == "foreground" ? mForegroundLine : mBackgroundLine) = mLine;
      } else if (!readDirective(w, error)) {
        return false;
      }
    }
    if (grid != nullptr) {
      mLine = gridLine;
      return fail("grid without \"end\"", error);
    }
    return finish(error);
  }

 private:
  bool fail(const std::string& message, std::string& error) const {
    error = mFile + ":" + std::to_string(mLine) + ": " + message;
    return false;
  }
  bool failAt(int line, const std::string& message, std::string& error) {
    mLine = line;
    return fail(message, error);
  }

  bool ints(const std::vector<std::string>& w, std::size_t first, std::size_t count, int* out, std::string& error) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!ToInt(w[first + i], out[i])) return fail("\"" + w[first + i] + "\" is not a whole number", error);
    }
    return true;
  }

  bool readDirective(const std::vector<std::string>& w, std::string& error) {
    const std::string& key = w[0];
    auto arity = [&](std::size_t least, std::size_t most, const char* usage) {
      if (w.size() - 1 >= least && w.size() - 1 <= most) return true;
      fail(std::string("usage: ") + usage, error);
      return false;
    };
    if (key == "name") {
      if (!arity(1, 1, "name TEXT")) return false;
      mT.name = w[1];
      return true;
    }
    if (key == "anchor" || key == "base") {
      if (!arity(2, 2, key == "anchor" ? "anchor COLUMN ROW" : "base COLUMN WIDTH")) return false;
      int v[2];
      if (!ints(w, 1, 2, v, error)) return false;
      if (key == "anchor") {
        mAnchor = {mLine, v[0], v[1]};
      } else {
        if (v[1] < 1) return fail("the base is at least one column wide", error);
        mBase = {mLine, v[0], v[1]};
      }
      return true;
    }
    if (key == "bounds") {
      if (!arity(4, 4, "bounds COLUMN ROW WIDTH HEIGHT")) return false;
      int v[4];
      if (!ints(w, 1, 4, v, error)) return false;
      if (v[2] < 0 || v[3] < 0) return fail("bounds of negative size", error);
      mBounds = {mLine, v[0], v[1]};
      mBoundsSize = {v[2], v[3]};
      return true;
    }
    if (key == "fg" || key == "bg") return readLegend(w, key == "bg", error);
    if (key == "object") {
      if (!arity(3, 5, "object RESOURCE COLUMN ROW [DX DY]")) return false;
      if (w.size() == 5) return fail("usage: object RESOURCE COLUMN ROW [DX DY]", error);
      if (w[1].rfind("wo/", 0) != 0) return fail("a world object's name starts with \"wo/\"", error);
      if (w[1].size() > 40) return fail("resource name longer than 40 characters", error);
      int v[4] = {0, 0, 0, 0};
      if (!ints(w, 2, w.size() - 2, v, error)) return false;
      Template::Object o;
      o.kind = Template::WorldObject;
      o.id = GetResourceID(w[1]);
      o.resourceName = w[1];
      o.offsetX = v[2];
      o.offsetY = v[3];
      mT.objects.push_back(o);
      mObjects.push_back({mLine, v[0], v[1]});
      return true;
    }
    if (key == "plant") {
      if (!arity(3, 3, "plant SPRITE COLUMN ROW")) return false;
      int v[2];
      if (!ints(w, 2, 2, v, error)) return false;
      Template::Object o;
      o.kind = Template::Plant;
      o.sprite = GetResourceID(w[1]);
      mT.objects.push_back(o);
      mObjects.push_back({mLine, v[0], v[1]});
      return true;
    }
    if (key == "fluid") {
      if (!arity(3, 3, "fluid KIND COLUMN ROW")) return false;
      static const std::map<std::string, int> kinds = {{"water", 0}, {"swamp", 1}, {"lava", 2}, {"mud", 4}};
      int kind = 0;
      if (const auto it = kinds.find(w[1]); it != kinds.end()) kind = it->second;
      else if (!ToInt(w[1], kind) || kind < 0 || kind > 255 || !IsKnownFluidKind(static_cast<std::uint8_t>(kind)))
        return fail("fluid kind is water, swamp, lava, mud or its number 0, 1, 2 or 4", error);
      int v[2];
      if (!ints(w, 2, 2, v, error)) return false;
      mT.fluids.push_back({static_cast<std::uint8_t>(kind), v[1], v[0]});
      mFluids.push_back({mLine, v[0], v[1]});
      return true;
    }
    if (key == "element") {
      if (w.size() < 4) return fail("usage: element NAME X Y [NOTE...]", error);
      if (w[1].size() > 32) return fail("element name longer than 32 characters", error);
      Template::Element e;
      e.kind = 1;
      e.name = w[1];
      if (!ToDouble(w[2], e.x) || !ToDouble(w[3], e.y) || !IsElementCoordinate(e.x) || !IsElementCoordinate(e.y)) {
        return fail("element position is two numbers, each of a cell in the int range", error);
      }
      for (std::size_t i = 4; i < w.size(); ++i) e.note += (i > 4 ? " " : "") + w[i];
      mT.elements.push_back(e);
      return true;
    }
    return fail("unknown directive \"" + key + "\"", error);
  }

  bool readLegend(const std::vector<std::string>& w, bool wall, std::string& error) {
    if (w.size() < 3 || w[1].size() != 1) {
      return fail(std::string("usage: ") + (wall ? "bg" : "fg") + " CHARACTER BLOCK [flipH] [flipV] [variant=N]",
                  error);
    }
    const char c = w[1][0];
    if (c == kAir) return fail("'.' is air and cannot be given a block", error);
    auto& legend = wall ? mBgLegend : mFgLegend;
    if (legend.count(c)) {
      return fail(std::string("'") + c + "' already given on line " + std::to_string(legend[c].line), error);
    }
    const std::uint16_t id = wall ? FindWallBlockId(w[2]) : FindForegroundBlockId(w[2]);
    if (id == 0) return fail(std::string("unknown ") + (wall ? "wall " : "block ") + w[2], error);
    LegendEntry entry;
    entry.line = mLine;
    entry.block = TemplateBlock(id);
    for (std::size_t i = 3; i < w.size(); ++i) {
      int variant = 0;
      if (w[i] == "flipH") entry.block.flipH = true;
      else if (w[i] == "flipV") entry.block.flipV = true;
      else if (w[i].rfind("variant=", 0) == 0 && ToInt(w[i].substr(8), variant) && variant >= 0 && variant <= 15)
        entry.block.variant = static_cast<std::uint8_t>(variant);
      else return fail("unknown cell setting \"" + w[i] + "\" (flipH, flipV, variant=0..15)", error);
    }
    legend[c] = entry;
    auto& names = wall ? mT.backgroundNames : mT.foregroundNames;
    if (names.size() <= id) names.resize(id + 1u);
    names[id].present = true;
    names[id].name = w[2];
    names[id].wall = wall;
    return true;
  }

  bool fillLayer(const std::vector<std::string>& rows, std::map<char, LegendEntry>& legend,
                 std::vector<TemplateBlock>& layer, std::string& error) {
    layer.assign(static_cast<std::size_t>(mT.w) * static_cast<std::size_t>(mT.h), TemplateBlock());
    const std::vector<int>& lines = mRowLines[&rows];
    for (int r = 0; r < mT.h; ++r) {
      for (int c = 0; c < mT.w; ++c) {
        const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (ch == kAir) continue;
        const auto it = legend.find(ch);
        if (it == legend.end()) {
          return failAt(lines[static_cast<std::size_t>(r)],
                        std::string("'") + ch + "' has no legend entry in this layer", error);
        }
        layer[static_cast<std::size_t>(r * mT.w + c)] = it->second.block;
      }
    }
    return true;
  }

  // In 64 bits: points offset by numbers of the source may lie far outside.
  bool inside(long long column, long long row) const { return column >= 0 && column < mT.w && row >= 0 && row < mT.h; }
  bool inside(const Placed& p) const { return inside(p.column, p.row); }

  bool finish(std::string& error) {
    if (mForeground.empty()) return fail("no foreground grid", error);
    mT.version = 1;
    mT.blockDbVersion = kTemplateBlockDbVersion;
    mT.hardW = 1;
    mT.w = static_cast<int>(mForeground.front().size());
    mT.h = static_cast<int>(mForeground.size());
    if (mT.name.empty()) mT.name = fs::path(mFile).stem().string();
    if (!mBackground.empty() &&
        (mBackground.size() != mForeground.size() || mBackground.front().size() != mForeground.front().size())) {
      return failAt(mBackgroundLine, "the background grid is not the foreground's size", error);
    }
    if (!fillLayer(mForeground, mFgLegend, mT.foreground, error)) return false;
    if (!mBackground.empty() && !fillLayer(mBackground, mBgLegend, mT.background, error)) return false;

    const std::size_t names = std::max(mT.foregroundNames.size(), mT.backgroundNames.size());
    mT.nameCount = static_cast<int>(std::max<std::size_t>(names, 1));
    mT.foregroundNames.resize(static_cast<std::size_t>(mT.nameCount));
    mT.backgroundNames.resize(static_cast<std::size_t>(mT.nameCount));

    if (mAnchor.line == 0) mAnchor = {0, mT.w / 2, mT.h - 1};
    if (!inside(mAnchor)) return failAt(mAnchor.line, "anchor outside the grid", error);
    mT.anchorX = mAnchor.column;
    mT.anchorY = mAnchor.row;
    if (mBase.line == 0) mBase = {0, mT.anchorX, 1};
    if (mBase.column < 0 || static_cast<long long>(mBase.column) + mBase.row > mT.w) {
      return failAt(mBase.line, "base columns outside the grid", error);
    }
    mT.baseX = mBase.column;
    mT.baseW = mBase.row;

    if (mBounds.line != 0) {
      if (!inside(mBounds) || static_cast<long long>(mBounds.column) + mBoundsSize.first > mT.w ||
          mBounds.row + 1 < mBoundsSize.second) {
        return failAt(mBounds.line, "bounds outside the grid", error);
      }
      mT.hardBounds = sf::IntRect(mBounds.column, mBounds.row, mBoundsSize.first, mBoundsSize.second);
    } else {
      // The box of the foreground's blocks: its bottom-left cell, then its size.
      int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
      for (int r = 0; r < mT.h; ++r) {
        for (int c = 0; c < mT.w; ++c) {
          if (mT.foreground[static_cast<std::size_t>(r * mT.w + c)].type == 0) continue;
          left = std::min(left, c);
          right = std::max(right, c);
          top = std::min(top, r);
          bottom = std::max(bottom, r);
        }
      }
      if (right >= 0) mT.hardBounds = sf::IntRect(left, bottom, right - left + 1, bottom - top + 1);
    }

    for (std::size_t i = 0; i < mT.objects.size(); ++i) {
      const Placed& p = mObjects[i];
      if (!inside(p)) return failAt(p.line, "object outside the grid", error);
      Template::Object& o = mT.objects[i];
      o.x = p.column;
      o.y = p.row;
      // The attach offset counts rows upwards, as the file does.
      if (!inside(static_cast<long long>(p.column) + o.offsetX, static_cast<long long>(p.row) - o.offsetY)) {
        return failAt(p.line, "attach point outside the grid", error);
      }
    }
    std::set<std::pair<int, int>> wet;
    for (const Placed& p : mFluids) {
      if (!inside(p)) return failAt(p.line, "fluid outside the grid", error);
      if (!wet.emplace(p.column, p.row).second) return failAt(p.line, "second fluid on one cell", error);
    }
    // The reader gives fluids back in cell order.
    std::stable_sort(mT.fluids.begin(), mT.fluids.end(), [](const Template::Fluid& a, const Template::Fluid& b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return true;
  }

  std::string mFile;
  Template& mT;
  int mLine = 0;
  std::vector<std::string> mForeground;
  std::vector<std::string> mBackground;
  int mForegroundLine = 0;
  int mBackgroundLine = 0;
  std::map<const std::vector<std::string>*, std::vector<int>> mRowLines;
  std::map<char, LegendEntry> mFgLegend;
  std::map<char, LegendEntry> mBgLegend;
  Placed mAnchor;
  Placed mBase;  // column and width
  Placed mBounds;
  std::pair<int, int> mBoundsSize{0, 0};
  std::vector<Placed> mObjects;
  std::vector<Placed> mFluids;
};

}  // namespace

bool ParseTemplateSource(const std::string& text, const std::string& fileName, Template& t, std::string& error) {
  t = Template();
  SourceReader reader(fileName, t);
  return reader.read(text, error);
}

bool BuildTemplates(const std::string& sourceFolder, const std::string& packageFolder,
                    std::vector<std::string>& written, std::string& error) {
  std::vector<fs::path> sources;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(sourceFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == kSourceExtension) sources.push_back(it->path());
  }
  if (ec) {
    error = "cannot list " + sourceFolder + ": " + ec.message();
    return false;
  }
  std::sort(sources.begin(), sources.end());

  const fs::path outFolder = fs::path(packageFolder) / "template";
  std::set<fs::path> made;
  for (const fs::path& source : sources) {
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
      error = "cannot read " + source.string();
      return false;
    }
    Template t;
    if (!ParseTemplateSource(text.str(), source.string(), t, error)) return false;
    fs::path relative = fs::relative(source, sourceFolder);
    relative.replace_extension(".template");
    const fs::path target = outFolder / relative;
    fs::create_directories(target.parent_path(), ec);
    if (!WriteTemplateFile(t, target.string(), error)) {
      error = source.string() + ": " + error;
      return false;
    }
    made.insert(target);
    written.push_back(relative.generic_string());
  }

  // Files of sources that are gone leave the package.
  std::vector<fs::path> stale;
  for (fs::recursive_directory_iterator it(outFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".template" && !made.count(it->path()))
      stale.push_back(it->path());
  }
  for (const fs::path& path : stale) fs::remove(path, ec);
  return true;
}

}  // namespace tq::tools
