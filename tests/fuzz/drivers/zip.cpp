// Zip archives (ZipFile): a save-style archive damaged and every entry read.
// A read that succeeds gives exactly the bytes the archive's directory
// states (size and CRC); an undamaged archive gives the entries as written.

#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <map>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/zipfile.h"

namespace tq::fuzz {

namespace {

std::map<std::string, std::string> Entries() {
  std::string noise;
  std::uint32_t x = 12345;
  for (int i = 0; i < 3000; ++i) {
    x = x * 1103515245u + 12345u;
    noise.push_back(static_cast<char>(x >> 24));
  }
  return {{"data/package.json", R"({"json": ["blocks"], "wo": ["wo/egg"]})"},
          {"save/region.dat", std::string(2000, 'r') + "tail"},
          {"save/empty", ""},
          {"noise.bin", noise}};
}

struct Stated {
  bool known = false;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

// What the archive's directory states for the entry, read with the zip
// library directly.
Stated StatedEntry(const std::string& path, const std::string& name) {
  Stated stated;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return stated;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive, name.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_CRC)) {
    stated = {true, st.size, st.crc};
  }
  zip_discard(archive);
  return stated;
}

class ZipDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 200; }

  std::vector<Seed> seeds() override {
    mEntries = Entries();
    std::vector<std::string> names;
    std::vector<ZipEntryRef> refs;
    for (const auto& [name, content] : mEntries) refs.emplace_back(&content, &name);
    const std::string path = ScratchFolder() + "/seed.zip";
    std::filesystem::remove(path);
    WriteSaveZip(refs, path);
    return {{"save-style zip", ReadFile(path), 0, 0}};
  }

  std::string run(const Input& input) override {
    const std::string path = ScratchFolder() + "/fuzz.zip";
    WriteFile(path, input.bytes);
    ZipFile zip;
    if (!zip.open(path)) {
      if (input.bytes == input.seed->bytes) return "an undamaged archive did not open";
      return {};
    }
    for (const auto& [name, content] : mEntries) {
      zip.hasEntry(name);
      std::string out = "previous";
      if (!zip.readFile(name, out)) {
        if (input.bytes == input.seed->bytes) return "entry " + name + " of an undamaged archive did not read";
        continue;
      }
      if (input.bytes == input.seed->bytes && out != content) return "entry " + name + " read back changed";
      const Stated stated = StatedEntry(path, name);
      if (!stated.known) continue;
      const std::uint32_t crc =
          static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size())));
      if (out.size() != stated.size || crc != stated.crc) {
        return "entry " + name + " read as success with " + std::to_string(out.size()) + " bytes of CRC " +
               std::to_string(crc) + " where the archive states " + std::to_string(stated.size) + " bytes of CRC " +
               std::to_string(stated.crc);
      }
    }
    return {};
  }

 private:
  std::map<std::string, std::string> mEntries;
};

}  // namespace

std::unique_ptr<Driver> MakeZipDriver() { return std::make_unique<ZipDriver>(); }

}  // namespace tq::fuzz
