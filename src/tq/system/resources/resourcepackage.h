#pragma once
// The resource package: every piece of game content, either in a folder or in
// one zip archive ("data.dat") that holds the same folder under "data/". The
// package names its resources in "package.json": one list of names per type
// text, where the type doubles as the file extension ({"wo": ["wo/egg"]} is
// the file wo/egg.wo). Opening the package registers those resources; any
// part of the program may also test for a file or read one by its name.
//
// One thread at a time: a zip reader has one file position.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "tq/common/strongalias.h"
#include "tq/common/data/zipfile.h"

namespace tq {

class ResourcePackage {
 public:
  // One entry of package.json.
  struct Resource {
    std::string path;  // name + "." + type, the file inside the package
    std::string name;  // as listed, e.g. "wo/egg"
    std::string type;  // the list's key, e.g. "wo"
    ResourceID id;     // GetResourceID(name)
    int typeId = 0;    // GetResourceTypeID(type)
  };

  ResourcePackage();
  // Closes an open archive.
  ~ResourcePackage();
  ResourcePackage(const ResourcePackage&) = delete;
  ResourcePackage& operator=(const ResourcePackage&) = delete;

  // Opens the package at a folder or archive path and registers its
  // resources. Nothing at the path: a warning and false. A package without a
  // readable package.json, or with entries of the wrong kind, is FATAL.
  bool open(const std::string& path);

  // Whether the package holds the file (a path with its extension). In a
  // folder only regular files count; in an archive the entry "data/" + name.
  bool hasFile(const std::string& fileName);
  // Replaces out with the file's bytes. A missing file is false, silently,
  // in a folder and FATAL in an archive.
  bool readFile(const std::string& fileName, std::string& out);

  const std::vector<Resource>& resources() const { return mResources; }

  // Bracket many reads with these so an archive is opened once. Both do
  // nothing for a folder package; reads open a closed archive by themselves
  // and leave it open.
  void openArchive();
  void closeArchive();
  bool isArchiveOpen() const { return mZip.isOpen; }

  // Registers one resource: the first registration of an (id, type) pair
  // wins, the same name again is ignored, and a different name with the same
  // id within one type is a FATAL hash collision.
  void addResource(const Resource& resource);

  const std::string& path() const { return mPath; }
  bool isDirectory() const { return mIsDirectory; }

 private:
  struct IndexKey {
    ResourceID id;
    int typeId;
    bool operator==(const IndexKey& other) const { return id == other.id && typeId == other.typeId; }
  };
  struct IndexKeyHash {
    std::size_t operator()(const IndexKey& key) const noexcept;
  };

  std::string mPath;
  bool mIsDirectory = true;
  ZipFile mZip;
  std::vector<Resource> mPending;
  std::vector<Resource> mResources;
  std::unordered_map<IndexKey, std::string, IndexKeyHash> mIndex;
};

}  // namespace tq
