#include "tq/gui/richtokeniser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "tq/common/data/resourceid.h"
#include "tq/gui/richtextcolours.h"
#include "tq/gui/richtextenvironment.h"

namespace tq::gui {

namespace {

using Part = RichStringTokeniser::Part;

bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A decimal number, or nothing when the text is not one.
std::optional<unsigned long> ParseNumber(std::string_view text) {
  unsigned long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

class Reader {
 public:
  Reader(RichStringTokeniser& out, const std::string& markup, int wrapWidth, const RichImageLookup& images)
      : mOut(out), mText(markup), mWrapWidth(wrapWidth), mImages(images) {}

  void read() {
    const std::size_t n = mText.size();
    std::size_t i = 0;
    while (i < n) {
      const char c = mText[i];
      bool tokenEnded = false;
      bool wrapTest = true;
      bool blank = false;
      if (c == '^') {
        flush();
        if (i + 1 >= n) {
          break;  // a colour change without its digit
        }
        mColour = mText[i + 1] - '0';
        i += 1;
        tokenEnded = true;
      } else if (c == '@') {
        flush();
        const char c1 = at(i + 1);
        const char c2 = at(i + 2);
        if (!mInStyle && c1 == '<') {
          mInStyle = true;
          mStarred = c2 == '*';
        }
        if (c1 == '>') {
          mInStyle = false;
        }
        switch (c1) {
          case '<': {
            const std::size_t digit = c2 == '*' ? i + 3 : i + 2;
            mStyleColour = RichStyleColour(at(digit) - '0');
            i = digit;
            wrapTest = false;
            break;
          }
          case '>':
            i += 1;
            wrapTest = false;
            break;
          case '{':
            if (!readSprite(i, c2 == '*')) {
              return;
            }
            tokenEnded = true;
            break;
          case '(':
            if (!readImage(i)) {
              return;
            }
            tokenEnded = true;
            break;
          case '}':
          case ')': {
            const std::size_t close = mText.find(c1 == '}' ? '{' : '(', i + 2);
            if (close == std::string::npos) {
              return;
            }
            const std::string_view text(mText.data() + i + 2, close - (i + 2));
            Part part = newPart(c1 == ')');
            part.badge = c1 == '}';
            part.group = c1 == ')';
            addText(text, part);
            i = close;
            tokenEnded = true;
            break;
          }
          case '[':
            if (!readBlockIcon(i)) {
              return;
            }
            tokenEnded = true;
            break;
          default:
            break;  // not a token: the '@' alone is dropped
        }
      } else if (c == '\n') {
        flush();
        mInStyle = false;
        Part lineBreak = newPart(false);
        lineBreak.lineBreak = true;
        push(lineBreak);
        const char next = at(i + 1);
        if (next == '=' || next == '~') {
          Part mark = newPart(false);
          mark.paragraph = next == '=';
          mark.soft = next == '~';
          push(mark);
          i += 1;
        }
        mFirstLine = false;
        mLineLength = 0;
      } else if (c == '=' || c == '~') {
        flush();
        mInStyle = false;
        Part mark = newPart(false);
        mark.paragraph = c == '=';
        mark.soft = c == '~';
        push(mark);
        mLineLength = 0;
      } else {
        mBuffer += c;
        ++mLineLength;
        blank = c == ' ';
      }

      if (wrapTest && mWrapWidth >= 1 && mLineLength > mWrapWidth && (blank || tokenEnded)) {
        mLineLength = 0;
        flush();
        Part wrap = newPart(true);
        wrap.lineBreak = true;
        wrap.wrapped = true;
        push(wrap);
        if (mFirstLine) {
          ++mOut.firstParagraphLines;
        }
        if (blank) {
          while (i + 1 < n && mText[i + 1] == ' ') {
            ++i;
          }
        }
      }
      ++i;
    }
  }

  // What is left in the buffer at the end becomes one unstyled text.
  void finish() {
    if (!mBuffer.empty()) {
      addText(mBuffer, newPart(false));
      mBuffer.clear();
    }
  }

 private:
  char at(std::size_t i) const { return i < mText.size() ? mText[i] : '\0'; }

  // A part in the reader's colour and line; inside a styled run it takes the
  // run's style when takeStyle is set.
  Part newPart(bool takeStyle) const {
    Part part;
    part.colour = mColour;
    part.firstLine = mFirstLine;
    if (takeStyle && mInStyle) {
      part.styled = true;
      part.starred = mStarred;
      part.styleColour = mStyleColour;
    }
    return part;
  }

  void push(const Part& part) { mOut.parts.push_back(part); }

  // Texts longer than a text piece holds are split into several parts of the
  // same kind, so that a long run never overflows a piece.
  void addText(std::string_view text, Part part) {
    std::size_t start = 0;
    do {
      const std::size_t length = std::min<std::size_t>(text.size() - start, RichStringTokeniser::kTextCapacity);
      part.text = static_cast<int>(mOut.texts.size());
      mOut.texts.push_back(RichStringTokeniser::Text(std::string(text.substr(start, length))));
      push(part);
      start += length;
    } while (start < text.size());
  }

  // Leading white space becomes one blank text per character; the rest is
  // one text, styled when it holds more than white space.
  void flush() {
    if (mBuffer.empty()) {
      return;
    }
    std::size_t lead = 0;
    while (lead < mBuffer.size() && IsWhite(mBuffer[lead])) {
      addText(" ", newPart(false));
      ++lead;
    }
    const std::string_view rest(mBuffer.data() + lead, mBuffer.size() - lead);
    addText(rest, newPart(!rest.empty()));
    mBuffer.clear();
  }

  void addSprite(const RichSprite& sprite, int cells, bool header) {
    Part part = newPart(true);
    part.sprite = static_cast<int>(mOut.sprites.size());
    part.cells = cells;
    part.header = header;
    mOut.sprites.push_back(sprite);
    push(part);
  }

  bool readSprite(std::size_t& i, bool header) {
    const std::size_t start = header ? i + 3 : i + 2;
    const std::size_t colon = mText.find(':', start);
    if (colon == std::string::npos) {
      return false;
    }
    const std::size_t close = mText.find('}', colon + 1);
    if (close == std::string::npos) {
      return false;
    }
    const std::string name = mText.substr(start, colon - start);
    const std::string animationName = mText.substr(colon + 1, close - colon - 1);
    const FourCC animation(animationName);  // a fatal check unless four characters
    if (animationName.size() != 4) {
      return false;
    }
    RichSprite sprite;
    sprite.kind = RichSprite::Kind::Sprite;
    sprite.resource = GetResourceID(name);
    sprite.animation = animation;
    addSprite(sprite, 1, header);
    mLineLength += 2;
    i = close;
    return true;
  }

  bool readImage(std::size_t& i) {
    const std::size_t close = mText.find(')', i + 2);
    if (close == std::string::npos) {
      return false;
    }
    const ResourceID image = GetResourceID(mText.substr(i + 2, close - (i + 2)));
    if (const auto size = mImages.imageSize(image)) {
      RichSprite sprite;
      sprite.kind = RichSprite::Kind::Image;
      sprite.resource = image;
      sprite.imageSize = *size;
      const int cells = static_cast<int>((static_cast<double>(size->x) - 2.0) * 0.125);
      addSprite(sprite, std::max(1, cells), false);
    }
    mLineLength += 2;
    i = close;
    return true;
  }

  bool readBlockIcon(std::size_t& i) {
    const std::size_t colon = mText.find(':', i + 2);
    if (colon == std::string::npos) {
      return false;
    }
    const std::size_t close = mText.find(']', colon + 1);
    if (close == std::string::npos) {
      return false;
    }
    const auto block = ParseNumber(std::string_view(mText).substr(i + 2, colon - (i + 2)));
    const auto form = ParseNumber(std::string_view(mText).substr(colon + 1, close - colon - 1));
    RichSprite sprite;
    sprite.kind = RichSprite::Kind::Block;
    // A number that is no block type gives block 0, which shows nothing.
    sprite.block = block && *block <= 0xFFFFu ? static_cast<std::uint16_t>(*block) : 0;
    sprite.foreground = form && *form == 1;
    addSprite(sprite, 1, false);
    mLineLength += 2;
    i = close;
    return true;
  }

  RichStringTokeniser& mOut;
  const std::string& mText;
  const int mWrapWidth;
  const RichImageLookup& mImages;

  std::string mBuffer;
  int mColour = 0;
  bool mFirstLine = true;
  bool mInStyle = false;
  bool mStarred = false;
  sf::Color mStyleColour = sf::Color::Black;
  int mLineLength = 0;
};

bool IsBreak(const Part& part) { return part.lineBreak || part.paragraph || part.soft; }

}  // namespace

RichStringTokeniser::RichStringTokeniser(const std::string& markup, int wrapWidth, const RichImageLookup& images) {
  Reader reader(*this, markup, wrapWidth, images);
  reader.read();
  reader.finish();

  // A text that starts a line loses one leading blank.
  for (std::size_t k = 1; k < parts.size(); ++k) {
    if (parts[k].isText() && parts[k - 1].lineBreak) {
      Text& text = texts[static_cast<std::size_t>(parts[k].text)];
      if (!text.empty() && text.view().front() == ' ') {
        text = std::string(text.view().substr(1));
      }
    }
  }

  // Empty texts go.
  for (std::size_t k = 0; k < parts.size();) {
    if (parts[k].isText() && texts[static_cast<std::size_t>(parts[k].text)].empty()) {
      parts.erase(parts.begin() + k);
    } else {
      ++k;
    }
  }

  // A paragraph mark swallows a following mark or break, a break a following
  // break; the walk goes on from the part that moved up.
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    const Part& current = parts[k];
    const Part& next = parts[k + 1];
    if ((current.paragraph && (next.paragraph || next.lineBreak)) || (current.lineBreak && next.lineBreak)) {
      if (next.firstLine) {
        --firstParagraphLines;
      }
      parts.erase(parts.begin() + (k + 1));
    }
  }

  // Breaks and marks at the end go.
  while (!parts.empty() && IsBreak(parts.back())) {
    parts.pop_back();
  }

  lineCount = 1;
  for (const Part& part : parts) {
    if (part.lineBreak) {
      ++lineCount;
    }
  }
  firstParagraphLines = std::min(firstParagraphLines, lineCount);
}

}  // namespace tq::gui
