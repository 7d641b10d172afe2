/*
 * Captures the window to an image file and collects a node's matching children. captureScreen
 * fixes the output path at once but defers the work to a renderer post-render callback. There,
 * writeFrame reads the frame buffer's pixels, flips them top to bottom and encodes them through
 * Image, and then the caller's callback gets the outcome. findChildren gathers each node that
 * enumerateChildren reports.
 */
#include "engine/base/Utils.h"

#include "engine/2d/Node.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"

#include <cstring>
#include <vector>

namespace cocos2d {
namespace utils {

namespace {

// The frame buffer's rows run from the bottom; a picture's from the top.
void flipRows(std::vector<unsigned char>& rgba, int width, int height) {
    // Four bytes per RGBA pixel. The swap walks in from both ends, so with an odd height the
    // middle row stays put; for example, height 5 swaps rows 0↔4 and 1↔3.
    const size_t rowBytes = size_t(width) * 4;
    std::vector<unsigned char> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = &rgba[size_t(top) * rowBytes];
        unsigned char* b = &rgba[size_t(bottom) * rowBytes];
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

bool writeFrame(const std::string& path) {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    if (!Renderer::readPixels(rgba, width, height))
        return false;
    flipRows(rgba, width, height);
    Image image;
    // Both the raw-data load and the save must succeed; a failure of either reports false.
    return image.initWithRawData(rgba.data(), ssize_t(rgba.size()), width, height, 8) && image.saveToFile(path, true);
}

} // namespace

void captureScreen(const std::function<void(bool succeed, const std::string& outputFile)>& afterCaptured,
                   const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    // The path is resolved here, outside the callback, so the lambda captures one fixed full path
    // that is also what afterCaptured receives.
    const std::string path = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    Director::getInstance()->getRenderer()->addPostRenderCallback([afterCaptured, path](bool glReady) {
        // When glReady is false nothing is read, and the capture counts as a failure.
        const bool ok = glReady && writeFrame(path);
        if (!ok)
            log("captureScreen: could not capture the frame to \"%s\"", path.c_str());
        if (afterCaptured)
            afterCaptured(ok, path);
    });
}

std::vector<Node*> findChildren(const Node& node, const std::string& name) {
    std::vector<Node*> found;
    node.enumerateChildren(name, [&found](Node* child) {
        found.push_back(child);
        // Returning false lets enumerateChildren continue, so every match is collected rather than
        // only the first.
        return false;
    });
    return found;
}

} // namespace utils
} // namespace cocos2d
