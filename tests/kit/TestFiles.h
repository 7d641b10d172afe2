#pragma once

// Small file-system helpers for tests: temporary folders, whole-file reads and writes.

#include <string>

namespace testkit {

// The folder of the running test program, with a trailing '/'.
std::string executableFolder();

// A new, empty, private folder under $TMPDIR (or /tmp); the name starts with prefix.
std::string makeTempFolder(const std::string& prefix);

// Removes a folder and everything in it; a missing folder is fine.
void removeTree(const std::string& path);

// Whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

// Writes through a temporary file and a rename, so readers never see half a file.
// Throws std::runtime_error when it fails.
void writeFileAtomically(const std::string& path, const std::string& contents);

// A temporary folder removed with its contents when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "zant-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing '/'.
    const std::string& path() const { return _path; }
    // path() + name, after writing contents there.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string _path;
};

} // namespace testkit
