#include "tq/common/data/archive.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "tq/common/log.h"

namespace tq {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  if (status == 0 && demangled) return demangled.get();
  return type.name();
}

bool VerifyStreamMarker(std::istream& in, bool fatal) {
  std::uint32_t marker = 0;
  ReadBinary(in, marker);
  if (in && marker == kStreamMarker) return true;
  if (fatal) {
    TQ_LOG(FATAL) << "Error loading stream (Couldn't verify moon marker)";
  } else {
    TQ_LOG(WARN) << "Error loading stream (Couldn't verify moon marker)";
  }
  return false;
}

// ---------------------------------------------------------------------------

Archive::Archive(std::ostream* ostream, std::string name) : mName(std::move(name)), mOut(ostream) {
  if (!ostream || !*ostream) {
    if (!ostream) {
      // Nothing to write to: the scratch buffer stands in, failed.
      mOut = &mOutBuffer;
      mOutBuffer.setstate(std::ios::badbit);
    }
    mError = true;
    TQ_LOG(FATAL) << "Check failed: ((bool)*ostream): " << "Archive got invalid output stream!";
  }
}

Archive::Archive(std::string* bytes, std::string name) : mName(std::move(name)), mBytes(bytes) {
  if (bytes == nullptr) {
    mOut = &mOutBuffer;
    mOutBuffer.setstate(std::ios::badbit);
    mError = true;
    TQ_LOG(FATAL) << "Check failed: (bytes != nullptr): " << "Archive got no string to write to!";
    return;
  }
  mBytesBuffer.target(bytes);
  mOut = &mBytesStream;
}

Archive::Archive(std::istream* istream, std::string name) : mName(std::move(name)), mIn(istream) {
  if (!istream || !*istream) {
    if (!istream) {
      mIn = &mInBuffer;
      mInBuffer.setstate(std::ios::badbit);
    }
    mError = true;
    TQ_LOG(FATAL) << "Check failed: ((bool)*istream): " << "Archive got invalid input stream!";
  }
}

Archive::~Archive() = default;

bool Archive::fail() const {
  if (mError) return true;
  if (out()) return (mUseBuffer ? static_cast<const std::ostream&>(mOutBuffer) : *mOut).fail();
  return (mUseBuffer ? static_cast<const std::istream&>(mInBuffer) : *mIn).fail();
}

std::istream& Archive::inStream() {
  if (mUseBuffer || !mIn) return mInBuffer;
  return *mIn;
}

void Archive::serialise(bool& value) {
  if (out()) {
    writeValue(static_cast<std::uint8_t>(value ? 1 : 0));
  } else {
    std::uint8_t stored = value ? 1 : 0;
    ReadBinary(inStream(), stored);
    value = stored != 0;
  }
}

void Archive::serialise(std::string& value) {
  if (out()) {
    writeValue(static_cast<std::uint32_t>(value.size()));
    writeBytes(value.data(), value.size());
    return;
  }
  std::istream& in = inStream();
  std::uint32_t length = 0;
  ReadBinary(in, length);
  if (!in) return;
  if (length == 0) {
    value.clear();
    return;
  }
  const std::optional<std::uint64_t> remaining = remainingInput();
  if (remaining && length > *remaining) {
    value.clear();
    reportReadError("Couldn't allocate buffer of size " + std::to_string(length) +
                    "b when serialising string.\nThe stream holds only " + std::to_string(*remaining) +
                    " more bytes");
    return;
  }
  try {
    if (remaining) {
      std::string buffer(length, '\0');
      in.read(buffer.data(), static_cast<std::streamsize>(length));
      value = std::move(buffer);
    } else {
      // A stream that cannot tell its size: read in bounded steps so that a
      // bad length cannot allocate more than the stream holds.
      constexpr std::uint32_t kStep = 1u << 20;
      std::string buffer;
      std::uint32_t left = length;
      while (left > 0 && in) {
        const std::uint32_t step = left < kStep ? left : kStep;
        const std::size_t at = buffer.size();
        buffer.resize(at + step);
        in.read(buffer.data() + at, static_cast<std::streamsize>(step));
        buffer.resize(at + static_cast<std::size_t>(in.gcount()));
        left -= step;
      }
      value = std::move(buffer);
    }
  } catch (const std::exception& e) {
    value.clear();
    reportReadError("Couldn't allocate buffer of size " + std::to_string(length) +
                    "b when serialising string.\n" + e.what());
  }
}

void Archive::serialise(sf::Color& value) {
  serialiseRaw(value.r);
  serialiseRaw(value.g);
  serialiseRaw(value.b);
  serialiseRaw(value.a);
}

void Archive::serialiseVersion(std::uint32_t expected) {
  if (out()) {
    writeValue(expected);
    mVersion = expected;
  } else {
    std::uint32_t stored = 0;
    ReadBinary(inStream(), stored);
    mVersion = stored;
    if (inStream()) {
      if (stored < expected) {
        TQ_LOG(WARN) << mName << " v" << stored << " is older than v" << expected;
      } else if (stored > expected) {
        TQ_LOG(WARN) << mName << " v" << stored << " is newer than v" << expected;
      }
    }
  }
  mNumBytesThisVersion = 0;
}

void Archive::serialiseMarker() {
  if (out()) {
    writeValue(kStreamMarker);
    return;
  }
  const bool fatal = gArchiveErrorsAreFatal;
  mError = mError || !VerifyStreamMarker(inStream(), fatal);
}

void Archive::serialiseRawBinaryString(const std::string& bytes) {
  if (!out()) {
    mError = true;
    TQ_LOG(FATAL) << "Archive::serialiseRawBinaryString doesn't work for input archives";
    return;
  }
  writeBytes(bytes.data(), bytes.size());
}

void Archive::serialiseCachedStruct(const std::string& bytes) {
  if (!checkCanCache(": Can't read in serialised struct!", ": Need to read in at least one cached struct")) return;
  if (mVersion != 0) writeValue(mNumBytesThisVersion);
  std::ostream& oss = outStream();
  const std::streamoff start = outPosition(oss);
  writeBytes(bytes.data(), bytes.size());
  const std::streamoff end = outPosition(oss);
  if (!outStream().good()) {
    mError = true;
    TQ_LOG(FATAL) << "Check failed: (outStream().good()): " << mName << ": Error serialising cached struct!";
    return;
  }
  if (mVersion != 0 && end - start != static_cast<std::streamoff>(mNumBytesThisVersion)) {
    invalidStructSize("CachedStruct", static_cast<std::uint64_t>(end - start));
  }
}

bool Archive::checkCanCache(const char* inputText, const char* unmeasuredText) {
  if (!out()) {
    mError = true;
    TQ_LOG(FATAL) << "Check failed: (out()): " << mName << inputText;
    return false;
  }
  if (mNumBytesThisVersion == 0) {
    mError = true;
    TQ_LOG(FATAL) << "Check failed: (mNumBytesThisVersion != 0): " << mName << unmeasuredText;
    return false;
  }
  return true;
}

std::optional<std::uint64_t> Archive::remainingInput() {
  std::istream& in = inStream();
  if (!in) return 0;
  const std::streampos position = in.tellg();
  if (position == std::streampos(-1)) return std::nullopt;
  if (mInEndStream != &in) {
    // Find the end once per stream: a stream being read does not grow, and
    // seeking a file stream to its end throws its buffer away.
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.clear();
    in.seekg(position);
    if (end == std::streampos(-1) || !in) {
      in.clear();
      return std::nullopt;
    }
    mInEndStream = &in;
    mInEnd = end;
  }
  if (mInEnd < position) return 0;
  return static_cast<std::uint64_t>(mInEnd - position);
}

std::uint64_t Archive::leastRecordBytes() {
  if (mVersion == 0) return 1;
  std::istream& in = inStream();
  const std::streampos position = in.tellg();
  std::uint32_t size = 0;
  ReadBinary(in, size);
  const bool read = static_cast<bool>(in);
  in.clear();
  in.seekg(position);
  return 4 + (read ? std::uint64_t{size} : 0);
}

void Archive::reportAllocationFailure(std::uint64_t count, std::size_t elementSize, const char* kind,
                                      const char* what) {
  std::uint64_t bytes = 0;
  if (__builtin_mul_overflow(count, static_cast<std::uint64_t>(elementSize), &bytes)) bytes = UINT64_MAX;
  reportReadError("Couldn't allocate buffer of size " + std::to_string(bytes) + "b when serialising " + kind +
                  " of struct.\n" + what);
}

void Archive::finishStructRead(std::streamoff start, std::streamoff end, std::uint32_t size) {
  if (start == -1 || end == -1 || end < start || !inStream()) {
    structReadFailed("Read fail! Reached end of file.");
    return;
  }
  const std::uint64_t read = static_cast<std::uint64_t>(end - start);
  if (read > size) {
    structReadFailed("We've read more bytes than we were supposed to!");
    return;
  }
  if (read == size) return;
  // Skip what a newer writer added.
  const std::uint64_t skip = size - read;
  std::istream& in = inStream();
  const std::optional<std::uint64_t> remaining = remainingInput();
  if (remaining) {
    if (skip > *remaining) {
      in.seekg(0, std::ios::end);
      in.setstate(std::ios::failbit);
      structReadFailed("Read fail! Reached end of file.");
      return;
    }
    in.seekg(static_cast<std::streamoff>(skip), std::ios::cur);
  } else {
    in.ignore(static_cast<std::streamsize>(skip));
    if (static_cast<std::uint64_t>(in.gcount()) != skip) in.setstate(std::ios::failbit);
  }
  if (!in) structReadFailed("Read fail! Reached end of file.");
}

void Archive::structReadFailed(const char* text) { reportReadError(mName + ": " + text); }

void Archive::structWriteFailed() {
  mError = true;
  TQ_LOG(FATAL) << "Check failed: (oss.good()): " << mName << ": Error serialising struct!";
}

void Archive::invalidStructSize(const std::string& typeName, std::uint64_t written) {
  mError = true;
  TQ_LOG(FATAL) << mName << ": Error: " << typeName << "::serialise() found invalid size. (" << written << " vs "
                << mNumBytesThisVersion << ")\n"
                << "** Check that all elements are constant size!\n"
                << "** Check that the stream is binary!\n";
}

void Archive::constantOnInput() {
  mError = true;
  TQ_LOG(FATAL) << "You shouldn't have come here.";
}

void Archive::reportFixedStringFailure() {
  reportReadError(mName + ": FixedString has incompatible length while reading!");
}

void Archive::reportReadError(const std::string& text) {
  mError = true;
  if (gArchiveErrorsAreFatal) {
    TQ_LOG(FATAL) << text;
  } else {
    TQ_LOG(WARN) << text;
  }
}

// ---------------------------------------------------------------------------
// Base64

const char gBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::string& bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                                (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
    text.push_back(gBase64Chars[(group >> 18) & 63]);
    text.push_back(gBase64Chars[(group >> 12) & 63]);
    text.push_back(gBase64Chars[(group >> 6) & 63]);
    text.push_back(gBase64Chars[group & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    text.push_back(gBase64Chars[(group >> 18) & 63]);
    text.push_back(gBase64Chars[(group >> 12) & 63]);
    text.push_back(rest == 2 ? gBase64Chars[(group >> 6) & 63] : '=');
    text.push_back('=');
  }
  return text;
}

namespace {
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Decode(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t group = 0;
  int count = 0;
  for (char c : text) {
    const int value = Base64Value(c);
    if (value < 0) break;  // '=' or anything outside the alphabet ends the data
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
      bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
      bytes.push_back(static_cast<char>(group & 0xFF));
      group = 0;
      count = 0;
    }
  }
  // A final group of k characters gives k - 1 bytes.
  if (count >= 2) {
    group <<= 6 * (4 - count);
    bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
    if (count == 3) bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
  }
  return bytes;
}

}  // namespace tq
