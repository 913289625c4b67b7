#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture_logger.h"
#include "support/temp_folder.h"
#include "tq/common/data/zipfile.h"

namespace fs = std::filesystem;

namespace {

using tq::test::TempFolder;

std::string ReadBytes(const std::string& path) { return tq::test::ReadFileBytes(path); }
void WriteBytes(const std::string& path, const std::string& bytes) { tq::test::WriteFileBytes(path, bytes); }

std::string Noise(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return s;
}

// Makes an archive with the zip library directly: name, content, method, level.
struct SourceEntry {
  std::string name, content;
  zip_int32_t method;
  zip_uint32_t level;
};

void MakeZip(const std::string& path, const std::vector<SourceEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const SourceEntry& e : entries) {
    zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, 0);
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), e.method, e.level), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// An entry as it lies in the archive: its compressed bytes and what describes them.
struct RawEntry {
  std::string compressed;
  std::uint32_t crc = 0;
  int method = -1;
  std::uint64_t size = 0;
  bool operator==(const RawEntry&) const = default;
};

RawEntry ReadRaw(const std::string& path, const std::string& name) {
  RawEntry raw;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return raw;
  zip_stat_t st;
  if (zip_stat(archive, name.c_str(), 0, &st) == 0) {
    raw.crc = st.crc;
    raw.method = st.comp_method;
    raw.size = st.size;
    raw.compressed.resize(st.comp_size);
    zip_file_t* file = zip_fopen(archive, name.c_str(), ZIP_FL_COMPRESSED);
    if (file != nullptr) {
      zip_fread(file, raw.compressed.data(), st.comp_size);
      zip_fclose(file);
    }
  }
  zip_discard(archive);
  return raw;
}

std::vector<std::string> EntryNames(const std::string& path) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
  }
  zip_discard(archive);
  return names;
}

std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

void Write32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Rewrites the uncompressed size the archive states for an entry, in the
// central directory and the local header.
void ForgeSize(const std::string& path, const std::string& name, std::uint32_t size) {
  std::string bytes = ReadBytes(path);
  bool patched = false;
  for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
    if (bytes.compare(at + 46, name.size(), name) != 0) continue;
    Write32(bytes, at + 24, size);
    const std::uint32_t local = Read32(bytes, at + 42);
    if (Read32(bytes, local + 22) != 0) Write32(bytes, local + 22, size);
    patched = true;
  }
  ASSERT_TRUE(patched);
  WriteBytes(path, bytes);
}

// Rewrites the CRC the archive states for an entry, in the central directory
// and the local header.
void ForgeCrc(const std::string& path, const std::string& name, std::uint32_t crc) {
  std::string bytes = ReadBytes(path);
  bool patched = false;
  for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
    if (bytes.compare(at + 46, name.size(), name) != 0) continue;
    Write32(bytes, at + 16, crc);
    Write32(bytes, Read32(bytes, at + 42) + 14, crc);
    patched = true;
  }
  ASSERT_TRUE(patched);
  WriteBytes(path, bytes);
}

std::vector<tq::ZipEntryRef> Refs(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<tq::ZipEntryRef> refs;
  for (const auto& e : entries) refs.emplace_back(&e.second, &e.first);
  return refs;
}

TEST(ZipSave, CreatesAMissingFileWithTheNewEntries) {
  TempFolder folder;
  const std::string zip = folder.file("save.zip");
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"save.json", "{\"name\": \"Ash\"}"},
      {"0.dat", std::string("\0\1\2binary\0", 10) + Noise(5000, 3)},
      {"empty.dat", ""},
      {"folder/state.dat", std::string(100000, 's')},
  };
  tq::test::LogCapture log;
  ASSERT_TRUE(tq::WriteSaveZip(Refs(entries), zip));
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"save.json", "0.dat", "empty.dat", "folder/state.dat"}));
  for (const auto& [name, content] : entries) {
    std::string read = "stale";
    EXPECT_TRUE(tq::ReadZipEntry(zip, name, read)) << name;
    EXPECT_TRUE(read == content) << name;
    EXPECT_TRUE(tq::ZipHasEntry(zip, name)) << name;
  }
  EXPECT_EQ(ReadRaw(zip, "folder/state.dat").method, ZIP_CM_DEFLATE);
  EXPECT_FALSE(tq::ZipHasEntry(zip, "Save.json")) << "names are case-sensitive";
  EXPECT_FALSE(tq::ZipHasEntry(zip, "state.dat")) << "names include their folders";
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"save.zip"});
}

TEST(ZipSave, KeepsTheOtherEntriesByteForByte) {
  TempFolder folder;
  const std::string zip = folder.file("save.zip");
  // Written at levels our writer never uses, so recompressed entries would show.
  MakeZip(zip, {
                   {"save.json", "{\"old\": true}", ZIP_CM_STORE, 0},
                   {"0.dat", Noise(20000, 1) + std::string(20000, 'a'), ZIP_CM_DEFLATE, 9},
                   {"1.dat", "old region", ZIP_CM_DEFLATE, 9},
                   {"maps/1p.dat", std::string(30000, 'p') + Noise(3000, 2), ZIP_CM_DEFLATE, 9},
               });
  const RawEntry header = ReadRaw(zip, "save.json");
  const RawEntry region0 = ReadRaw(zip, "0.dat");
  const RawEntry plan = ReadRaw(zip, "maps/1p.dat");
  ASSERT_FALSE(region0.compressed.empty());

  const std::vector<std::pair<std::string, std::string>> entries = {
      {"1.dat", "new region " + std::string(500, 'r')},
      {"state.dat", "state"},
  };
  ASSERT_TRUE(tq::WriteSaveZip(Refs(entries), zip));
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"save.json", "0.dat", "maps/1p.dat", "1.dat", "state.dat"}));
  EXPECT_EQ(ReadRaw(zip, "save.json"), header);
  EXPECT_EQ(ReadRaw(zip, "0.dat"), region0);
  EXPECT_EQ(ReadRaw(zip, "maps/1p.dat"), plan);
  std::string read;
  ASSERT_TRUE(tq::ReadZipEntry(zip, "1.dat", read));
  EXPECT_EQ(read, entries[0].second);

  // A second save replaces the header only; everything else still stands.
  const std::string newHeader = "{\"new\": true}";
  const std::string headerName = "save.json";
  ASSERT_TRUE(tq::WriteSaveZip({{&newHeader, &headerName}}, zip));
  EXPECT_EQ(EntryNames(zip), (std::vector<std::string>{"0.dat", "maps/1p.dat", "1.dat", "state.dat", "save.json"}));
  EXPECT_EQ(ReadRaw(zip, "0.dat"), region0);
  EXPECT_EQ(ReadRaw(zip, "maps/1p.dat"), plan);
  ASSERT_TRUE(tq::ReadZipEntry(zip, "save.json", read));
  EXPECT_EQ(read, newHeader);
  ASSERT_TRUE(tq::ReadZipEntry(zip, "1.dat", read));
  EXPECT_EQ(read, entries[0].second);
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"save.zip"}) << "no temporary file is left";
}

TEST(ZipSave, ANameGivenTwiceKeepsTheLaterContent) {
  TempFolder folder;
  const std::string zip = folder.file("save.zip");
  const std::vector<std::pair<std::string, std::string>> entries = {{"a", "first"}, {"a", "second"}};
  ASSERT_TRUE(tq::WriteSaveZip(Refs(entries), zip));
  std::string read;
  ASSERT_TRUE(tq::ReadZipEntry(zip, "a", read));
  EXPECT_EQ(read, "second");
  EXPECT_EQ(EntryNames(zip), std::vector<std::string>{"a"});
}

TEST(ZipSave, AnEmptyListMakesAnEmptyArchive) {
  TempFolder folder;
  const std::string zip = folder.file("empty.zip");
  ASSERT_TRUE(tq::WriteSaveZip({}, zip));
  tq::ZipFile file;
  EXPECT_TRUE(file.open(zip));
  EXPECT_TRUE(EntryNames(zip).empty());
}

TEST(ZipSave, FailuresLeaveTheOldFileAlone) {
  TempFolder folder;
  {
    // Not a zip: nothing is written over it.
    const std::string zip = folder.file("notes.zip");
    const std::string garbage = "these are not the bytes of a zip archive";
    WriteBytes(zip, garbage);
    const std::string content = "x", name = "x";
    tq::test::LogCapture log;
    EXPECT_FALSE(tq::WriteSaveZip({{&content, &name}}, zip));
    EXPECT_EQ(log.count("Couldn't open " + zip + ". Reason: mz_zip_reader_init_file() failed!\n"), 1);
    EXPECT_EQ(ReadBytes(zip), garbage);
  }
  {
    const std::string zip = folder.file("missing/save.zip");
    const std::string content = "x", name = "x";
    tq::test::LogCapture log;
    EXPECT_FALSE(tq::WriteSaveZip({{&content, &name}}, zip));
    EXPECT_EQ(log.count("Couldn't write " + zip + ". Reason: mz_zip_writer_finalize_archive() failed!\n"), 1);
  }
  EXPECT_EQ(folder.listing(), std::vector<std::string>{"notes.zip"});
}

TEST(ZipSave, AFolderThatCannotBeWrittenKeepsTheOldSave) {
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
  TempFolder folder;
  const std::string zip = folder.file("save.zip");
  const std::string content = "old", name = "save.json";
  ASSERT_TRUE(tq::WriteSaveZip({{&content, &name}}, zip));
  const std::string before = ReadBytes(zip);
  fs::permissions(folder.file(""), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string newContent = "new";
  tq::test::LogCapture log;
  EXPECT_FALSE(tq::WriteSaveZip({{&newContent, &name}}, zip));
  EXPECT_EQ(log.count("mz_zip_writer_finalize_archive() failed!"), 1);
  EXPECT_EQ(ReadBytes(zip), before);
}

TEST(ZipSaveDeathTest, AMissingPointerIsFatal) {
  const std::string content = "c";
  EXPECT_DEATH(
      {
        try {
          tq::WriteSaveZip({{&content, nullptr}}, "unused.zip");
        } catch (const std::runtime_error&) {
          std::abort();
        }
      },
      "Check failed: \\(b.first != nullptr && b.second != nullptr\\): ");
}

TEST(ZipRead, FreeFunctionsReportEachFailure) {
  TempFolder folder;
  const std::string zip = folder.file("data.zip");
  const std::string missing = folder.file("missing.zip");
  MakeZip(zip, {{"data/package.json", "{}", ZIP_CM_DEFLATE, 6}});
  tq::test::LogCapture log;
  std::string out;
  EXPECT_FALSE(tq::ReadZipEntry(missing, "data/package.json", out));
  EXPECT_EQ(log.count("Couldn't open " + missing + ". Reason: mz_zip_reader_init_file() failed!\n"), 1);
  EXPECT_FALSE(tq::ZipHasEntry(missing, "data/package.json"));
  EXPECT_EQ(log.count("Couldn't open " + missing + ". Reason: mz_zip_reader_init_file() failed!\n"), 2);
  EXPECT_FALSE(tq::ReadZipEntry(zip, "package.json", out));
  EXPECT_EQ(log.count("Couldn't open " + zip + ":package.json. Reason: mz_zip_reader_locate_file() failed!\n"), 1);
  EXPECT_FALSE(tq::ZipHasEntry(zip, "package.json"));
  EXPECT_EQ(log.lines().size(), 3u) << "a missing entry is no warning for ZipHasEntry";
  EXPECT_TRUE(tq::ReadZipEntry(zip, "data/package.json", out));
  EXPECT_EQ(out, "{}");
}

TEST(ZipRead, ZipFileOpensReadsAndCloses) {
  TempFolder folder;
  const std::string zip = folder.file("data.zip");
  MakeZip(zip, {{"data/a.json", "[1]", ZIP_CM_DEFLATE, 6}, {"data/b.png", Noise(4000, 9), ZIP_CM_STORE, 0}});
  tq::test::LogCapture log;
  {
    tq::ZipFile file;
    std::string out;
    EXPECT_FALSE(file.readFile("data/a.json", out)) << "not open yet";
    ASSERT_TRUE(file.open(zip));
    EXPECT_TRUE(file.isOpen);
    EXPECT_EQ(file.path, zip);
    EXPECT_EQ(log.count("Opened: " + zip + "\n"), 1);
    ASSERT_TRUE(file.readFile("data/a.json", out));
    EXPECT_EQ(out, "[1]");
    ASSERT_TRUE(file.readFile("data/b.png", out));
    EXPECT_EQ(out, Noise(4000, 9));
    EXPECT_FALSE(file.readFile("data/c.json", out));
    EXPECT_EQ(log.count("Couldn't open " + zip + ":data/c.json. \nReason: mz_zip_reader_locate_file() failed!"), 1);
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(file.close());
    EXPECT_EQ(log.count("Closed: " + zip + "\n"), 1);
    EXPECT_FALSE(file.readFile("data/a.json", out)) << "closed again";
    ASSERT_TRUE(file.open(zip));
    ASSERT_TRUE(file.open(zip)) << "reopening closes first";
    EXPECT_EQ(log.count("Closed: " + zip + "\n"), 2);
  }
  EXPECT_EQ(log.count("Closed: " + zip + "\n"), 3) << "the destructor closes";

  tq::ZipFile file;
  EXPECT_FALSE(file.open(folder.file("nothing.zip")));
  EXPECT_FALSE(file.isOpen);
  EXPECT_EQ(log.count("Couldn't open " + folder.file("nothing.zip") + ". Reason: mz_zip_reader_init_file() failed!\n"), 1);
}

TEST(ZipRead, ForgedSizesAndDamagedDataFailCleanly) {
  TempFolder folder;
  const std::string content = "stored bytes that must be read back exactly " + std::string(200, '.');
  const struct {
    const char* label;
    std::uint32_t size;  // 0: keep the size, damage the data instead
  } cases[] = {
      {"a size far beyond the data", 0xF0000000u},
      {"a size a little beyond the data", static_cast<std::uint32_t>(content.size() + 1)},
      {"a size short of the data", static_cast<std::uint32_t>(content.size() - 1)},
      {"a changed byte", 0},
  };
  for (const auto& c : cases) {
    for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
      if (c.size == 0 && method == ZIP_CM_DEFLATE) continue;
      const std::string zip = folder.file("forged.zip");
      MakeZip(zip, {{"entry", content, method, 6}});
      if (c.size != 0) {
        ForgeSize(zip, "entry", c.size);
      } else {
        std::string bytes = ReadBytes(zip);
        const std::size_t at = bytes.find("stored bytes");
        ASSERT_NE(at, std::string::npos);
        bytes[at] = 'S';
        WriteBytes(zip, bytes);
      }
      tq::test::LogCapture log;
      std::string out = "stale";
      EXPECT_FALSE(tq::ReadZipEntry(zip, "entry", out)) << c.label << " method " << method;
      EXPECT_EQ(log.count("Couldn't read " + zip + ":entry. Reason: mz_zip_reader_extract_file_to_mem() failed!\n"), 1)
          << c.label << " method " << method;
      tq::ZipFile file;
      ASSERT_TRUE(file.open(zip));
      EXPECT_FALSE(file.readFile("entry", out)) << c.label << " method " << method;
      EXPECT_TRUE(out.empty());
    }
  }
}

// An entry that claims no bytes is checked like any other: it must hold none
// and carry the CRC of no bytes.
TEST(ZipRead, AnEntryClaimingNoBytesMustMatchItsCrc) {
  TempFolder folder;
  const struct {
    const char* label;
    std::string content;
    bool forgeSizeToZero;
    bool damageCrc;
    bool readable;
  } cases[] = {
      {"an empty entry", "", false, false, true},
      {"an empty entry with a damaged CRC", "", false, true, false},
      {"an entry whose size is forged to zero", "saved bytes", true, false, false},
  };
  for (const auto& c : cases) {
    for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
      SCOPED_TRACE(std::string(c.label) + (method == ZIP_CM_STORE ? ", stored" : ", deflated"));
      const std::string zip = folder.file("claims-nothing.zip");
      MakeZip(zip, {{"entry", c.content, method, 6}});
      if (c.forgeSizeToZero) ForgeSize(zip, "entry", 0);
      if (c.damageCrc) ForgeCrc(zip, "entry", 0x1234ABCDu);
      tq::test::LogCapture log;
      std::string out = "stale";
      EXPECT_EQ(tq::ReadZipEntry(zip, "entry", out), c.readable);
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(log.count("Couldn't read " + zip + ":entry. Reason: mz_zip_reader_extract_file_to_mem() failed!\n"),
                c.readable ? 0 : 1);
      tq::ZipFile file;
      ASSERT_TRUE(file.open(zip));
      out = "stale";
      EXPECT_EQ(file.readFile("entry", out), c.readable);
      EXPECT_TRUE(out.empty());
    }
  }
}

}  // namespace
