// The editor element's stored form, its name rule and the bounded copy
// into its fixed buffers.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "tq/common/data/archive.h"
#include "tq/common/log.h"
#include "tq/scene/editor/editortypes.h"

namespace tq {

namespace {

constexpr std::size_t kMaxElementName = 32;

// Far beyond any region (3 x 3 chunks of 256 blocks), and small enough that
// the cells an element covers are ints.
constexpr double kMaxElementCoordinate = 65536.0;

bool IsKnownElementKind(std::int32_t kind) { return kind >= EEK_OBJECT && kind <= EEK_HARD_BOUNDS; }

// A value of a stored rectangle or point that no element can have becomes
// 0; false when one did.
bool KeepCoordinate(double& value) {
  if (std::isfinite(value) && std::abs(value) <= kMaxElementCoordinate) return true;
  value = 0.0;
  return false;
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
    CopyToBuffer(mNameBuffer, mName);
    CopyToBuffer(mNoteBuffer, mNote);
  }
  archive.serialise(mKind);
  archive.serialise(mNameBuffer);
  archive.serialise(mNoteBuffer);
  archive.serialise(mRect);
  archive.serialise(mPoint);
  if (version >= 2) archive.serialise(mExportBackground);
  if (archive.out()) return;
  mName = ReadBuffer(mNameBuffer);
  mNote = ReadBuffer(mNoteBuffer);
  if (!IsKnownElementKind(mKind)) {
    TQ_LOG(WARN) << "Editor element " << mName << " of unknown kind " << mKind << " is read as a note";
    mKind = EEK_NOTE;
  }
  bool kept = true;
  for (double& value : mRect) kept = KeepCoordinate(value) && kept;
  for (double& value : mPoint) kept = KeepCoordinate(value) && kept;
  if (!kept) TQ_LOG(WARN) << "Editor element " << mName << " has coordinates no element can have; they are 0";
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
