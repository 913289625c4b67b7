#pragma once
// The binary archive: one class that writes values into an output stream and
// reads them back from an input stream with the same calls, so that every
// saved record has a single serialise(archive, version) member for both
// directions.
//
// Values are stored as they lie in memory (little-endian, no padding, no type
// tags). Records written after a non-zero serialiseVersion are preceded by
// their byte size, which lets an older reader skip fields it does not know.
//
// Reading never trusts the stream: counts and sizes are checked against the
// bytes that remain before anything is allocated, and a bad stream ends in the
// archive's error path (FATAL while tq::gArchiveErrorsAreFatal is set, else a
// warning that sets the error flag reported by fail()).

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include "vek/fixed_string.h"

static_assert(std::endian::native == std::endian::little, "the archive format is little-endian");

namespace tq {

class Archive;

// While true (the default), archive read failures are FATAL; while false they
// are warnings and set the archive's error flag. Per thread: the main and the
// loading thread read archives independently. Change it through
// ScopedArchiveErrorsAreFatal so that it is restored on every exit.
// Defined here with its constant initialiser, so users read it directly
// instead of through a thread-local wrapper call. (g++ 12's null check on the
// wrapper's result is broken by the linker's TLS relaxation and fails in
// sanitized builds.)
inline thread_local bool gArchiveErrorsAreFatal = true;

// Sets gArchiveErrorsAreFatal for a scope and restores the previous value.
class ScopedArchiveErrorsAreFatal {
 public:
  explicit ScopedArchiveErrorsAreFatal(bool fatal) : mPrevious(gArchiveErrorsAreFatal) {
    gArchiveErrorsAreFatal = fatal;
  }
  ~ScopedArchiveErrorsAreFatal() { gArchiveErrorsAreFatal = mPrevious; }
  ScopedArchiveErrorsAreFatal(const ScopedArchiveErrorsAreFatal&) = delete;
  ScopedArchiveErrorsAreFatal& operator=(const ScopedArchiveErrorsAreFatal&) = delete;

 private:
  bool mPrevious;
};

// Four bytes that open and close streams: 0D F0 0D F0.
constexpr std::uint32_t kStreamMarker = 0xF00DF00Du;

extern const char gBase64Chars[];

// The readable name of a type (demangled run-time type information).
std::string DemangledTypeName(const std::type_info& type);
template <typename T>
std::string TypeNameOf() {
  return DemangledTypeName(typeid(T));
}

// ---------------------------------------------------------------------------
// Raw values on plain streams: the bytes alone, no conversion, no error report
// (the stream's state tells). A short read leaves the value unchanged.

template <typename T>
concept RawBinaryValue = std::is_trivially_copyable_v<T> &&
                         (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

template <RawBinaryValue T>
void WriteBinary(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <RawBinaryValue T>
void ReadBinary(std::istream& in, T& value) {
  char bytes[sizeof(T)];
  if (in.read(bytes, sizeof(T))) std::memcpy(&value, bytes, sizeof(T));
}

// Twelve- and sixteen-byte values (three or four 32-bit fields).
template <typename T>
  requires(std::is_trivially_copyable_v<T> && sizeof(T) == 12)
void WriteBinary12(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), 12);
}
template <typename T>
  requires(std::is_trivially_copyable_v<T> && sizeof(T) == 12)
void ReadBinary12(std::istream& in, T& value) {
  char bytes[12];
  if (in.read(bytes, 12)) std::memcpy(&value, bytes, 12);
}
template <typename T>
  requires(std::is_trivially_copyable_v<T> && sizeof(T) == 16)
void WriteBinary16(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), 16);
}
template <typename T>
  requires(std::is_trivially_copyable_v<T> && sizeof(T) == 16)
void ReadBinary16(std::istream& in, T& value) {
  char bytes[16];
  if (in.read(bytes, 16)) std::memcpy(&value, bytes, 16);
}

namespace detail {
// Decodes the stored form of a fixed string of capacity N: the stored
// capacity, length and N + 1 buffer bytes have been read already. False when
// the capacity or the length do not fit the string.
template <int N>
bool AssignStoredFixedString(vek::fixed_string<N>& value, std::uint32_t storedCapacity,
                             std::uint32_t storedLength, const char* buffer) {
  if (storedCapacity != static_cast<std::uint32_t>(N) || storedLength > static_cast<std::uint32_t>(N)) {
    return false;
  }
  // The text ends at its stored length or its first NUL, whichever comes
  // first, and never reaches past the capacity.
  const char* end = static_cast<const char*>(std::memchr(buffer, '\0', storedLength));
  value.assign(buffer, end ? end : buffer + storedLength);
  return true;
}
}  // namespace detail

// A fixed string as uint32 capacity, uint32 length and all N + 1 bytes of its
// buffer. Reading a string of another capacity (or a length beyond it) throws
// std::runtime_error("FixedString has incompatible length while reading!").
template <int N>
void WriteBinary(std::ostream& out, const vek::fixed_string<N>& value) {
  WriteBinary(out, static_cast<std::uint32_t>(N));
  WriteBinary(out, static_cast<std::uint32_t>(value.size()));
  out.write(value.buffer(), N + 1);
}

template <int N>
void ReadBinary(std::istream& in, vek::fixed_string<N>& value) {
  std::uint32_t capacity = 0;
  ReadBinary(in, capacity);
  if (!in) return;
  if (capacity != static_cast<std::uint32_t>(N)) {
    throw std::runtime_error("FixedString has incompatible length while reading!");
  }
  std::uint32_t length = 0;
  ReadBinary(in, length);
  char buffer[N + 1] = {};
  if (!in.read(buffer, N + 1)) return;
  if (!detail::AssignStoredFixedString(value, capacity, length, buffer)) {
    throw std::runtime_error("FixedString has incompatible length while reading!");
  }
}

// Reads four bytes and compares them with kStreamMarker; a mismatch (or a
// short read) logs "Error loading stream (Couldn't verify moon marker)" at
// FATAL when fatal is set, else at WARN. The bytes stay consumed. Returns
// whether the marker matched.
bool VerifyStreamMarker(std::istream& in, bool fatal);

// Standard base64 with '=' padding. Decoding stops at the first '=' or at the
// first character outside the alphabet.
std::string Base64Encode(const std::string& bytes);
std::string Base64Decode(const std::string& text);

// ---------------------------------------------------------------------------

// A record: a type with a serialise(archive, version) member.
template <typename T>
concept ArchiveRecord = requires(T& record, Archive& archive, std::uint32_t version) {
  record.serialise(archive, version);
};

// A type with a free tq::Serialise(archive, value) found by argument lookup
// (points, rectangles, grids).
template <typename T>
concept ArchiveFreeSerialisable = requires(T& value, Archive& archive) { Serialise(archive, value); };

namespace detail {
template <typename T>
struct IsStdVector : std::false_type {};
template <typename T, typename A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// A stream buffer that appends to a string and tells its size as the write
// position: the stream a string archive hands out.
class StringAppendBuffer : public std::streambuf {
 public:
  void target(std::string* bytes) { mBytes = bytes; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) mBytes->push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    mBytes->append(s, static_cast<std::size_t>(n));
    return n;
  }
  // Only telling the position: the bytes are never rewritten.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    if (off != 0 || dir == std::ios_base::beg || !(which & std::ios_base::out)) return pos_type(off_type(-1));
    return pos_type(static_cast<off_type>(mBytes->size()));
  }

 private:
  std::string* mBytes = nullptr;
};
}  // namespace detail

class Archive {
 public:
  // An output archive over a stream the caller owns.
  Archive(std::ostream* ostream, std::string name);
  // An output archive that appends to a string the caller owns: the same
  // bytes as over a stream, without a stream call for each value (what large
  // sections of small records want).
  Archive(std::string* bytes, std::string name);
  // An input archive over a stream the caller owns.
  Archive(std::istream* istream, std::string name);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool out() const { return mOut != nullptr; }
  const std::string& name() const { return mName; }
  std::uint32_t version() const { return mVersion; }
  // True once a read failed or the stream of the archive's direction failed.
  bool fail() const;

  // The streams reads and writes go to (the internal buffers while a record is
  // being measured).
  std::ostream& outStream() { return mUseBuffer || !mOut ? mOutBuffer : *mOut; }
  std::istream& inStream();

  // --- values -------------------------------------------------------------

  void serialise(bool& value);
  void serialise(std::string& value);
  void serialise(sf::Color& value);

  template <typename T>
  void serialise(sf::Vector2<T>& value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8, "vector components are stored as 4 or 8 bytes");
    serialise(value.x);
    serialise(value.y);
  }

  template <typename A, typename B>
  void serialise(std::pair<A, B>& value) {
    serialise(value.first);
    serialise(value.second);
  }

  template <typename T, std::size_t N>
  void serialise(T (&values)[N]) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      // Plain numbers lie in memory as they are stored: one write or read.
      if (out()) {
        writeBytes(reinterpret_cast<const char*>(values), sizeof values);
      } else {
        readPlainValues(values, N);
      }
    } else {
      for (T& value : values) serialise(value);
    }
  }

  template <int N>
  void serialise(vek::fixed_string<N>& value) {
    if (out()) {
      writeValue(static_cast<std::uint32_t>(N));
      writeValue(static_cast<std::uint32_t>(value.size()));
      writeBytes(value.buffer(), N + 1);
    } else {
      readFixedString(value);
    }
  }

  // Plain numbers, enumerations, std::array, records (through
  // serialiseStruct), vectors of records (through serialiseVector) and types
  // with a free Serialise(archive, value).
  template <typename T>
  void serialise(T& value) {
    if constexpr (std::is_enum_v<T>) {
      serialiseEnum(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
      static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8,
                    "plain values are stored as 1, 2, 4 or 8 bytes");
      serialiseRaw(value);
    } else if constexpr (detail::IsStdArray<T>::value) {
      for (auto& element : value) serialise(element);
    } else if constexpr (detail::IsStdVector<T>::value) {
      serialiseVector(value);
    } else if constexpr (ArchiveRecord<T>) {
      serialiseStruct(value);
    } else if constexpr (ArchiveFreeSerialisable<T>) {
      Serialise(*this, value);
    } else {
      static_assert(sizeof(T) == 0, "the archive has no form for this type");
    }
  }

  // A value that writers compute (counts, sizes): written on an output
  // archive; reading into it is a programming error.
  template <typename T>
  void serialise(const T& value) {
    if (!out()) {
      constantOnInput();
      return;
    }
    T copy(value);
    serialise(copy);
  }

  // --- framing ------------------------------------------------------------

  // Output: writes expected and makes it the current version. Input: reads the
  // stored version into the current version and warns when it differs from
  // expected. Either way the next record is measured afresh.
  void serialiseVersion(std::uint32_t expected);
  // Output: writes kStreamMarker. Input: verifies it.
  void serialiseMarker();
  // Writes the bytes with no count; output archives only.
  void serialiseRawBinaryString(const std::string& bytes);

  // One record; with a non-zero version preceded by its uint32 byte size. All
  // records of one version block must have the same size.
  template <typename T>
  void serialiseStruct(T& record) {
    if (out()) {
      writeStruct(record, TypeNameOf<T>);
    } else {
      readStruct(record);
    }
  }

  // uint32 count, then each element as a record.
  template <typename T, typename A>
  void serialiseVector(std::vector<T, A>& values) {
    if (out()) {
      serialise(static_cast<std::uint32_t>(values.size()));
      for (T& value : values) serialiseStruct(value);
      return;
    }
    std::uint32_t count = 0;
    serialiseRaw(count);
    if (!inStream()) {
      values.clear();
      return;
    }
    readRecords(count, values, "vector");
  }

  // Reads count records into values (replacing what it held). The count is
  // checked against the bytes left in the stream before anything is
  // allocated: every record takes at least one byte, and in a version block
  // its size word and the size of the block's first record (all records of
  // a block have the same size). A stream that cannot tell its size is read
  // until it runs out. A count that cannot be held reports the allocation
  // failure of the container kind ("vector" or "array"), reads nothing and
  // returns false. A record that fails to read leaves values empty and
  // returns false: never half of a list.
  template <typename T, typename A>
  bool readRecords(std::uint64_t count, std::vector<T, A>& values, const char* kind) {
    values.clear();
    const std::optional<std::uint64_t> remaining = remainingInput();
    if (remaining && count > *remaining / leastRecordBytes()) {
      reportAllocationFailure(count, sizeof(T), kind,
                              ("The stream holds only " + std::to_string(*remaining) + " more bytes").c_str());
      return false;
    }
    // Grows as records arrive beyond a first share: a count that fits the
    // bytes may still stand for far more memory than they hold.
    constexpr std::uint64_t kReserveBytes = std::uint64_t{1} << 24;
    const std::uint64_t reserve = std::min<std::uint64_t>(count, kReserveBytes / sizeof(T) + 1);
    std::vector<T, A> read;
    if (!allocate(count, sizeof(T), kind, [&] { read.reserve(static_cast<std::size_t>(reserve)); })) return false;
    const bool failedBefore = mError;
    for (std::uint64_t i = 0; i < count; ++i) {
      T element{};
      serialiseStruct(element);
      // A failed stream or a reported error (the stream's state or the report
      // tells the caller).
      if (!inStream() || mError != failedBefore) return false;
      if (!allocate(count, sizeof(T), kind, [&] { read.push_back(std::move(element)); })) return false;
    }
    values = std::move(read);
    return true;
  }

  // Runs an allocation; std::bad_alloc and its kin become the archive's
  // allocation failure for count elements of elementSize bytes.
  template <typename Allocation>
  bool allocate(std::uint64_t count, std::size_t elementSize, const char* kind, Allocation&& allocation) {
    try {
      allocation();
      return true;
    } catch (const std::exception& e) {
      reportAllocationFailure(count, elementSize, kind, e.what());
    } catch (...) {
      reportAllocationFailure(count, elementSize, kind, "Unknown exception");
    }
    return false;
  }

  // --- cached records (output only) ---------------------------------------

  // The bytes of a record in the current version (no size prefix), to be
  // written many times with serialiseCachedStruct. Needs a record measured in
  // the current version block.
  template <typename T>
  std::string cacheStruct(const T& record) {
    if (!checkCanCache(": Can't serialise and cache struct!", ": Need to write at least one cached struct")) {
      return std::string();
    }
    std::ostringstream bytes;
    Archive temporary(&bytes, "OutArchive");
    temporary.mVersion = mVersion;
    T copy(record);
    copy.serialise(temporary, mVersion);
    return bytes.str();
  }
  void serialiseCachedStruct(const std::string& bytes);

  // --- support for container forms -----------------------------------------

  // Logs "Couldn't allocate buffer of size <count * elementSize>b when
  // serialising <kind> of struct.\n<what>" through the archive's error path.
  void reportAllocationFailure(std::uint64_t count, std::size_t elementSize, const char* kind, const char* what);
  // The bytes left in the active input stream; empty when the stream cannot
  // tell (not seekable).
  std::optional<std::uint64_t> remainingInput();
  // The bytes every record of the current block takes at least: 1 outside a
  // version block, else its size word and the size the next record gives.
  // Needs an input stream that can tell its position.
  std::uint64_t leastRecordBytes();

 private:
  template <typename T>
  void serialiseRaw(T& value) {
    if (out()) {
      writeValue(value);
    } else {
      ReadBinary(inStream(), value);
    }
  }

  template <typename E>
  void serialiseEnum(E& value) {
    using U = std::underlying_type_t<E>;
    if (out()) {
      // narrower enumerations are zero-extended to 32 bits
      const auto bits = static_cast<std::make_unsigned_t<U>>(static_cast<U>(value));
      writeValue(static_cast<std::uint32_t>(bits));
    } else {
      std::uint32_t stored = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<U>>(static_cast<U>(value)));
      ReadBinary(inStream(), stored);
      value = static_cast<E>(static_cast<U>(stored));
    }
  }

  // Reads count values of T; a short read sets the whole values it got, as
  // reading them one by one does, and leaves the rest.
  template <typename T>
  void readPlainValues(T* values, std::size_t count) {
    std::istream& in = inStream();
    char bytes[256];
    constexpr std::size_t kStep = sizeof bytes / sizeof(T);
    for (std::size_t at = 0; at < count && in;) {
      const std::size_t step = std::min(kStep, count - at);
      in.read(bytes, static_cast<std::streamsize>(step * sizeof(T)));
      const std::size_t whole = static_cast<std::size_t>(in.gcount()) / sizeof(T);
      std::memcpy(static_cast<void*>(values + at), bytes, whole * sizeof(T));
      at += whole;
    }
  }

  template <int N>
  void readFixedString(vek::fixed_string<N>& value) {
    std::istream& in = inStream();
    std::uint32_t capacity = 0;
    std::uint32_t length = 0;
    ReadBinary(in, capacity);
    if (!in) return;
    if (capacity != static_cast<std::uint32_t>(N)) {
      // The layout of what follows is unknown: stop reading this stream.
      in.setstate(std::ios::failbit);
      reportFixedStringFailure();
      return;
    }
    ReadBinary(in, length);
    char buffer[N + 1] = {};
    if (!in.read(buffer, N + 1)) return;
    if (!detail::AssignStoredFixedString(value, capacity, length, buffer)) reportFixedStringFailure();
  }

  template <typename T>
  void writeStruct(T& record, std::string (*typeName)()) {
    if (mVersion != 0 && mNumBytesThisVersion == 0) {
      // Measure the first record of the version block in the scratch buffer.
      mUseBuffer = true;
      mOutBuffer.clear();
      mOutBuffer.str(std::string());
      const std::streamoff start = mOutBuffer.tellp();
      record.serialise(*this, mVersion);
      mNumBytesThisVersion = static_cast<std::uint32_t>(mOutBuffer.tellp() - start);
      mUseBuffer = false;
      // The measured bytes are the record's: written as they are.
      writeValue(mNumBytesThisVersion);
      writeBytes(mOutBuffer.view().data(), mOutBuffer.view().size());
      if (!outStream().good()) structWriteFailed();
      return;
    }
    if (mVersion != 0) writeValue(mNumBytesThisVersion);
    std::ostream& oss = outStream();
    const std::streamoff start = outPosition(oss);
    record.serialise(*this, mVersion);
    const std::streamoff end = outPosition(oss);
    if (!oss.good()) {
      structWriteFailed();
      return;
    }
    if (mVersion != 0 && end - start != static_cast<std::streamoff>(mNumBytesThisVersion)) {
      invalidStructSize(typeName(), static_cast<std::uint64_t>(end - start));
    }
  }

  template <typename T>
  void readStruct(T& record) {
    std::uint32_t size = 0;
    if (mVersion != 0) {
      ReadBinary(inStream(), size);
      if (!inStream()) {
        structReadFailed("Read fail! Reached end of file.");
        return;
      }
    }
    const std::streamoff start = inStream().tellg();
    record.serialise(*this, mVersion);
    if (mVersion == 0) return;
    const std::streamoff end = inStream().tellg();
    finishStructRead(start, end, size);
  }

  // Every write of the archive's own goes through these: straight into the
  // string of a string archive (outside a measurement), else to outStream().
  void writeBytes(const char* bytes, std::size_t count) {
    if (mBytes != nullptr && !mUseBuffer) {
      mBytes->append(bytes, count);
    } else {
      outStream().write(bytes, static_cast<std::streamsize>(count));
    }
  }
  template <RawBinaryValue T>
  void writeValue(const T& value) {
    writeBytes(reinterpret_cast<const char*>(&value), sizeof(T));
  }
  // The write position of oss, the stream outStream() gave: a string
  // archive's is its string's size.
  std::streamoff outPosition(std::ostream& oss) const {
    if (mBytes != nullptr && !mUseBuffer) return static_cast<std::streamoff>(mBytes->size());
    return oss.tellp();
  }

  void finishStructRead(std::streamoff start, std::streamoff end, std::uint32_t size);
  void structReadFailed(const char* text);
  void structWriteFailed();
  void invalidStructSize(const std::string& typeName, std::uint64_t written);
  void constantOnInput();
  void reportFixedStringFailure();
  bool checkCanCache(const char* inputText, const char* unmeasuredText);
  // The archive's error path: FATAL while archive errors are fatal, else WARN.
  // The error flag is set either way, so that code after a FATAL that no
  // longer throws still sees the failure.
  void reportReadError(const std::string& text);

  std::string mName;
  std::istream* mIn = nullptr;
  std::ostream* mOut = nullptr;
  std::istringstream mInBuffer;
  std::ostringstream mOutBuffer;
  bool mUseBuffer = false;
  // A string archive's string, and the stream over it that outStream() hands
  // out (writes through either land in the same string, in order).
  std::string* mBytes = nullptr;
  detail::StringAppendBuffer mBytesBuffer;
  std::ostream mBytesStream{&mBytesBuffer};
  std::uint32_t mVersion = 0;
  std::uint32_t mNumBytesThisVersion = 0;
  bool mError = false;
  // The end of the input stream, once known (see remainingInput).
  const std::istream* mInEndStream = nullptr;
  std::streampos mInEnd = 0;
};

}  // namespace tq
