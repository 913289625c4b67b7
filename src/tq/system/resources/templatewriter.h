#pragma once
// Writes a template as a format-1 file, the form TemplateManager::loadTemplate
// reads. Cells are stored in the current packed layout with this build's
// block database version, so a cell's type is the current block id and the
// name tables only name them. A template that would not read back the same
// (a cell type without a name, a point outside the template, two fluids on one
// cell, a fluid of no known kind, a format-0 marker, a world object without a
// resource name, a plant without a sprite, an element at a position that is
// not a finite number, a block or sprite name with a NUL byte, text that is
// not UTF-8, a size the reader refuses) is refused with a message. Those a format-1 file can hold
// the reader warns of, and it skips or clears what holds them.
//
// What does not survive the trip by design: the path, the resource id, name
// table entries no cell uses, locked flags (the reader clears them), and the
// order of fluids, which come back in cell order (rows from the top).

#include <string>
#include <string_view>

namespace tq {

struct Template;

// The file's text; false with a message in error when the template cannot be
// written faithfully. blockData false leaves the block keys out (the region
// editor's export of an area without blocks); a cell holding a block then
// refuses the template.
//
// fluidCells, when not empty, is the fluid stream as the file keeps it, two
// bytes a cell in cell order (the source flag, then the fluid kind, which a
// cell of flowing fluid keeps too); it is written in place of the one made
// from t.fluids, whose sources it must hold exactly. Either is written only
// when a cell is a source.
bool TemplateToFormatOne(const Template& t, std::string& out, std::string& error, bool blockData = true,
                         std::string_view fluidCells = {});

// Whether the file keeps the text as it is: JSON writes bytes that are not
// UTF-8 as replacement characters. The reader leaves out (with a warning)
// what the writer would change.
bool IsTemplateText(std::string_view text);

// TemplateToFormatOne written to path through the atomic file writer.
bool WriteTemplateFile(const Template& t, const std::string& path, std::string& error, bool blockData = true,
                       std::string_view fluidCells = {});

}  // namespace tq
