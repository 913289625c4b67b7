#include "tq/common/data/zipfile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "tq/common/log.h"
#include "tq/platform/atomicfile.h"

namespace tq {

namespace {

// How far a claimed entry size is trusted before any byte has been read: the
// buffer grows with the bytes that really arrive, so a forged header cannot
// make us allocate gigabytes up front.
constexpr std::uint64_t kMaxUpfrontReserve = std::uint64_t{64} << 20;
// Deflate cannot expand data by more than about 1032 to 1.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kReadChunk = std::uint64_t{1} << 20;

enum class ReadResult { Ok, LocateFailed, StatFailed, ExtractFailed };

bool HasNul(const std::string& name) { return name.find('\0') != std::string::npos; }

// The CRC-32 of the bytes, fed to zlib in pieces it can take.
std::uint32_t Crc32(const std::string& bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t piece = std::min<std::size_t>(bytes.size() - at, std::size_t{1} << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + at), static_cast<uInt>(piece));
    at += piece;
  }
  return static_cast<std::uint32_t>(crc);
}

// Reads one entry into out. Every size in the archive is checked against what
// really decompresses: the entry must give exactly its stated size and match
// its stated CRC. The CRC is checked here as well as in libzip, which skips
// the check for entries that claim no bytes.
ReadResult ReadEntry(zip_t* archive, const std::string& entryName, std::string& out) {
  if (archive == nullptr || HasNul(entryName)) return ReadResult::LocateFailed;
  const zip_int64_t index = zip_name_locate(archive, entryName.c_str(), 0);
  if (index < 0) return ReadResult::LocateFailed;

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0 || (stat.valid & ZIP_STAT_CRC) == 0) {
    return ReadResult::StatFailed;
  }
  const std::uint64_t size = stat.size;
  if (size >= out.max_size()) return ReadResult::ExtractFailed;

  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) return ReadResult::ExtractFailed;

  std::uint64_t reserve = std::min(size, kMaxUpfrontReserve);
  if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0 && stat.comp_size <= kMaxUpfrontReserve) {
    reserve = std::min(reserve, stat.comp_size * kMaxDeflateRatio + 1024);
  }
  out.clear();
  out.reserve(static_cast<std::size_t>(reserve));

  bool ok = true;
  std::uint64_t total = 0;
  while (total < size) {
    const std::uint64_t chunk = std::min(size - total, kReadChunk);
    out.resize(static_cast<std::size_t>(total + chunk));
    const zip_int64_t got = zip_fread(file, out.data() + total, chunk);
    if (got < 0) {
      ok = false;
      break;
    }
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
  }
  out.resize(static_cast<std::size_t>(total));
  if (ok && total == size) {
    // One more read must find the end: it catches entries longer than stated
    // and lets the library compare the CRC.
    char extra = 0;
    ok = zip_fread(file, &extra, 1) == 0 && Crc32(out) == stat.crc;
  } else {
    ok = false;
  }
  zip_fclose(file);
  if (!ok) {
    out.clear();
    return ReadResult::ExtractFailed;
  }
  return ReadResult::Ok;
}

// Opens an archive for reading only; null when it cannot be opened.
zip_t* OpenForReading(const std::string& zipName) {
  if (HasNul(zipName)) return nullptr;
  int error = 0;
  return zip_open(zipName.c_str(), ZIP_RDONLY, &error);
}

// Replaces out with the whole content of a zip source.
bool ReadSource(zip_source_t* source, std::string& out) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) return false;
  if (zip_source_open(source) != 0) return false;
  out.resize(static_cast<std::size_t>(stat.size));
  std::uint64_t total = 0;
  bool ok = true;
  while (total < stat.size) {
    const zip_int64_t got = zip_source_read(source, out.data() + total, stat.size - total);
    if (got <= 0) {
      ok = false;
      break;
    }
    total += static_cast<std::uint64_t>(got);
  }
  zip_source_close(source);
  return ok;
}

// An archive without entries: the end-of-central-directory record alone.
std::string EmptyZipArchive() {
  std::string bytes(22, '\0');
  bytes[0] = 'P';
  bytes[1] = 'K';
  bytes[2] = 5;
  bytes[3] = 6;
  return bytes;
}

}  // namespace

ZipFile::~ZipFile() { close(); }

bool ZipFile::open(const std::string& fileName) {
  if (isOpen) close();
  mArchive = OpenForReading(fileName);
  if (mArchive == nullptr) {
    TQ_LOG(WARN) << "Couldn't open " << fileName << ". Reason: mz_zip_reader_init_file() failed!\n";
    return false;
  }
  path = fileName;
  isOpen = true;
  TQ_LOG(INFO) << "Opened: " << fileName;
  return true;
}

bool ZipFile::close() {
  if (isOpen) {
    zip_discard(mArchive);
    mArchive = nullptr;
    TQ_LOG(INFO) << "Closed: " << path;
    isOpen = false;
  }
  return true;
}

bool ZipFile::readFile(const std::string& entryName, std::string& out) {
  switch (ReadEntry(isOpen ? mArchive : nullptr, entryName, out)) {
    case ReadResult::Ok:
      return true;
    case ReadResult::LocateFailed:
      TQ_LOG(WARN) << "Couldn't open " << path << ":" << entryName
                   << ". \nReason: mz_zip_reader_locate_file() failed!";
      return false;
    case ReadResult::StatFailed:
      TQ_LOG(WARN) << "Couldn't open " << path << ":" << entryName
                   << ". \nReason: mz_zip_reader_file_stat() failed!";
      return false;
    case ReadResult::ExtractFailed:
      TQ_LOG(WARN) << "Couldn't read " << path << ":" << entryName
                   << ". \nReason: mz_zip_reader_extract_file_to_mem() failed!";
      return false;
  }
  return false;
}

bool ZipFile::hasEntry(const std::string& entryName) const {
  return isOpen && zip_name_locate(mArchive, entryName.c_str(), 0) >= 0;
}

bool ReadZipEntry(const std::string& zipName, const std::string& entryName, std::string& out) {
  zip_t* archive = OpenForReading(zipName);
  if (archive == nullptr) {
    TQ_LOG(WARN) << "Couldn't open " << zipName << ". Reason: mz_zip_reader_init_file() failed!\n";
    return false;
  }
  const ReadResult result = ReadEntry(archive, entryName, out);
  zip_discard(archive);
  switch (result) {
    case ReadResult::Ok:
      return true;
    case ReadResult::LocateFailed:
      TQ_LOG(WARN) << "Couldn't open " << zipName << ":" << entryName
                   << ". Reason: mz_zip_reader_locate_file() failed!\n";
      return false;
    case ReadResult::StatFailed:
      TQ_LOG(WARN) << "Couldn't open " << zipName << ":" << entryName
                   << ". Reason: mz_zip_reader_file_stat() failed!\n";
      return false;
    case ReadResult::ExtractFailed:
      TQ_LOG(WARN) << "Couldn't read " << zipName << ":" << entryName
                   << ". Reason: mz_zip_reader_extract_file_to_mem() failed!\n";
      return false;
  }
  return false;
}

bool ZipHasEntry(const std::string& zipName, const std::string& entryName) {
  zip_t* archive = OpenForReading(zipName);
  if (archive == nullptr) {
    TQ_LOG(WARN) << "Couldn't open " << zipName << ". Reason: mz_zip_reader_init_file() failed!\n";
    return false;
  }
  const bool found = !HasNul(entryName) && zip_name_locate(archive, entryName.c_str(), 0) >= 0;
  zip_discard(archive);
  return found;
}

bool WriteSaveZip(const std::vector<ZipEntryRef>& entries, const std::string& zipName) {
  for (const ZipEntryRef& b : entries) {
    TQ_CHECK(b.first != nullptr && b.second != nullptr);
    if (b.first == nullptr || b.second == nullptr) return false;  // once the check no longer throws
  }

  if (HasNul(zipName)) {
    TQ_LOG(WARN) << "Couldn't open " << zipName << ". Reason: mz_zip_writer_init_file() failed!\n";
    return false;
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(zipName, ec);
  if (ec) {
    TQ_LOG(WARN) << "Couldn't write " << zipName << ". Reason: " << ec.message();
    return false;
  }

  if (!exists && entries.empty()) {
    // The zip library leaves no file behind for an archive without entries.
    std::string reason;
    if (!platform::WriteFileAtomically(zipName, EmptyZipArchive(), &reason)) {
      TQ_LOG(WARN) << "Couldn't write " << zipName << ". Reason: " << reason;
      return false;
    }
    return true;
  }

  // The library builds the new archive in memory from the old one (entries
  // left alone keep their compressed bytes); it is then written through a
  // temporary file that is flushed to disk before it is renamed over zipName.
  // The library's own file writer renames its temporary file unflushed.
  std::string old;
  if (exists && !platform::ReadWholeFile(zipName, old)) {
    TQ_LOG(WARN) << "Couldn't open " << zipName << ". Reason: mz_zip_reader_init_file() failed!\n";
    return false;
  }
  // The source is given its own copy to free: libzip 1.7 frees a buffer it
  // was told not to once the new archive is written into the source.
  const std::size_t oldSize = old.size();
  void* copy = oldSize == 0 ? nullptr : std::malloc(oldSize);
  if (copy == nullptr && oldSize != 0) {
    TQ_LOG(WARN) << "Couldn't open " << zipName << ". Reason: mz_zip_reader_init_file() failed!\n";
    return false;
  }
  if (copy != nullptr) std::memcpy(copy, old.data(), oldSize);
  std::string().swap(old);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(copy, oldSize, 1, &error);
  if (memory == nullptr) std::free(copy);
  zip_t* archive = memory != nullptr ? zip_open_from_source(memory, exists ? 0 : ZIP_CREATE, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) {
    if (memory != nullptr) zip_source_free(memory);
    TQ_LOG(WARN) << "Couldn't open " << zipName << ". Reason: "
                 << (exists ? "mz_zip_reader_init_file()" : "mz_zip_writer_init_file()") << " failed!\n";
    return false;
  }
  // Kept past zip_close, which writes the new archive into it.
  zip_source_keep(memory);
  const auto drop = [&] {
    zip_discard(archive);
    zip_source_free(memory);
    return false;
  };

  // Old entries with the name of a new one are dropped; the new ones go last.
  std::set<std::string> newNames;
  for (const ZipEntryRef& b : entries) newNames.insert(*b.second);
  const zip_int64_t oldCount = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < oldCount; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) {
      TQ_LOG(WARN) << "Couldn't read " << zipName << ". Reason: mz_zip_reader_file_stat() failed!\n";
      return drop();
    }
    if (newNames.count(name) != 0 && zip_delete(archive, static_cast<zip_uint64_t>(i)) != 0) {
      TQ_LOG(WARN) << "Couldn't write " << zipName
                   << ". Reason: mz_zip_writer_add_from_zip_reader() failed!\n";
      return drop();
    }
  }

  for (const ZipEntryRef& b : entries) {
    const std::string& content = *b.first;
    const std::string& name = *b.second;
    bool added = false;
    if (!HasNul(name)) {
      zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
      if (source != nullptr) {
        // A name given twice in the list keeps the later content.
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        if (index < 0) {
          zip_source_free(source);
        } else {
          added = zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
        }
      }
    }
    if (!added) {
      TQ_LOG(WARN) << "Couldn't write " << zipName << ". Reason: mz_zip_writer_add_mem() failed!\n";
      return drop();
    }
  }
  // Nothing changed: the file stays as it is.
  if (entries.empty()) {
    drop();
    return true;
  }

  std::string bytes;
  const bool closed = zip_close(archive) == 0;
  if (!closed) zip_discard(archive);
  const bool built = closed && ReadSource(memory, bytes);
  zip_source_free(memory);
  std::string reason;
  if (!built || !platform::WriteFileAtomically(zipName, bytes, &reason)) {
    TQ_LOG(WARN) << "Couldn't write " << zipName << ". Reason: mz_zip_writer_finalize_archive() failed!\n";
    return false;
  }
  return true;
}

}  // namespace tq
