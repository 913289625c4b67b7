// textgen: turns the authored text tables of content/ into a C++ source of
// constant tables, at build time.
//
//   textgen --header <include> --out <file.cpp> <table.txt>...
//
// A table file holds one entry per line. Blank lines and lines that begin
// with '#' are skipped. A section line "[name count]" starts the string table
// tq::name, which must hold exactly count entries; "[name count Type]" starts
// a table of Type records {text, class}, where each entry line ends in its
// class number after the last blank ("Abele 0"). In an entry, "\n" is a line
// break, "\\" a backslash, and a backslash before any other character keeps
// that character (so "\#" starts an entry with '#'). Blanks around an entry
// are dropped.
//
// A record table may end its section line with checks on its entries:
// "classes=33,10,1" asks for exactly 33 entries of class 0, 10 of class 1
// and 1 of class 2, and no other class; "widths=24,24,40" caps the length in
// bytes of the entries of each class (classes past the list are not capped).
//
// Any fault (missing file, wrong count, bad class, an entry too long) prints
// "file:line: why" and exits with 1, so a broken table stops the build.
//
//   textgen --header <include> --files <Type> <name> --out <file.cpp> <file>...
//
// embeds whole files instead: the table tq::name of Type records {file name,
// text}, one per file in the order given, and its length tq::nameCount (the
// list of files may be empty).

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string text;
  int cls = 0;
  int line = 0;
};

struct Table {
  std::string name;
  std::string type;  // empty: plain strings
  std::size_t expected = 0;
  std::string file;
  int line = 0;
  std::vector<Entry> entries;
  std::vector<std::size_t> classCounts;  // empty: any class, any number
  std::vector<std::size_t> classWidths;  // empty: any length
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& why) {
  std::cerr << file << ":" << line << ": " << why << "\n";
  std::exit(1);
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      out += s[i] == 'n' ? '\n' : s[i];
    } else {
      out += s[i];
    }
  }
  return out;
}

// The text as a C++ string literal; anything outside printable ASCII is
// written as an octal escape.
std::string Literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '?') {
      out += "\\?";  // no trigraphs
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// "n,n,...": non-negative numbers separated by commas.
bool ParseNumbers(const std::string& text, std::vector<std::size_t>& numbers) {
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long n = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || !std::isdigit(static_cast<unsigned char>(item[0])) || *end != '\0' || n > 1000000) {
      return false;
    }
    numbers.push_back(static_cast<std::size_t>(n));
  }
  return !numbers.empty() && !text.empty() && text.back() != ',';
}

// The checks of the section line: entries per class and their lengths.
void CheckClasses(const Table& table) {
  if (!table.classCounts.empty()) {
    std::vector<std::size_t> found(table.classCounts.size(), 0);
    for (const Entry& entry : table.entries) {
      const auto cls = static_cast<std::size_t>(entry.cls);
      if (cls >= found.size()) {
        Fail(table.file, entry.line,
             "class " + std::to_string(cls) + " is not one of the " + std::to_string(found.size()) +
                 " classes of " + table.name);
      }
      ++found[cls];
    }
    for (std::size_t cls = 0; cls < found.size(); ++cls) {
      if (found[cls] != table.classCounts[cls]) {
        Fail(table.file, table.line,
             "table " + table.name + " has " + std::to_string(found[cls]) + " entries of class " +
                 std::to_string(cls) + ", expected " + std::to_string(table.classCounts[cls]));
      }
    }
  }
  for (const Entry& entry : table.entries) {
    const auto cls = static_cast<std::size_t>(entry.cls);
    if (cls < table.classWidths.size() && entry.text.size() > table.classWidths[cls]) {
      Fail(table.file, entry.line,
           "\"" + entry.text + "\" has " + std::to_string(entry.text.size()) + " characters, more than the " +
               std::to_string(table.classWidths[cls]) + " of class " + std::to_string(cls));
    }
  }
}

void ReadTables(const std::string& path, std::vector<Table>& tables) {
  std::ifstream in(path);
  if (!in) Fail(path, 0, "cannot open the table file");
  std::string raw;
  int lineNo = 0;
  std::size_t current = tables.size();  // none yet: the index past the end
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') Fail(path, lineNo, "a section line must end with ']'");
      std::istringstream words(line.substr(1, line.size() - 2));
      Table table;
      long long count = -1;
      if (!(words >> table.name >> count) || count < 0 || !IsIdentifier(table.name)) {
        Fail(path, lineNo, "a section line reads [name count] or [name count Type]");
      }
      words >> table.type;
      if (!table.type.empty() && !IsIdentifier(table.type)) {
        Fail(path, lineNo, "a section line reads [name count] or [name count Type]");
      }
      std::string check;
      while (words >> check) {
        const auto equals = check.find('=');
        const std::string key = check.substr(0, equals);
        std::vector<std::size_t>* list = key == "classes"  ? &table.classCounts
                                         : key == "widths" ? &table.classWidths
                                                           : nullptr;
        if (table.type.empty() || list == nullptr || equals == std::string::npos || !list->empty() ||
            !ParseNumbers(check.substr(equals + 1), *list)) {
          Fail(path, lineNo, "a section line reads [name count Type] with classes=n,n,... or widths=n,n,...");
        }
      }
      if (!table.classCounts.empty()) {
        std::size_t sum = 0;
        for (std::size_t n : table.classCounts) sum += n;
        if (sum != static_cast<std::size_t>(count)) {
          Fail(path, lineNo,
               "the class counts add up to " + std::to_string(sum) + ", not " + std::to_string(count));
        }
      }
      for (const Table& other : tables) {
        if (other.name == table.name) Fail(path, lineNo, "table " + table.name + " is defined twice");
      }
      table.expected = static_cast<std::size_t>(count);
      table.file = path;
      table.line = lineNo;
      tables.push_back(std::move(table));
      current = tables.size() - 1;
      continue;
    }
    if (current >= tables.size()) Fail(path, lineNo, "an entry before the first section line");
    Table& table = tables[current];
    Entry entry;
    entry.line = lineNo;
    if (table.type.empty()) {
      entry.text = Unescape(line);
    } else {
      const auto blank = line.find_last_of(" \t");
      if (blank == std::string::npos) Fail(path, lineNo, "an entry of " + table.name + " needs its class number");
      const std::string number = line.substr(blank + 1);
      char* end = nullptr;
      const long cls = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0' || cls < 0 || cls > 1000000) {
        Fail(path, lineNo, "bad class number \"" + number + "\"");
      }
      entry.text = Unescape(Trim(line.substr(0, blank)));
      entry.cls = static_cast<int>(cls);
    }
    table.entries.push_back(std::move(entry));
  }
  for (const Table& table : tables) {
    if (table.file != path) continue;
    if (table.entries.size() != table.expected) {
      Fail(path, table.line,
           "table " + table.name + " has " + std::to_string(table.entries.size()) + " entries, expected " +
               std::to_string(table.expected));
    }
    CheckClasses(table);
  }
}

}  // namespace

// The files as one table of {file name, text}; the text is written as one
// literal per line so that the source stays readable.
void WriteFiles(const std::string& type, const std::string& name, const std::vector<std::string>& inputs,
                std::ostringstream& out) {
  // An array cannot be empty: with no file it holds one blank record.
  out << "\nconst " << type << " " << name << "[] = {\n";
  if (inputs.empty()) out << "    {nullptr, nullptr},\n";
  for (const std::string& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    if (!in) Fail(input, 0, "cannot open the file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    if (text.find('\0') != std::string::npos) Fail(input, 0, "the file holds a zero byte");
    out << "    {" << Literal(std::filesystem::path(input).filename().string()) << ",\n";
    std::size_t start = 0;
    if (text.empty()) out << "     \"\"";
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      end = end == std::string::npos ? text.size() : end + 1;
      out << "     " << Literal(text.substr(start, end - start)) << (end < text.size() ? "\n" : "");
      start = end;
    }
    out << "},\n";
  }
  out << "};\nconst std::size_t " << name << "Count = " << inputs.size() << ";\n";
}

int main(int argc, char** argv) {
  std::string header;
  std::string outPath;
  std::string filesType;
  std::string filesName;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--header" && i + 1 < argc) {
      header = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (arg == "--files" && i + 2 < argc) {
      filesType = argv[++i];
      filesName = argv[++i];
      if (!IsIdentifier(filesType) || !IsIdentifier(filesName)) Fail(arg, 0, "--files takes a type and a name");
    } else {
      inputs.push_back(arg);
    }
  }
  if (outPath.empty() || (inputs.empty() && filesType.empty())) {
    std::cerr << "usage: textgen [--header <include>] [--files <Type> <name>] --out <file.cpp> <input>...\n";
    return 1;
  }

  std::vector<Table> tables;
  if (filesType.empty()) {
    for (const std::string& input : inputs) ReadTables(input, tables);
  }

  std::ostringstream out;
  out << "// Generated by textgen from the " << (filesType.empty() ? "tables" : "files")
      << " in content/. Do not edit.\n";
  if (!header.empty()) out << "#include \"" << header << "\"\n";
  out << "\nnamespace tq {\n";
  if (!filesType.empty()) WriteFiles(filesType, filesName, inputs, out);
  for (const Table& table : tables) {
    out << "\n// " << std::filesystem::path(table.file).filename().string() << "\n";
    if (table.type.empty()) {
      out << "const char* const " << table.name << "[" << table.expected << "] = {\n";
      for (const Entry& entry : table.entries) out << "    " << Literal(entry.text) << ",\n";
    } else {
      out << "const " << table.type << " " << table.name << "[" << table.expected << "] = {\n";
      for (const Entry& entry : table.entries) {
        out << "    {" << Literal(entry.text) << ", " << entry.cls << "},\n";
      }
    }
    out << "};\n";
  }
  out << "\n}  // namespace tq\n";

  // Written beside the target and renamed over it, so an interrupted run
  // never leaves half a source behind.
  const std::filesystem::path target(outPath);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::filesystem::path temp = target.string() + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) Fail(temp.string(), 0, "cannot write the output");
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) Fail(outPath, 0, "cannot replace the output: " + ec.message());
  return 0;
}
