// The command line: any words (the input split at NUL bytes) set the launch settings or are
// ignored, and with an absolute project folder the settings they leave are written back as
// words that read back to the same words. (A relative project folder does not survive the
// trip: the written paths are read again as relative to it, "dir/" becoming "dir/dir/".)

#include "fuzz/FuzzSupport.h"
#include "player/settings/ProjectSettings.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words{"zant-client"};
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(text.substr(start, end - start));
    words.push_back(text.substr(start));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProjectSettings settings;
    settings.applyArguments(wordsOf(fuzz::textOf(data, size)));
    settings.validate();
    std::vector<std::string> written = settings.toArguments();
    written.insert(written.begin(), "zant-client");
    ProjectSettings again;
    again.applyArguments(written);
    std::vector<std::string> rewritten = again.toArguments();
    rewritten.insert(rewritten.begin(), "zant-client");
    if (ProjectSettings::isAbsolutePath(settings.getProjectDir()) && rewritten != written)
        std::abort();
    settings.toCommandLine();
    return 0;
}
