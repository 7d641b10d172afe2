/*
 * Checks ZipFile and the unz* functions against archives that minizip's writer builds fresh in
 * each SetUp. The tests cover reading by name, walking names in archive order, a name filter,
 * opening from a buffer the caller frees, and answers on missing, junk, truncated and byte-flipped
 * archives. The helpers take the malloc'd buffers the readers return, free them, and turn them
 * into strings, with "<null>" for no data, so results compare directly. ZipFile keeps a walk
 * cursor that getCurrentFileData reads from, and the tests require reads by name to leave that
 * cursor where it was.
 */
#include "engine/zip/ZipFile.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/zip/Unzip.h"
#include "tests/kit/RandomBytes.h"
#include "tests/kit/TestFiles.h"

using cocos2d::ZipFile;
using testkit::randomBytes;
using testkit::TempFolder;

namespace {

// One archive member to write; method 0 stores the bytes as they are.
struct Entry {
    std::string name;
    std::string contents;
    int method; // 0 stored, Z_DEFLATED
};

// Writes an archive with minizip's writer, so the fixture does not depend on the reader.
void writeArchive(const std::string& path, const std::vector<Entry>& entries) {
    // ASSERT_* here returns only from this helper; SetUp's check that the archive file is
    // non-empty catches a failed write.
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const Entry& entry : entries) {
        // Zero-initialized, so entries carry no time or attributes.
        zip_fileinfo info{};
        // A compression level is passed only when deflating; stored entries get level 0.
        ASSERT_EQ(zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                      entry.method ? Z_DEFAULT_COMPRESSION : 0),
                  ZIP_OK);
        // Empty entries, such as the "scripts/" directory and empty.txt, are closed without any
        // write.
        if (!entry.contents.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zip, entry.contents.data(), static_cast<unsigned>(entry.contents.size())),
                      ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Entry data as a string; the buffer is freed. "<null>" stands for no data.
std::string take(unsigned char* bytes, ssize_t size) {
    // size is only used when bytes is non-null.
    std::string text = bytes ? std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)) : "<null>";
    std::free(bytes);
    return text;
}

std::string readEntry(ZipFile& zip, const std::string& name) {
    // Starting at -1 shows whether the reader set size at all.
    ssize_t size = -1;
    unsigned char* bytes = zip.getFileData(name, &size);
    if (!bytes) {
        // A null result must come with size 0.
        EXPECT_EQ(size, 0);
    }
    return take(bytes, size);
}

std::string readCurrent(ZipFile& zip) {
    ssize_t size = -1;
    unsigned char* bytes = zip.getCurrentFileData(&size);
    if (!bytes) {
        EXPECT_EQ(size, 0);
    }
    return take(bytes, size);
}

std::vector<std::string> walk(ZipFile& zip) {
    std::vector<std::string> names;
    // Stops at the first empty name, or after 100 names so a walk that never ends still returns.
    for (std::string name = zip.getFirstFilename(); !name.empty() && names.size() < 100; name = zip.getNextFilename())
        names.push_back(name);
    return names;
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order here is the archive order that walks are compared against. big.bin is 300 KiB
        // of seeded, and so repeatable, random bytes.
        entries = {
            {"scripts/app/init.lua", "return { name = 'app' }\n" + std::string(2000, '-'), Z_DEFLATED},
            {"a/b.luac", "stored bytes", 0},
            {"scripts/", "", 0},
            {"empty.txt", "", Z_DEFLATED},
            {"big.bin", randomBytes(300 * 1024, 42), Z_DEFLATED},
        };
        archivePath = folder.path() + "fixture.zip";
        writeArchive(archivePath, entries);
        // The raw archive bytes are kept for the buffer and unz tests.
        archive = testkit::readFile(archivePath);
        ASSERT_FALSE(archive.empty());
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Entry& entry : entries)
            result.push_back(entry.name);
        return result;
    }

    void expectEveryEntry(ZipFile& zip) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.name);
            EXPECT_TRUE(zip.fileExists(entry.name));
            EXPECT_EQ(readEntry(zip, entry.name), entry.contents);
        }
    }

    TempFolder folder{"zant-zip"};
    std::vector<Entry> entries;
    std::string archivePath;
    std::string archive;
};

} // namespace

TEST_F(ZipFileTest, ReadsEntriesFromAFile) {
    ZipFile zip(archivePath);
    ASSERT_TRUE(zip.isOpen());
    expectEveryEntry(zip);
    EXPECT_FALSE(zip.fileExists("missing.lua"));
    // A missing entry reads as no data.
    EXPECT_EQ(readEntry(zip, "missing.lua"), "<null>");

    // An empty entry is data of size 0, not a failure.
    ssize_t size = -1;
    // Unlike a missing entry, an empty one returns a non-null buffer with size 0.
    unsigned char* bytes = zip.getFileData("empty.txt", &size);
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0);
    std::free(bytes);
}

TEST_F(ZipFileTest, WalksEntriesInArchiveOrder) {
    ZipFile zip(archivePath);
    EXPECT_EQ(walk(zip), names());

    // Reading by name in the middle of a walk does not move the walk.
    std::vector<std::string> seen;
    for (std::string name = zip.getFirstFilename(); !name.empty(); name = zip.getNextFilename()) {
        seen.push_back(name);
        // After a read by name, the current entry must still be the one the walk reached, indexed
        // by seen.size() - 1.
        EXPECT_EQ(readEntry(zip, "big.bin"), entries[4].contents);
        EXPECT_EQ(readCurrent(zip), entries[seen.size() - 1].contents) << name;
    }
    EXPECT_EQ(seen, names());
    // Past the end, the walk keeps answering with an empty name.
    EXPECT_EQ(zip.getNextFilename(), "");
}

TEST_F(ZipFileTest, FilterLimitsTheEntries) {
    // The filter keeps only names that start with "scripts/", including that directory entry, and
    // keeps their order.
    ZipFile zip(archivePath, "scripts/");
    EXPECT_EQ(walk(zip), (std::vector<std::string>{"scripts/app/init.lua", "scripts/"}));
    EXPECT_TRUE(zip.fileExists("scripts/app/init.lua"));
    EXPECT_FALSE(zip.fileExists("a/b.luac"));
    // Filtered-out entries cannot be read by name either.
    EXPECT_EQ(readEntry(zip, "a/b.luac"), "<null>");
    // An empty filter clears it and returns true on an open archive.
    EXPECT_TRUE(zip.setFilter(""));
    EXPECT_TRUE(zip.fileExists("a/b.luac"));
    EXPECT_EQ(walk(zip), names());
}

TEST_F(ZipFileTest, ReadsFromAMemoryBufferItCopied) {
    auto* buffer = static_cast<unsigned char*>(std::malloc(archive.size()));
    std::copy(archive.begin(), archive.end(), buffer);
    ZipFile* zip = ZipFile::createWithBuffer(buffer, archive.size());
    // The buffer is freed before any read, so every later read depends on ZipFile having copied
    // it.
    std::free(buffer);
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(walk(*zip), names());
    expectEveryEntry(*zip);
    delete zip;
}

TEST_F(ZipFileTest, UnzFunctionsOverFileAndBuffer) {
    // The same checks run through unzOpen and unzOpenBuffer.
    for (bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "buffer" : "file");
        cocos2d::unzFile file =
            inMemory ? cocos2d::unzOpenBuffer(archive.data(), archive.size()) : cocos2d::unzOpen(archivePath.c_str());
        ASSERT_NE(file, nullptr);
        cocos2d::unz_global_info global;
        ASSERT_EQ(cocos2d::unzGetGlobalInfo(file, &global), UNZ_OK);
        // number_entry counts all five entries, directory and empty files included.
        EXPECT_EQ(global.number_entry, entries.size());

        ASSERT_EQ(cocos2d::unzLocateFile(file, "a/b.luac", 0), UNZ_OK);
        cocos2d::unz_file_info info;
        char name[64];
        ASSERT_EQ(cocos2d::unzGetCurrentFileInfo(file, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        EXPECT_STREQ(name, "a/b.luac");
        ASSERT_EQ(cocos2d::unzOpenCurrentFile(file), UNZ_OK);
        char data[64];
        // A negative count is an error, and is clamped to 0 before building the string.
        const int count = cocos2d::unzReadCurrentFile(file, data, sizeof data);
        EXPECT_EQ(std::string(data, count > 0 ? count : 0), "stored bytes");
        // A second read at the end of the entry returns 0.
        EXPECT_EQ(cocos2d::unzReadCurrentFile(file, data, sizeof data), 0);
        EXPECT_EQ(cocos2d::unzCloseCurrentFile(file), UNZ_OK);

        int walked = 0;
        for (int status = cocos2d::unzGoToFirstFile(file); status == UNZ_OK; status = cocos2d::unzGoToNextFile(file))
            ++walked;
        EXPECT_EQ(walked, static_cast<int>(entries.size()));
        // A missing name gives UNZ_END_OF_LIST_OF_FILE, not a generic error.
        EXPECT_EQ(cocos2d::unzLocateFile(file, "nope", 0), UNZ_END_OF_LIST_OF_FILE);
        EXPECT_EQ(cocos2d::unzClose(file), UNZ_OK);
    }
}

TEST_F(ZipFileTest, MissingAndJunkArchivesAnswerCleanly) {
    ZipFile missing(folder.path() + "missing.zip");
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.getFirstFilename(), "");
    EXPECT_EQ(missing.getNextFilename(), "");
    EXPECT_FALSE(missing.fileExists("a"));
    EXPECT_EQ(readEntry(missing, "a"), "<null>");
    // Preset to 5 to show that a failed read resets size to 0.
    ssize_t size = 5;
    EXPECT_EQ(missing.getCurrentFileData(&size), nullptr);
    EXPECT_EQ(size, 0);
    // setFilter fails when no archive is open.
    EXPECT_FALSE(missing.setFilter(""));

    const std::string junk = randomBytes(4096, 42);
    // Random bytes, a null buffer and a zero length must all yield no archive.
    EXPECT_EQ(ZipFile::createWithBuffer(junk.data(), junk.size()), nullptr);
    EXPECT_EQ(ZipFile::createWithBuffer(nullptr, 10), nullptr);
    EXPECT_EQ(ZipFile::createWithBuffer(junk.data(), 0), nullptr);
    EXPECT_EQ(cocos2d::unzOpenBuffer(junk.data(), junk.size()), nullptr);
    EXPECT_EQ(cocos2d::unzOpenBuffer(nullptr, 0), nullptr);

    const std::string junkPath = folder.write("junk.zip", junk);
    EXPECT_FALSE(ZipFile(junkPath).isOpen());
}

// Damaged archives: whatever opens must give either nothing or exactly the original bytes.
class DamagedZipTest : public ::testing::Test {
protected:
    // Three small entries keep the archive under 2000 bytes, so looping over every cut and every
    // byte stays quick.
    void SetUp() override {
        entries = {{"a.lua", "print('a')\n" + std::string(200, 'x'), Z_DEFLATED},
                   {"b/c.txt", "hello stored", 0},
                   {"d.txt", "last one", Z_DEFLATED}};
        const std::string path = folder.path() + "small.zip";
        writeArchive(path, entries);
        archive = testkit::readFile(path);
        // Any read from a damaged archive must equal one of these originals or be "<null>".
        for (const Entry& entry : entries)
            contents.insert(entry.contents);
    }

    // Returns whether the damaged bytes still opened as an archive.
    bool expectCleanAnswers(const std::string& bytes) {
        ZipFile* zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
        if (!zip)
            return false;
        int walked = 0;
        // At most ten names, in case a damaged directory makes the walk repeat.
        for (std::string name = zip->getFirstFilename(); !name.empty() && walked < 10;
             name = zip->getNextFilename(), ++walked) {
            const std::string current = readCurrent(*zip);
            EXPECT_TRUE(current == "<null>" || contents.count(current)) << name;
            const std::string byName = readEntry(*zip, name);
            EXPECT_TRUE(byName == "<null>" || contents.count(byName)) << name;
        }
        delete zip;
        return true;
    }

    TempFolder folder{"zant-zip-bad"};
    std::vector<Entry> entries;
    std::string archive;
    std::set<std::string> contents;
};

TEST_F(DamagedZipTest, TruncatedArchives) {
    ASSERT_LT(archive.size(), 2000u);
    for (size_t length = 0; length < archive.size(); ++length) {
        SCOPED_TRACE(length);
        // Every length from 0 to one byte short; whether it opens is ignored, only the answers are
        // checked.
        expectCleanAnswers(archive.substr(0, length));
    }
    // The same through a file.
    const std::string cut = folder.write("cut.zip", archive.substr(0, archive.size() / 2));
    ZipFile zip(cut);
    EXPECT_FALSE(zip.isOpen());
}

TEST_F(DamagedZipTest, EveryFlippedByte) {
    size_t opened = 0;
    for (size_t at = 0; at < archive.size(); ++at) {
        SCOPED_TRACE(at);
        std::string damaged = archive;
        // XOR with 0x5a always changes the byte, since the mask is nonzero.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
        opened += expectCleanAnswers(damaged) ? 1 : 0;
    }
    // Most damage is in entry headers and data, where the archive still opens and must be read.
    EXPECT_GT(opened, archive.size() / 2);
}

TEST_F(DamagedZipTest, DamagedDataFailsItsChecksum) {
    // The stored entry's bytes sit in the archive as they are: change one of them.
    std::string damaged = archive;
    // The stored entry's contents are the first place this text appears, since no name contains
    // it.
    const size_t at = damaged.find("hello stored");
    ASSERT_NE(at, std::string::npos);
    damaged[at] = 'J';
    ZipFile* zip = ZipFile::createWithBuffer(damaged.data(), damaged.size());
    ASSERT_NE(zip, nullptr);
    // The entry's checksum no longer matches, so its read yields no data, while an undamaged entry
    // still reads in full.
    EXPECT_EQ(readEntry(*zip, "b/c.txt"), "<null>");
    EXPECT_EQ(readEntry(*zip, "d.txt"), "last one");
    delete zip;
}
