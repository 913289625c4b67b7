#include "tq/generator/toolkit/epitaph.h"

#include <algorithm>

#include "tq/common/random/random.h"

namespace tq {

namespace {

constexpr const char* kBurials[7] = {
    "lies here.", "rests here.", "is buried here.", "sleeps here.", "expired.", "slumbers here.", "remains here.",
};

constexpr const char* kCommonFates[15] = {
    "died of old age.",
    "was broken hearted.",
    "was poisoned.",
    "was too adventurous.",
    "forgot to eat.",
    "was squished by a big rock.",
    "ate too many snail pies.",
    "tripped and fell.",
    "fell into a spider pit.",
    "was lost in the woods.",
    "was found in the mountains.",
    "tried to kill a brute.",
    "was frozen solid.",
    "was vanquished by a hunter.",
    "was broken-hearted.",
};

constexpr const char* kRareFates[13] = {
    "exploded.",
    "ate a bad pie.",
    "played too many games.",
    "punched a horse.",
    "played with fire.",
    "ate a bad Grot leg.",
    "tried to kiss a Komodo.",
    "was found in a tree.",
    "got spooked to death.",
    "got blowed up by a blep.",
    "was quantized by a phaser.",
    "has ascended to the next plane.",
    "forgot to eat.",
};

const char* PronounWord(int pronoun) {
  switch (pronoun) {
    case 0:
      return "He";
    case 1:
      return "She";
    case 2:
      return "It";
    case 3:
      return "They";
    default:
      return "";
  }
}

// pad spaces, the text, pad spaces; a negative pad writes none.
void AppendPadded(std::string& out, const std::string& text, int pad) {
  out.append(static_cast<std::size_t>(std::max(pad, 0)), ' ');
  out += text;
  out.append(static_cast<std::size_t>(std::max(pad, 0)), ' ');
}

int Length(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

const std::vector<EpitaphDedication>& EpitaphDedications() {
  static const std::vector<EpitaphDedication> list = [] {
    std::vector<EpitaphDedication> built;
    built.reserve(kEpitaphDedicationCount);
    for (const EpitaphDedicationText& entry : gEpitaphDedications) built.push_back({entry.text, entry.pronoun});
    return built;
  }();
  return list;
}

std::string LayOutEpitaph(const std::string& dedication, const std::string& burial, const std::string& fateLine) {
  const int width = std::max(kEpitaphWidth, Length(fateLine));
  std::string out;
  if (Length(dedication) <= width) {
    AppendPadded(out, dedication + " " + burial, (width - Length(burial) - Length(dedication) - 1) / 2);
    out += '\n';
  } else {
    // Split at the first space from just before the middle; the second part
    // keeps the space in front.
    const std::string joined = dedication + " " + burial;
    std::size_t split = joined.find(' ', joined.size() / 2 - 2);
    if (split == std::string::npos) split = joined.size();
    const std::string first = joined.substr(0, split);
    const int pad = (width - Length(first)) / 2;
    AppendPadded(out, first, pad);
    out += '\n';
    AppendPadded(out, joined.substr(split), pad);
    out += '\n';
  }
  AppendPadded(out, fateLine, (width - Length(fateLine)) / 2);
  return out;
}

std::string GenerateEpitaph(Random& random) {
  random.uniform();  // drawn, never looked at
  const std::vector<EpitaphDedication>& list = EpitaphDedications();
  const int index = random.uniformInt(0, static_cast<int>(list.size()) - 1);
  const EpitaphDedication& dedication = list[static_cast<std::size_t>(index)];
  if (dedication.pronoun == 4) return dedication.text;
  const std::string burial = kBurials[random.uniformInt(0, 6)];
  const char* fate =
      random.uniform() < 0.75 ? kCommonFates[random.uniformInt(0, 14)] : kRareFates[random.uniformInt(0, 12)];
  return LayOutEpitaph(dedication.text, burial, std::string(PronounWord(dedication.pronoun)) + " " + fate);
}

}  // namespace tq
