#pragma once

// Shared pieces of the fuzz targets: the input as text, and a scratch folder of the process's
// own for readers that only take a file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace cocos2d {
class Node;
}

namespace fuzz {

inline std::string textOf(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder made once per process (removed at exit), ending in '/'.
const std::string& scratchFolder();

// Writes the bytes to scratchFolder() + name and answers the full path.
std::string writeScratchFile(const std::string& name, const std::string& bytes);

// Levels of children below `node` (0 for a node without children).
int treeDepth(const cocos2d::Node* node);

// Silences the engine log: a fuzzer runs millions of inputs, most of them logged as refused.
void quietLog();

} // namespace fuzz
