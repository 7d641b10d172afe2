#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {

class Node;

namespace utils {

// Writes the next drawn frame (the whole window, as a PNG) once it is rendered, before it is
// shown, then calls afterCaptured on the main thread with success and the file's full path. A
// relative filename goes under the writable path. Headless (nothing drawn) it reports failure.
void captureScreen(const std::function<void(bool succeed, const std::string& outputFile)>& afterCaptured,
                   const std::string& filename);

// The nodes under `node` that Node::enumerateChildren finds for `name` ("//" searches the whole
// subtree), in the order it finds them.
std::vector<Node*> findChildren(const Node& node, const std::string& name);

} // namespace utils
} // namespace cocos2d
