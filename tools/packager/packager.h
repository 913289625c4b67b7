#pragma once
// The packager: lists the package folder as "package.json" and zips the
// folder into the archive form of the package (entries under "data/").

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tq::tools {

// The resource types the game loads or reads by name; a file of another
// type (a licence text, say) travels in the package without being listed.
const std::set<std::string>& PackageResourceTypes();

// Resource names by type: every regular file below folder, except
// "package.json" itself and hidden files, whose extension is a resource type.
// The name is the path relative to folder with '/' separators and without
// the extension; names are sorted. Files that are not listed go to unlisted.
using PackageListing = std::map<std::string, std::vector<std::string>>;
PackageListing ListPackageFolder(const std::string& folder, std::vector<std::string>* unlisted = nullptr);

// The text of "package.json" for a listing: one object whose keys are the
// types, each holding its names.
std::string PackageJsonText(const PackageListing& listing);

// Writes package.json into the folder, then the archive at zipPath holding
// every file of the folder (package.json included) under "data/" + its
// relative path. A previous archive is replaced as a whole.
bool BuildPackage(const std::string& folder, const std::string& zipPath, std::string& error);

}  // namespace tq::tools
