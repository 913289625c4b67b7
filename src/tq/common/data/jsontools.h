#pragma once
// Reading JSON files into owning Dictionaries and writing Dictionaries back as
// text (tab-indented, the JSON library's stream-writer defaults).
//
// Every parse goes through one strict reader set-up: the root must be an object
// (arrays and scalars are rejected), comments, single quotes, numeric keys,
// special floats and trailing text are errors, and a repeated key is accepted
// (the later one wins). A Dictionary whose load failed keeps what it held.

#include <cstddef>
#include <iosfwd>
#include <streambuf>
#include <string>

namespace tq {

class Dictionary;

// A read-only stream buffer over a block of memory, so that text already in
// memory can be handed to a reader without copying it into a stream first.
// The block must outlive the buffer.
class membuf : public std::streambuf {
 public:
  membuf(const char* data, std::size_t size) {
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
  }
};

namespace JsonTools {

// Reads a file-system path. A null path or a path where nothing exists is a
// failed check; a file that cannot be opened gives false; otherwise the result
// of Parse with the path as the name in messages.
bool Load(Dictionary* dict, const char* path);

// Reads a file of the core's resource package (a path inside the package,
// extension included) into one shared, reused buffer and parses it through a
// membuf with that name in messages. A null name, a missing core or a missing
// package is a failed check; a file the package cannot read gives false (the
// package reports it). The main and the loading thread both call it: the
// shared buffer is held under a lock for the read and the parse. Defined with
// the resource package (tq_game).
bool LoadResource(Dictionary* dict, const char* path);

// Parses text already in memory; the name in messages is "<no path>".
bool LoadString(Dictionary* dict, const std::string& text);

// Parses a whole stream. On a parse error logs "Failed to parse resource
// <name> " and the reader's errors; on a root that is not an object logs
// "Resource <name> isn't a json object". The dictionary must be owning.
bool Parse(Dictionary* dict, std::istream& in, const std::string& name);

// Writes the viewed value; true when the stream has no error flag afterwards.
bool Save(const Dictionary* dict, std::ostream& out);
// The text Save writes, or an empty string on failure.
std::string SaveToString(const Dictionary* dict);
// Writes the text to a temporary file in the folder of path and renames it
// over path, so a failed write never leaves a half-written file behind.
bool SaveToFile(const Dictionary* dict, const char* path);

}  // namespace JsonTools
}  // namespace tq
