#pragma once
// Zip archives: reading entries of the resource package, sprite archives and
// save files, and rewriting a save file with new or replaced entries.
// Failures are logged at WARN and reported as false; nothing throws.

#include <string>
#include <utility>
#include <vector>

struct zip;  // the archive handle of the zip library, kept out of this header

namespace tq {

// A zip archive opened for reading; it may be closed and reopened many times.
class ZipFile {
 public:
  ZipFile() = default;
  // Closes an open archive (with its "Closed: " message).
  ~ZipFile();
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  // Opens the archive for reading ("Opened: <name>"); an archive that is still
  // open is closed first.
  bool open(const std::string& fileName);
  // Closes the archive when open ("Closed: <path>"); always true.
  bool close();
  // Replaces out with the bytes of the entry (exact, case-sensitive name with
  // its folders). False when the archive is not open or the entry cannot be read.
  bool readFile(const std::string& entryName, std::string& out);
  // Whether the open archive holds the entry (exact name); false when closed.
  bool hasEntry(const std::string& entryName) const;

  std::string path;  // the name given to open, for messages
  bool isOpen = false;

 private:
  ::zip* mArchive = nullptr;
};

// Reads one entry of a zip file into out, opening and closing the file.
bool ReadZipEntry(const std::string& zipName, const std::string& entryName, std::string& out);
// Whether the zip file can be opened and holds the entry.
bool ZipHasEntry(const std::string& zipName, const std::string& entryName);

// One entry to write: first its content, second its name.
using ZipEntryRef = std::pair<const std::string*, const std::string*>;

// Rewrites zipName (creating it when missing) with the given entries added or
// replaced, deflated at level 1, after the old entries that keep their names,
// which are copied compressed bytes and all. The new archive is built in
// memory and written to a temporary file in the same folder, flushed to disk
// and renamed over the old one, so on any failure or kill the old file stays
// as it was. A pair with a null pointer is a FATAL
// check failure.
bool WriteSaveZip(const std::vector<ZipEntryRef>& entries, const std::string& zipName);

}  // namespace tq
