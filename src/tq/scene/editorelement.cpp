// The editor element's stored form and its name rule.

#include <algorithm>
#include <cstring>
#include <string>

#include "tq/common/archive.h"
#include "tq/scene/editortypes.h"

namespace tq {

namespace {

constexpr std::size_t kMaxElementName = 32;

// Copies the text into the buffer, cut so that a NUL always ends it.
template <std::size_t N>
void FillBuffer(char (&buffer)[N], const std::string& text) {
  std::memset(buffer, 0, N);
  std::memcpy(buffer, text.data(), std::min(text.size(), N - 1));
}

// The text of a buffer read from a file: up to its first NUL, and never past
// its capacity when the file left the NUL out.
template <std::size_t N>
std::string ReadBuffer(const char (&buffer)[N]) {
  const void* end = std::memchr(buffer, '\0', N);
  const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : N;
  return std::string(buffer, length);
}

}  // namespace

void EditorElement::serialise(Archive& archive, std::uint32_t version) {
  if (archive.out()) {
    FillBuffer(mNameBuffer, mName);
    FillBuffer(mNoteBuffer, mNote);
  }
  archive.serialise(mKind);
  archive.serialise(mNameBuffer);
  archive.serialise(mNoteBuffer);
  archive.serialise(mRect);
  archive.serialise(mPoint);
  if (version >= 2) archive.serialise(mExportBackground);
  if (!archive.out()) {
    mName = ReadBuffer(mNameBuffer);
    mNote = ReadBuffer(mNoteBuffer);
  }
}

void TruncateElementName(EditorElement& element) {
  if (element.mName.size() > kMaxElementName) element.mName.resize(kMaxElementName);
}

}  // namespace tq
