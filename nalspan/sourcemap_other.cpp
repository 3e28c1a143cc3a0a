#include "sourcemap.h"

namespace nalspan {

// No mapping here: the caller reads the file in blocks.
SourceMap::SourceMap(std::FILE*) {
}

SourceMap::~SourceMap() = default;

void RemoveListOnMappingFault(const std::string&) {
}

} // namespace nalspan
