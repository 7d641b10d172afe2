/*
 * Writes zip archives with minizip and reads folders into sorted name-to-contents maps. Passing
 * readTree's result to entriesOf yields entries for writeZip in path order.
 */
#include "tests/kit/ZipBuilder.h"

#include "tests/kit/TestFiles.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <filesystem>
#include <stdexcept>

namespace testkit {

void writeZip(const std::string& path, const std::vector<ZipEntry>& entries, bool stored) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("cannot create " + path);
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info = {};
        // With stored, method and level are 0. Otherwise deflate runs at zlib's default level. The
        // zip64 flag is set only for contents of at least 0xffffffff bytes. The first step that
        // fails stops the loop.
        ok = zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION,
                                   entry.contents.size() >= 0xffffffffu) == ZIP_OK &&
             zipWriteInFileInZip(zip, entry.contents.data(), static_cast<unsigned>(entry.contents.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    // zipClose runs even after a failed entry, so the handle is always released. A failure in
    // either place throws and leaves the partial archive on disk.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

std::map<std::string, std::string> readTree(const std::string& folder) {
    std::map<std::string, std::string> tree;
    namespace fs = std::filesystem;
    if (!fs::is_directory(folder))
        return tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // Only regular files are kept, so empty folders disappear. Folder "/x" with the file
        // "/x/a/b.txt" gives the key "a/b.txt".
        if (item.is_regular_file())
            tree[fs::relative(item.path(), folder).generic_string()] = readFile(item.path().string());
    }
    return tree;
}

std::vector<ZipEntry> entriesOf(const std::map<std::string, std::string>& tree) {
    std::vector<ZipEntry> entries;
    for (const auto& file : tree)
        entries.push_back({file.first, file.second});
    return entries;
}

} // namespace testkit
