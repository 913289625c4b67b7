// The region editor's element list (EditorElement::serialise through the
// archive's vector of records), in both record versions, from lists the
// editor's record wrote. Every element read is of a kind the editor knows,
// with coordinates that are numbers within reach of a region, and written
// again reads back the same (names and notes cut to what their buffers hold).

#include <algorithm>
#include <cmath>
#include <sstream>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/scene/editor/editortypes.h"

namespace tq::fuzz {

namespace {

EditorElement MakeElement(std::int32_t kind, const std::string& name, const std::string& note, double x, double y,
                          double w, double h) {
  EditorElement e;
  e.mKind = kind;
  e.mName = name;
  e.mNote = note;
  e.mRect[0] = e.mPoint[0] = x;
  e.mRect[1] = e.mPoint[1] = y;
  e.mRect[2] = w;
  e.mRect[3] = h;
  e.mExportBackground = kind != EEK_HARD_BOUNDS;
  return e;
}

std::string Written(std::vector<EditorElement> elements, std::uint32_t version) {
  std::ostringstream out(std::ios::binary);
  Archive archive(&out, "OutArchive");
  archive.serialiseVersion(version);
  archive.serialise(elements);
  return out.str();
}

// What a read gives, or false when the archive failed.
bool Read(const std::string& bytes, std::vector<EditorElement>& elements) {
  std::istringstream in(bytes, std::ios::binary);
  Archive archive(&in, "Editor Elements");
  archive.serialiseVersion(EditorElement::kRecordVersion);
  archive.serialise(elements);
  return !archive.fail();
}

std::string Cut(const std::string& text, int capacity) {
  return text.substr(0, static_cast<std::size_t>(capacity - 1));
}

std::string Unsound(const EditorElement& e) {
  if (e.mKind < EEK_OBJECT || e.mKind > EEK_HARD_BOUNDS) return "an element of kind " + std::to_string(e.mKind);
  for (double v : {e.mRect[0], e.mRect[1], e.mRect[2], e.mRect[3], e.mPoint[0], e.mPoint[1]}) {
    if (!std::isfinite(v) || std::abs(v) > 65536.0) return "an element at " + std::to_string(v);
  }
  if (e.mName.size() > EditorElement::kNameCapacity || e.mNote.size() > EditorElement::kNoteCapacity) {
    return "a name or note longer than its buffer";
  }
  return {};
}

bool Same(const EditorElement& a, const EditorElement& b) {
  return a.mKind == b.mKind && Cut(a.mName, EditorElement::kNameCapacity) == b.mName &&
         Cut(a.mNote, EditorElement::kNoteCapacity) == b.mNote && std::equal(a.mRect, a.mRect + 4, b.mRect) &&
         std::equal(a.mPoint, a.mPoint + 2, b.mPoint) && a.mExportBackground == b.mExportBackground;
}

class EditorElementsDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    const std::vector<EditorElement> elements = {
        MakeElement(EEK_OBJECT, "hut", "two doors", 300.25, 320.5, 10.0, 6.75),
        MakeElement(EEK_HARD_BOUNDS, "hut", "", 300.75, 320.0, 9.0, 5.75),
        MakeElement(EEK_ANCHOR, "hut", "", 305.0, 314.0, 0.0, 0.0),
        MakeElement(EEK_NOTE, "mind", "the lava under the floor", 290.5, 300.0, 0.0, 0.0),
    };
    return {{"elements, version 2", Written(elements, 2), 0, 2}, {"elements, version 1", Written(elements, 1), 0, 1}};
  }

  std::string run(const Input& input) override {
    std::vector<EditorElement> first;
    const bool read = Read(input.bytes, first);
    if (!read) return input.bytes == input.seed->bytes ? "an undamaged list did not read" : "";
    for (const EditorElement& e : first) {
      if (std::string verdict = Unsound(e); !verdict.empty()) return verdict;
    }
    std::vector<EditorElement> second;
    if (!Read(Written(first, EditorElement::kRecordVersion), second)) return "a list written again did not read";
    if (second.size() != first.size()) return "a list written again reads another number of elements";
    for (std::size_t i = 0; i < first.size(); ++i) {
      if (!Same(first[i], second[i])) return "element " + std::to_string(i) + " written again reads back otherwise";
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeEditorElementsDriver() { return std::make_unique<EditorElementsDriver>(); }

}  // namespace tq::fuzz
