#pragma once
// Small resource packages for tests: listed resources and loose files,
// written as a folder (with package.json) and, the same content, as a zip
// archive whose entries live under "data/".

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "system/support/core_fixture.h"

namespace tq::test {

// For death tests: the child dies only when the failed check threw, as the
// first FATAL must.
inline void DiesByFatal(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::runtime_error&) {
    std::abort();
  }
}

class TestPackage {
 public:
  // A listed resource: the name under its type in package.json and the file
  // name + "." + type.
  TestPackage& add(const std::string& type, const std::string& name, const std::string& content);
  // A file that package.json does not list.
  TestPackage& file(const std::string& path, const std::string& content);
  // Replaces the generated package.json.
  TestPackage& packageJson(const std::string& text);
  // The files every resource pass reads, unless already added: an empty
  // sprite table and an empty plant table.
  TestPackage& withCoreFiles();

  // Writes root/<folder>/ and returns its path (with a trailing slash).
  std::string writeFolder(const std::filesystem::path& root, const std::string& folder = "data") const;
  // Writes root/<file> as a zip archive and returns its path.
  std::string writeArchive(const std::filesystem::path& root, const std::string& file = "data.dat") const;

  std::string packageText() const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> mLists;  // type -> names, in order
  std::map<std::string, std::string> mFiles;
  std::string mPackageJson;
};

// A headless core over a temp folder whose resource package is written by
// the test.
class ResourceCoreTest : public CoreTest {
 protected:
  // Starts the core with data_path set to the package (folder or archive),
  // opens it and, when asked, loads the systems.
  CoreSystem& startWithPackage(const TestPackage& package, bool archive = false, bool loadSystems = true);
  // Starts the core over the package with the core files added and runs the
  // resource pass; the log of the pass stays in passLog.
  CoreSystem& pass(TestPackage package);
  // How many lines of the pass's log contain the text.
  int logged(const std::string& text) const;

  std::vector<std::string> passLog;
};

}  // namespace tq::test
