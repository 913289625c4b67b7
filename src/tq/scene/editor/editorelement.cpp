// The editor element's stored form, its name rule and the bounded copy
// into its fixed buffers.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "tq/common/data/archive.h"
#include "tq/scene/editor/editortypes.h"

namespace tq {

namespace {

constexpr std::size_t kMaxElementName = 32;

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
    CopyToBuffer(mNameBuffer, mName);
    CopyToBuffer(mNoteBuffer, mNote);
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

std::string TruncatedElementName(std::string name) {
  if (name.size() > kMaxElementName) name.resize(kMaxElementName);
  return name;
}

void TruncateElementName(EditorElement& element) { element.mName = TruncatedElementName(std::move(element.mName)); }

void CopyToBuffer(char* buffer, std::size_t capacity, const std::string& text) {
  if (capacity == 0) return;
  const std::size_t n = std::min(text.size(), capacity - 1);
  std::memcpy(buffer, text.data(), n);
  std::memset(buffer + n, 0, capacity - n);
}

}  // namespace tq
