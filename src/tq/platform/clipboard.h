#pragma once
// The system clipboard, used to copy and paste game seeds. The game calls
// tq::GetClipboardText and tq::SetClipboardText (main thread only); they go
// through the current clipboard backend: the window library's clipboard by
// default, or an in-memory one (headless tests, tools without a display).

#include <string>

namespace tq::platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text as bytes in the default locale's code page.
  virtual std::string getText() = 0;
  virtual void setText(const std::string& text) = 0;
};

// A clipboard that only lives in this process.
class MemoryClipboard : public Clipboard {
 public:
  std::string getText() override { return mText; }
  void setText(const std::string& text) override { mText = text; }

 private:
  std::string mText;
};

// The desktop clipboard through the window library (needs a display).
Clipboard& SystemClipboard();

// Makes clipboard the backend of GetClipboardText and SetClipboardText; null
// goes back to the system clipboard. The backend must outlive its use.
void SetClipboard(Clipboard* clipboard);
Clipboard& CurrentClipboard();

}  // namespace tq::platform

namespace tq {

std::string GetClipboardText();
void SetClipboardText(const std::string& text);

}  // namespace tq
