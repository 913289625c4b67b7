#include "tq/generator/framework/planblocks.h"

#include <cstring>

namespace tq {

std::size_t SkipRepeatedBlock(std::istream& in, std::string_view block, std::size_t most) {
  if (block.empty() || most == 0 || !in.good()) return 0;
  const std::streampos start = in.tellg();
  if (start == std::streampos(-1)) return 0;
  std::string ahead(block.size() * most, '\0');
  in.read(ahead.data(), static_cast<std::streamsize>(ahead.size()));
  const std::size_t read = static_cast<std::size_t>(in.gcount());
  std::size_t run = 0;
  while ((run + 1) * block.size() <= read &&
         std::memcmp(ahead.data() + run * block.size(), block.data(), block.size()) == 0) {
    ++run;
  }
  if (!in || run * block.size() != read) {
    in.clear();
    in.seekg(start + static_cast<std::streamoff>(run * block.size()));
  }
  return run;
}

}  // namespace tq
