/*
 * Unpacks a zip archive held in memory into a folder in two passes over its entries. checkArchive
 * first checks every name and sums the declared sizes against the bound; only if all of that
 * passes does writeEntries create folders and write files. Nothing is written for an archive that
 * fails the first pass. A failure in the second pass stops there and leaves the files written so
 * far in place.
 */
#include "engine/extension/AssetsPackage.h"

#include "engine/base/data/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/zip/Unzip.h"
#include "engine/zip/ZipEntryName.h"

#include <vector>

namespace cocos2d {
namespace extension {

namespace {

constexpr size_t kMaxNameBytes = 1024;

// A name that stays below the storage folder as it is written ('\\' is not taken as a separator here).
bool isSafeName(const std::string& name) {
    std::string path;
    // Any backslash is rejected outright. safeEntryPath judges the rest, and the path it produces
    // is not used.
    return name.find('\\') == std::string::npos && safeEntryPath(name, path);
}

// The current entry's name; false when it is too long to be one of ours.
bool currentEntry(unzFile zip, std::string* name, unz_file_info64* info) {
    char buffer[kMaxNameBytes + 1];
    // A name longer than kMaxNameBytes is refused rather than used truncated.
    if (unzGetCurrentFileInfo64(zip, info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info->size_filename > kMaxNameBytes)
        return false;
    *name = buffer;
    return true;
}

bool checkArchive(unzFile zip, size_t maxUnpackedBytes) {
    unsigned long long total = 0;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        std::string name;
        unz_file_info64 info;
        if (!currentEntry(zip, &name, &info) || !isSafeName(name))
            return false;
        // Sums the declared sizes in 64 bits. With a 256 MiB bound, three entries of 100 MiB fail
        // at the third.
        total += info.uncompressed_size;
        if (total > maxUnpackedBytes)
            return false;
    }
    return true;
}

// Reads the current entry, no more than it declared.
bool readEntry(unzFile zip, size_t declared, std::vector<unsigned char>* bytes) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    bytes->resize(declared);
    size_t done = 0;
    int read = 0;
    // Reads until the declared size is reached or the entry's data ends. A negative read stops the
    // loop as an error.
    while (done < declared && (read = unzReadCurrentFile(zip, bytes->data() + done, unsigned(declared - done))) > 0)
        done += static_cast<size_t>(read);
    unsigned char extra = 0;
    // Exact only when the entry gave exactly its declared size and one further read returns 0, so
    // an entry holding more than it declared fails. Closing also reports a CRC mismatch once the
    // whole entry was read.
    const bool exact = done == declared && read >= 0 && unzReadCurrentFile(zip, &extra, 1) == 0;
    return unzCloseCurrentFile(zip) == UNZ_OK && exact;
}

UnpackResult writeEntries(unzFile zip, const std::string& folder) {
    FileUtils* files = FileUtils::getInstance();
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        std::string name;
        unz_file_info64 info;
        if (!currentEntry(zip, &name, &info))
            return UnpackResult::BadArchive;
        const std::string path = folder + name;
        // A name ending in '/' is a folder entry: it is created and carries no data.
        if (name.back() == '/') {
            if (!files->createDirectory(path))
                return UnpackResult::CannotWrite;
            continue;
        }
        const size_t slash = path.rfind('/');
        // Makes the file's folder first, since an archive need not list a folder before the files
        // in it.
        if (slash != std::string::npos && !files->createDirectory(path.substr(0, slash + 1)))
            return UnpackResult::CannotWrite;
        std::vector<unsigned char> bytes;
        // Every declared size was bounded in the first pass, so the buffer cannot outgrow the
        // limit.
        if (!readEntry(zip, static_cast<size_t>(info.uncompressed_size), &bytes))
            return UnpackResult::BadArchive;
        Data data;
        data.copy(bytes.data(), static_cast<ssize_t>(bytes.size()));
        if (!files->writeDataToFile(data, path))
            return UnpackResult::CannotWrite;
    }
    return UnpackResult::Done;
}

} // namespace

UnpackResult unpackArchive(const std::string& archive, const std::string& folder, size_t maxUnpackedBytes) {
    unzFile zip = unzOpenBuffer(archive.data(), static_cast<unsigned long>(archive.size()));
    if (!zip)
        return UnpackResult::BadArchive;
    // Ends the folder with '/' so names append directly: "data" and "a.png" give "data/a.png". An
    // empty folder leaves names relative.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const UnpackResult result =
        checkArchive(zip, maxUnpackedBytes) ? writeEntries(zip, base) : UnpackResult::BadArchive;
    // Closed on every path once the archive has been opened.
    unzClose(zip);
    return result;
}

} // namespace extension
} // namespace cocos2d
