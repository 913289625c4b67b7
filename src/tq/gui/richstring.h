#pragma once
// tq::gui::RichString: the builder of styled GUI text. It keeps a list of typed
// parts and writes them as one plain markup string (toMarkup), which travels
// through the game as an ordinary std::string and is read back by the rich
// text tokeniser. The markup, read left to right:
//
//   "^" d              text colour index d (one digit) for what follows
//   "@<" d, "@<*" d    open a styled run in style colour d (starred: tight boxes)
//   "@>"               close the styled run
//   "@{" name ":" anim "}"   inline sprite (anim: four characters)
//   "@{*" name ":" anim "}"  header sprite
//   "@[" id ":" f "]"  block icon (f 1: foreground form, else wall form)
//   "@(" path ")"      a whole image
//   "@}" text "{"      badge at the foot of the element before it ("@} {": blank)
//   "@)" text "("      group: kept on one line, doubled letter spacing
//   "\n=", "\n~", "\n" line break with a paragraph mark, with a soft mark, plain
//   "=", "~"           paragraph or soft mark without a line break
//
// '^', '@', '=' and '~' are always markup: there is no escape for them.
// This header needs no graphics library; the colour tables are in
// richtextcolours.h.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq::gui {

class RichString {
 public:
  enum PartKind : int {
    kText = 0,
    kRawMarkup = 1,
    kNewLine = 2,
    kSoftBreak = 3,
    kSprite = 4,
    kStarredSprite = 5,
    kImage = 6,
    kBlockIcon = 7,
    kColourChange = 8,
  };

  // The style index that means "no style"; it is never written.
  static constexpr int kNoStyle = 7;

  struct Part {
    int kind = kText;
    std::string text;            // kText, kRawMarkup
    int colour = 0;              // kColourChange; -1 writes nothing
    std::string spriteName;      // kSprite, kStarredSprite
    std::string animationName;   // kSprite, kStarredSprite
    std::string imagePath;       // kImage
    std::uint16_t blockId = 0;   // kBlockIcon
    bool foreground = false;     // kBlockIcon: foreground form rather than wall form
    int blanksBefore = 0;        // sprites and icons
    int blanksAfter = 0;         // sprites and icons
    bool styled = false;
    int style = kNoStyle;
    bool starred = false;
    // Badge after text, sprites and icons: 1 and -1 none, 0 a blank badge,
    // any other value its number.
    int badgeCount = 1;
    bool group = false;
  };

  RichString();
  ~RichString();
  RichString(const RichString& other);
  RichString& operator=(const RichString& other);
  // The source is left empty with colour 0 (and stays usable).
  RichString(RichString&& other) noexcept;
  RichString& operator=(RichString&& other) noexcept;

  // Copies of the other's parts; its current colour becomes ours.
  RichString& append(const RichString& other);
  // Markup passed through unchanged; nothing for empty text.
  RichString& appendRaw(const std::string& text);
  // Nothing for empty text. Colour -1: a plain text part. Otherwise the text
  // in that colour, and the current colour restored after it.
  RichString& appendText(const std::string& text, int colour = -1);
  RichString& appendLine(const std::string& text, int colour = -1);
  RichString& appendSpace();
  RichString& appendLineFeed();
  // A line break with a paragraph mark; never two in a row, and it replaces
  // a trailing soft break.
  RichString& newLine();
  // A line break with a soft mark; nothing after a new line or soft break.
  RichString& softBreak();
  RichString& setColour(int colour);
  // count 1 writes a blank badge, -1 none, any other its number.
  RichString& appendSprite(const std::string& name, const std::string& animation, bool blankAfter,
                           int count = 1);
  // A sprite in a black box with its count as badge.
  RichString& appendSpriteWithCount(const std::string& name, const std::string& animation, int count);
  // A sprite in the label's header row.
  RichString& appendStarredSprite(const std::string& name, const std::string& animation, int count = 1);
  RichString& appendBlockIcon(std::uint16_t block, bool foreground, int count = 1);
  RichString& appendImage(const std::string& path);
  // The hint icon, a blank and the text in the hint colour; optionally "\n".
  RichString& appendHint(const std::string& text, bool lineFeed);
  RichString& appendHintText(const std::string& text);
  // A key cap.
  RichString& appendKey(const std::string& text);
  // A styled text in the hint colour, the colour before it restored after;
  // nothing for empty text.
  RichString& appendMarked(const std::string& text);
  // An emphasised group; empty text still writes the (empty) group.
  RichString& appendEmphasis(const std::string& text);
  RichString& appendNumber(int n);
  // Styles the last part in the style, starred for the tight box; nothing on
  // an empty string.
  RichString& styleLast(int style, bool starred);

  // The markup text. With trim, blanks and line feeds at the very end and
  // one blank before each line feed are removed.
  std::string toMarkup(bool trim = false) const;

  const std::vector<Part>& parts() const;
  int colour() const { return mColour; }

 private:
  std::vector<Part>& list();
  Part& push(Part part);
  void appendStyledText(const std::string& text, int colour, int style, bool group);

  std::unique_ptr<std::vector<Part>> mImpl;
  int mColour = 0;
};

}  // namespace tq::gui
