#include "tq/gui/richstring.h"

#include <sstream>
#include <utility>

namespace tq::gui {

namespace {

const std::vector<RichString::Part> kNoParts;

void WriteBadge(std::ostream& out, int count) {
  if (count > 1 || count < -1) {
    out << "@}" << count << "{";
  } else if (count == 0) {
    out << "@} {";
  }
}

void WriteBlanks(std::ostream& out, int count) {
  for (int i = 0; i < count; ++i) {
    out << ' ';
  }
}

void WritePart(std::ostream& out, const RichString::Part& part) {
  const bool styled = part.styled && part.style != RichString::kNoStyle;
  if (styled) {
    out << (part.starred ? "@<*" : "@<") << part.style;
  }
  switch (part.kind) {
    case RichString::kText:
      if (part.group) {
        out << "@)" << part.text << "(";
      } else {
        out << part.text;
      }
      if (part.text != " ") {
        WriteBadge(out, part.badgeCount);
      }
      break;
    case RichString::kRawMarkup:
      out << part.text;
      break;
    case RichString::kNewLine:
      out << "\n=";
      break;
    case RichString::kSoftBreak:
      out << "\n~";
      break;
    case RichString::kSprite:
    case RichString::kStarredSprite:
      WriteBlanks(out, part.blanksBefore);
      out << (part.kind == RichString::kStarredSprite ? "@{*" : "@{") << part.spriteName << ":"
          << part.animationName << "}";
      WriteBadge(out, part.badgeCount);
      WriteBlanks(out, part.blanksAfter);
      break;
    case RichString::kImage:
      out << "@(" << part.imagePath << ")";
      break;
    case RichString::kBlockIcon:
      WriteBlanks(out, part.blanksBefore);
      out << "@[" << part.blockId << ":" << (part.foreground ? 1 : 0) << "]";
      WriteBadge(out, part.badgeCount);
      WriteBlanks(out, part.blanksAfter);
      break;
    case RichString::kColourChange:
      if (part.colour != -1) {
        out << "^" << part.colour;
      }
      break;
    default:
      break;
  }
  if (styled) {
    out << "@>";
  }
}

// Steps back from pos over closing styles, blank badges and colour changes.
// pos may become negative.
long SkipClosers(const std::string& s, long pos, bool badges) {
  for (;;) {
    if (pos >= 1 && s[pos - 1] == '@' && s[pos] == '>') {
      pos -= 2;
    } else if (badges && pos >= 3 && s.compare(static_cast<std::size_t>(pos - 3), 4, "@} {") == 0) {
      pos -= 4;
    } else if (pos >= 1 && s[pos - 1] == '^') {
      pos -= 2;
    } else {
      return pos;
    }
  }
}

// Blanks and line feeds at the end go, one at a time, looking through the
// markup that closes a line; the first character always stays.
void TrimEnd(std::string& s) {
  while (s.size() >= 2) {
    const long pos = SkipClosers(s, static_cast<long>(s.size()) - 1, true);
    if (pos <= 0 || (s[pos] != ' ' && s[pos] != '\n')) {
      return;
    }
    s.erase(static_cast<std::size_t>(pos), 1);
  }
}

// At most one blank before each line feed goes.
void TrimLineEnds(std::string& s) {
  long previousFeed = -1;
  for (long i = 0; i < static_cast<long>(s.size()); ++i) {
    if (s[i] != '\n') {
      continue;
    }
    const long pos = SkipClosers(s, i - 1, false);
    if (pos >= 0 && pos > previousFeed && s[pos] == ' ') {
      s.erase(static_cast<std::size_t>(pos), 1);
      --i;
    }
    previousFeed = i;
  }
}

RichString::Part MakeColourChange(int colour) {
  RichString::Part part;
  part.kind = RichString::kColourChange;
  part.colour = colour;
  return part;
}

RichString::Part MakeText(const std::string& text) {
  RichString::Part part;
  part.kind = RichString::kText;
  part.text = text;
  return part;
}

}  // namespace

RichString::RichString() : mImpl(std::make_unique<std::vector<Part>>()) {}

RichString::~RichString() = default;

RichString::RichString(const RichString& other)
    : mImpl(std::make_unique<std::vector<Part>>(other.parts())), mColour(other.mColour) {}

RichString& RichString::operator=(const RichString& other) {
  if (this != &other) {
    mImpl = std::make_unique<std::vector<Part>>(other.parts());
    mColour = other.mColour;
  }
  return *this;
}

RichString::RichString(RichString&& other) noexcept
    : mImpl(std::move(other.mImpl)), mColour(std::exchange(other.mColour, 0)) {}

RichString& RichString::operator=(RichString&& other) noexcept {
  if (this != &other) {
    mImpl = std::move(other.mImpl);
    mColour = std::exchange(other.mColour, 0);
  }
  return *this;
}

const std::vector<RichString::Part>& RichString::parts() const { return mImpl ? *mImpl : kNoParts; }

std::vector<RichString::Part>& RichString::list() {
  if (!mImpl) {
    mImpl = std::make_unique<std::vector<Part>>();  // a moved-from builder starts afresh
  }
  return *mImpl;
}

RichString::Part& RichString::push(Part part) {
  auto& parts = list();
  parts.push_back(std::move(part));
  return parts.back();
}

RichString& RichString::append(const RichString& other) {
  const std::vector<Part> copies = other.parts();  // other may be this
  auto& parts = list();
  parts.insert(parts.end(), copies.begin(), copies.end());
  mColour = other.mColour;
  return *this;
}

RichString& RichString::appendRaw(const std::string& text) {
  if (!text.empty()) {
    Part part;
    part.kind = kRawMarkup;
    part.text = text;
    push(std::move(part));
  }
  return *this;
}

RichString& RichString::appendText(const std::string& text, int colour) {
  if (text.empty()) {
    return *this;
  }
  if (colour == -1) {
    push(MakeText(text));
    return *this;
  }
  push(MakeColourChange(colour));
  push(MakeText(text));
  push(MakeColourChange(mColour));
  return *this;
}

RichString& RichString::appendLine(const std::string& text, int colour) {
  appendText(text, colour);
  return newLine();
}

RichString& RichString::appendSpace() {
  push(MakeText(" "));
  return *this;
}

RichString& RichString::appendLineFeed() {
  push(MakeText("\n"));
  return *this;
}

RichString& RichString::newLine() {
  auto& parts = list();
  if (!parts.empty() && parts.back().kind == kNewLine) {
    return *this;
  }
  if (!parts.empty() && parts.back().kind == kSoftBreak) {
    parts.back().kind = kNewLine;
    return *this;
  }
  Part part;
  part.kind = kNewLine;
  push(std::move(part));
  return *this;
}

RichString& RichString::softBreak() {
  auto& parts = list();
  if (!parts.empty() && (parts.back().kind == kNewLine || parts.back().kind == kSoftBreak)) {
    return *this;
  }
  Part part;
  part.kind = kSoftBreak;
  push(std::move(part));
  return *this;
}

RichString& RichString::setColour(int colour) {
  push(MakeColourChange(colour));
  mColour = colour;
  return *this;
}

RichString& RichString::appendSprite(const std::string& name, const std::string& animation, bool blankAfter,
                                     int count) {
  Part part;
  part.kind = kSprite;
  part.spriteName = name;
  part.animationName = animation;
  part.blanksAfter = blankAfter ? 1 : 0;
  part.badgeCount = count == 1 ? 0 : count;
  push(std::move(part));
  return *this;
}

RichString& RichString::appendSpriteWithCount(const std::string& name, const std::string& animation, int count) {
  appendSprite(name, animation, true, count);
  Part& part = list().back();
  part.styled = true;
  part.style = 0;
  part.blanksAfter = count >= 10 ? 3 : 2;
  return *this;
}

RichString& RichString::appendStarredSprite(const std::string& name, const std::string& animation, int count) {
  Part part;
  part.kind = kStarredSprite;
  part.spriteName = name;
  part.animationName = animation;
  part.styled = true;
  part.style = 5;
  part.badgeCount = count == 1 ? 0 : count;
  push(std::move(part));
  return *this;
}

RichString& RichString::appendBlockIcon(std::uint16_t block, bool foreground, int count) {
  Part part;
  part.kind = kBlockIcon;
  part.blockId = block;
  part.foreground = foreground;
  part.styled = true;
  part.style = 0;
  part.blanksAfter = count >= 10 ? 3 : 2;
  part.badgeCount = count == 1 ? 0 : count;
  push(std::move(part));
  return *this;
}

RichString& RichString::appendImage(const std::string& path) {
  Part part;
  part.kind = kImage;
  part.imagePath = path;
  push(std::move(part));
  return *this;
}

RichString& RichString::appendHint(const std::string& text, bool lineFeed) {
  appendSprite("sprite/gui/d_hint", "icon", false, 1);
  appendSpace();
  appendText(text, 5);
  if (lineFeed) {
    appendLineFeed();
  }
  return *this;
}

RichString& RichString::appendHintText(const std::string& text) { return appendText(text, 5); }

void RichString::appendStyledText(const std::string& text, int colour, int style, bool group) {
  push(MakeColourChange(colour));
  Part& part = push(MakeText(text));
  part.styled = true;
  part.style = style;
  part.group = group;
  push(MakeColourChange(mColour));
}

RichString& RichString::appendKey(const std::string& text) {
  if (!text.empty()) {
    appendStyledText(text, 4, 3, false);
  }
  return *this;
}

RichString& RichString::appendMarked(const std::string& text) {
  if (!text.empty()) {
    appendStyledText(text, 5, kNoStyle, false);
  }
  return *this;
}

RichString& RichString::appendEmphasis(const std::string& text) {
  appendStyledText(text, 0, 4, true);
  return *this;
}

RichString& RichString::appendNumber(int n) {
  appendStyledText(std::to_string(n), 0, 1, false);
  return *this;
}

RichString& RichString::styleLast(int style, bool starred) {
  auto& parts = list();
  if (!parts.empty()) {
    parts.back().styled = true;
    parts.back().style = style;
    parts.back().starred = starred;
  }
  return *this;
}

std::string RichString::toMarkup(bool trim) const {
  const auto& parts = this->parts();
  if (parts.empty()) {
    return std::string();
  }
  std::ostringstream out;
  for (const Part& part : parts) {
    WritePart(out, part);
  }
  std::string text = out.str();
  if (trim) {
    TrimEnd(text);
    TrimLineEnds(text);
  }
  return text;
}

}  // namespace tq::gui
