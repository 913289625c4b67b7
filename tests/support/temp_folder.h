#pragma once
// A fresh folder under the system temp folder for one test, removed with its
// contents (even read-only ones) at the end; plus whole-file helpers.

#include <filesystem>
#include <string>
#include <vector>

namespace tq::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return mPath; }
  std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
  // The full path of a file in the folder, as text.
  std::string file(const std::string& name) const { return (mPath / name).string(); }
  // The names of the folder's entries, sorted.
  std::vector<std::string> listing() const;

 private:
  std::filesystem::path mPath;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tq::test
