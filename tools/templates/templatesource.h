#pragma once
// The template builder: readable template sources (content/templates/, the
// format is described in content/templates/README.md) into format-1 template
// files through the game's template writer.

#include <string>
#include <vector>

namespace tq {
struct Template;
}

namespace tq::tools {

// Reads one source into t (a format-1 template with this build's block ids).
// fileName is used in messages and gives the default name (its stem). False
// with "file:line: message" in error for anything malformed.
bool ParseTemplateSource(const std::string& text, const std::string& fileName, Template& t, std::string& error);

// Every "*.tpl" below sourceFolder, in name order, written as
// <packageFolder>/template/<relative path without the extension>.template;
// template files there that no source gave are removed. The relative paths
// written go to written. False with a message at the first fault.
bool BuildTemplates(const std::string& sourceFolder, const std::string& packageFolder,
                    std::vector<std::string>& written, std::string& error);

}  // namespace tq::tools
