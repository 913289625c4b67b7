#pragma once
// In-memory templates for the toolkit tests, drawn as pictures: one string per
// row, top row first, one character per cell; the legends name the block (or
// wall) of each character by its list name, and any character without an
// entry ('.' by habit) is an empty cell. The tables are built as the loader
// resolves them: entry i of a table is the i-th legend entry used, its id
// this build's id of the name.

#include <map>
#include <string>
#include <vector>

#include "tq/system/resources/templatemanager.h"

namespace tq::test {

struct TemplatePicture {
  std::string name = "template/test/picture";
  std::vector<std::string> foreground;  // may be empty: no foreground layer
  std::vector<std::string> background;  // may be empty: no background layer
  std::map<char, std::string> blocks;   // foreground legend
  std::map<char, std::string> walls;    // background legend
  int anchorX = 0;                      // column
  int anchorY = 0;                      // row counted from the top
  int baseX = 0;
  int baseW = 1;
  int version = 1;
};

// The template of the picture; its width is the longest row, its height the
// number of rows, hardBounds covers the whole picture.
Template BuildTemplate(const TemplatePicture& picture);

// A resolved world object of the template at (column, row from the top).
Template::Object TemplateObject(const std::string& resourceName, int column, int row, int offsetX = 0,
                                int offsetY = 0);
// A named point of the template (x, y counted upwards from the bottom row).
Template::Element TemplateElement(const char* name, double x, double y);
// A resolved plant (the plant id as the table gives it).
Template::Object TemplatePlant(ResourceID plant, int column, int row);

// Hands the template to the running core under its name: the template
// manager and the resource table then both find it (by name and by id). A
// name can be installed once per core.
const Template& InstallTemplate(Template t);

}  // namespace tq::test
