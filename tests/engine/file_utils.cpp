/*
 * Tests the platform file utilities: search-path resolution and its cache, the writable path
 * chosen from environment variables, whole-file reads, writes that replace their target without
 * temporaries left over, and helpers for directories, renames, sizes and listings. Each test gets
 * a fresh singleton whose resource root is its own temporary folder, with a second temporary
 * folder for absolute paths outside that root. Two helpers change process-wide state and restore
 * it when destroyed: one swaps the log sink to collect lines, the other sets or unsets an
 * environment variable. Two tests use extra threads to check that readers only ever see whole
 * files and valid lookups.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "tests/kit/TestFiles.h"

using cocos2d::FileUtils;
using testkit::readFile;
using testkit::TempFolder;

namespace {

// Every test starts from a fresh FileUtils whose resource root is its own temporary folder.
class FileUtilsTest : public ::testing::Test {
protected:
    // Destroys any earlier singleton first so no search paths, cache or writable path carry over
    // from another test, then roots the new one in this test's folder.
    void SetUp() override {
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(root.path());
    }
    // Destroyed again so the next test, or any other code, does not inherit this test's settings.
    void TearDown() override { FileUtils::destroyInstance(); }

    // Returns bare file names in directory order, which is unspecified; tests only compare against
    // lists of one name, so the order does not matter there.
    std::vector<std::string> entriesOf(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // root serves as the resource root; outside supplies absolute paths that lie outside it.
    TempFolder root{"zant-files"};
    TempFolder outside{"zant-files-out"};
    FileUtils* files = nullptr;
};

// Collects log lines while alive.
class LogLines {
public:
    // Keeps the sink it replaces so the destructor can restore it; instances nest, since the later
    // one is destroyed first.
    LogLines() {
        _previous = cocos2d::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { cocos2d::setLogSink(_previous); }
    std::vector<std::string> lines;

private:
    cocos2d::LogSink _previous;
};

// Sets name to value, or unsets it when value is null, and on destruction restores the earlier
// value or unsets it if there was none. Only the name pointer is stored, so it must outlive the
// object, which string literals do.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv, because the pointer returned by getenv may not
        // stay valid once the environment changes.
        if (const char* old = std::getenv(name))
            _old = old, _had = true;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvOverride() { _had ? ::setenv(_name, _old.c_str(), 1) : ::unsetenv(_name); }

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

} // namespace

// Each case replaces the whole search list, adds any extra paths at the front or back, and checks
// both lookup and existence for one file name.
TEST_F(FileUtilsTest, SearchOrder) {
    root.write("x.txt", "root");
    root.write("only-root.txt", "root");
    root.write("a/x.txt", "a");
    root.write("b/x.txt", "b");
    root.write("b/sub/z.txt", "b");
    outside.write("x.txt", "outside");
    const std::string out = outside.path();

    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::vector<std::pair<std::string, bool>> added; // path, front
        std::string file;
        std::string expected; // relative to the root, or "" for not found
    };
    const std::vector<Case> cases = {
        {"first path wins", {"a", "b"}, {}, "x.txt", "a/x.txt"},
        {"order follows the list", {"b", "a"}, {}, "x.txt", "b/x.txt"},
        {"trailing slash is the same path", {"a/", "b/"}, {}, "x.txt", "a/x.txt"},
        {"empty list falls back to the root", {}, {}, "x.txt", "x.txt"},
        {"root is the last fallback", {"a", "b"}, {}, "only-root.txt", "only-root.txt"},
        {"nested names", {"a", "b"}, {}, "sub/z.txt", "b/sub/z.txt"},
        {"appended path comes after", {"a"}, {{"b", false}}, "x.txt", "a/x.txt"},
        {"front insertion comes first", {"a"}, {{"b", true}}, "x.txt", "b/x.txt"},
        {"absolute search path", {out, "a"}, {}, "x.txt", "@x.txt"},
        {"absolute path added in front", {"a"}, {{out, true}}, "x.txt", "@x.txt"},
        {"missing file", {"a", "b"}, {}, "nope.txt", ""},
        {"folder is not a file", {}, {}, "a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files->setSearchPaths(c.paths);
        for (const auto& added : c.added)
            files->addSearchPath(added.first, added.second);
        std::string expected;
        if (!c.expected.empty())
            expected = c.expected[0] == '@' ? out + c.expected.substr(1) : root.path() + c.expected;
        EXPECT_EQ(files->fullPathForFilename(c.file), expected);
        // Existence must agree with lookup, including false for a folder name such as "a".
        EXPECT_EQ(files->isFileExist(c.file), !expected.empty());
    }
}

// Relative entries are joined to the root, absolute ones kept, each ends with a separator, and the
// root is appended last; the original list keeps the strings as given.
TEST_F(FileUtilsTest, SearchPathsAreResolvedAndEndWithTheRoot) {
    files->setSearchPaths({"res", outside.path() + "abs", root.path() + "direct/"});
    const std::vector<std::string> expected = {root.path() + "res/", outside.path() + "abs/", root.path() + "direct/",
                                               root.path()};
    EXPECT_EQ(files->getSearchPaths(), expected);
    EXPECT_EQ(files->getOriginalSearchPaths(),
              (std::vector<std::string>{"res", outside.path() + "abs", root.path() + "direct/"}));

    // A list that names the root keeps it where it is, once.
    files->setSearchPaths({root.path(), "res"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{root.path(), root.path() + "res/"}));

    // Saving and restoring the list round-trips.
    files->setSearchPaths({"a", "b"});
    const auto saved = files->getSearchPaths();
    files->addSearchPath("front", true);
    // Passing back an already resolved list must not add the root a second time or re-join its
    // absolute entries.
    files->setSearchPaths(saved);
    EXPECT_EQ(files->getSearchPaths(), saved);
}

TEST_F(FileUtilsTest, AbsoluteNamesAreReturnedWhenTheyExist) {
    const std::string file = outside.write("abs.txt", "x");
    EXPECT_EQ(files->fullPathForFilename(file), file);
    EXPECT_EQ(files->fullPathForFilename(outside.path() + "missing.txt"), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");
    EXPECT_TRUE(files->isAbsolutePath("/a"));
    EXPECT_FALSE(files->isAbsolutePath("a/b"));
    EXPECT_FALSE(files->isAbsolutePath(""));
}

// Relative search paths are re-resolved against a new root. The root is set without its trailing
// separator and read back with it, so the setter adds the separator.
TEST_F(FileUtilsTest, ChangingTheRootMovesRelativeSearchPaths) {
    root.write("res/x.txt", "first");
    outside.write("res/x.txt", "second");
    files->setSearchPaths({"res"});
    EXPECT_EQ(files->fullPathForFilename("x.txt"), root.path() + "res/x.txt");
    files->setDefaultResourceRootPath(outside.path().substr(0, outside.path().size() - 1));
    EXPECT_EQ(files->getDefaultResourceRootPath(), outside.path());
    EXPECT_EQ(files->fullPathForFilename("x.txt"), outside.path() + "res/x.txt");
}

// Lookups are cached: after the file in a is deleted, the old path is still returned until the
// cache is purged. Adding or replacing search paths must also drop the cache, which the last two
// lookups check.
TEST_F(FileUtilsTest, CacheIsPurgedWhenSearchPathsChange) {
    const std::string inA = root.write("a/x.txt", "a");
    root.write("b/x.txt", "b");
    files->setSearchPaths({"a", "b"});
    ASSERT_EQ(files->fullPathForFilename("x.txt"), inA);

    // A resolved name is remembered until the search paths change.
    ASSERT_EQ(::unlink(inA.c_str()), 0);
    EXPECT_EQ(files->fullPathForFilename("x.txt"), inA);
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("x.txt"), root.path() + "b/x.txt");

    const std::string inC = root.write("c/x.txt", "c");
    files->addSearchPath("c", true);
    // With c put in front its copy wins; then with the list b, c the copy in b wins, so neither
    // answer can come from the cache.
    EXPECT_EQ(files->fullPathForFilename("x.txt"), inC);
    files->setSearchPaths({"b", "c"});
    EXPECT_EQ(files->fullPathForFilename("x.txt"), root.path() + "b/x.txt");
}

// isFileExist stays silent for a missing file, while fullPathForFilename logs one line naming it,
// but only while popup notify is on, which is the default. The first collector sits in its own
// scope, so the original sink is back before the second one is made.
TEST_F(FileUtilsTest, MissingFileIsLoggedOnlyWithPopupNotify) {
    EXPECT_TRUE(files->isPopupNotify());
    {
        LogLines log;
        EXPECT_FALSE(files->isFileExist("missing.png"));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("missing.png"), std::string::npos);
    }
    files->setPopupNotify(false);
    EXPECT_FALSE(files->isPopupNotify());
    LogLines log;
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    EXPECT_TRUE(log.lines.empty());
}

// Directory names resolve through the search paths and the root: "ui" is found under res, and
// "res" under the root itself. An absolute path with a trailing slash also counts, and a plain
// file never does.
TEST_F(FileUtilsTest, DirectoriesAreFoundThroughSearchPaths) {
    ASSERT_TRUE(files->createDirectory(root.path() + "res/ui"));
    files->setSearchPaths({"res"});
    EXPECT_TRUE(files->isDirectoryExist("ui"));
    EXPECT_TRUE(files->isDirectoryExist("res"));
    EXPECT_TRUE(files->isDirectoryExist(root.path() + "res/ui/"));
    EXPECT_FALSE(files->isDirectoryExist("nope"));
    EXPECT_FALSE(files->isDirectoryExist(""));
    root.write("res/file", "x");
    EXPECT_FALSE(files->isDirectoryExist("file"));
}

// An absolute XDG_DATA_HOME puts the writable path in a subfolder under it, which must exist and
// be created with mode 0700, owner only. The instance is destroyed and made again because the one
// from SetUp existed before the variable changed.
TEST_F(FileUtilsTest, WritablePathDefaultsToXdgDataHome) {
    const std::string xdg = outside.path() + "xdg";
    EnvOverride env("XDG_DATA_HOME", xdg.c_str());
    FileUtils::destroyInstance();
    const std::string path = FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(path, xdg + "/zant-client/");
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A relative XDG_DATA_HOME is treated like an unset one; both fall back to HOME/.local/share. The
// overrides are destroyed in reverse order, so each restores the value the previous one set.
TEST_F(FileUtilsTest, WritablePathFallsBackToHome) {
    EnvOverride xdg("XDG_DATA_HOME", "relative/ignored");
    EnvOverride home("HOME", (outside.path() + "home").c_str());
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), outside.path() + "home/.local/share/zant-client/");
    EnvOverride noXdg("XDG_DATA_HOME", nullptr);
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), outside.path() + "home/.local/share/zant-client/");
}

// An explicit writable path gets a trailing separator if it lacks one; an empty one goes back to
// the default derived from XDG_DATA_HOME.
TEST_F(FileUtilsTest, WritablePathOverride) {
    EnvOverride env("XDG_DATA_HOME", (outside.path() + "xdg").c_str());
    files->setWritablePath("/some/where");
    EXPECT_EQ(files->getWritablePath(), "/some/where/");
    files->setWritablePath(root.path());
    EXPECT_EQ(files->getWritablePath(), root.path());
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), outside.path() + "xdg/zant-client/");
}

TEST_F(FileUtilsTest, ReadsWholeFiles) {
    // The length is passed explicitly because the literal starts with a zero byte, which would
    // otherwise end the string at once; all three readers must return every byte.
    const std::string binary("\x00\x01zip\xff\n", 7);
    root.write("data/bin", binary);
    root.write("empty", "");
    files->setSearchPaths({"data"});

    ssize_t size = -1;
    unsigned char* bytes = files->getFileData("bin", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), binary);
    // getFileData's buffer is released with free, so it must come from the C allocator.
    std::free(bytes);

    EXPECT_EQ(files->getStringFromFile("bin"), binary);
    const cocos2d::Data data = files->getDataFromFile(root.path() + "data/bin");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getBytes()), data.getSize()), binary);

    // An existing empty file reads as a valid empty buffer; a missing one as nothing.
    bytes = files->getFileData("empty", "rb", &size);
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0);
    std::free(bytes);
    // Preset to a nonzero value to show that a failed read sets size to 0 rather than leaving it
    // untouched.
    size = 77;
    EXPECT_EQ(files->getFileData("missing", "rb", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(files->getDataFromFile("missing").isNull());
    EXPECT_EQ(files->getStringFromFile("missing"), "");
}

// Passing a write mode to getFileData must still only read; the file keeps its contents.
TEST_F(FileUtilsTest, ReadModeNeverTruncates) {
    const std::string file = root.write("keep.txt", "contents");
    ssize_t size = 0;
    std::free(files->getFileData("keep.txt", "wb", &size));
    EXPECT_EQ(readFile(file), "contents");
}

// Each write replaces the whole file, with text, with binary data holding a zero byte, and with an
// empty string, and afterwards the folder holds only the target, with no temporary file beside it.
TEST_F(FileUtilsTest, WritesReplaceFilesAndLeaveNoTemporaries) {
    const std::string target = root.path() + "state.json";
    EXPECT_TRUE(files->writeStringToFile("first", target));
    EXPECT_EQ(readFile(target), "first");

    cocos2d::Data data;
    const std::string second("sec\0nd", 6);
    data.copy(reinterpret_cast<const unsigned char*>(second.data()), 6);
    EXPECT_TRUE(files->writeDataToFile(data, target));
    EXPECT_EQ(readFile(target), second);
    EXPECT_EQ(entriesOf(root.path()), std::vector<std::string>{"state.json"});

    EXPECT_TRUE(files->writeStringToFile("", target));
    EXPECT_EQ(readFile(target), "");
}

TEST_F(FileUtilsTest, FailedWritesLeaveNothingBehind) {
    ASSERT_TRUE(files->createDirectory(root.path() + "folder"));
    root.write("folder/inside", "kept");
    // The target is a folder: the final rename fails, and the temporary file goes too.
    EXPECT_FALSE(files->writeStringToFile("data", root.path() + "folder"));
    EXPECT_EQ(readFile(root.path() + "folder/inside"), "kept");
    EXPECT_EQ(entriesOf(root.path()), std::vector<std::string>{"folder"});
    // The target's folder does not exist.
    EXPECT_FALSE(files->writeStringToFile("data", root.path() + "missing/file"));
    // An empty target fails as well, and the listing afterwards still shows only the folder.
    EXPECT_FALSE(files->writeStringToFile("data", ""));
    EXPECT_EQ(entriesOf(root.path()), std::vector<std::string>{"folder"});
}

// A writer thread alternates two sizes 60 times while this thread reads; every read must match one
// whole version, never a mix or a cut-off file. The 30-second deadline ends the loop if the writer
// stalls, and at the end only the target is left in the folder.
TEST_F(FileUtilsTest, ReadersNeverSeeAHalfWrittenFile) {
    const std::string target = root.path() + "big.bin";
    const std::string first(256 * 1024, 'a');
    const std::string second(512 * 1024, 'b');
    ASSERT_TRUE(files->writeStringToFile(first, target));

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 60; ++i)
            files->writeStringToFile(i % 2 ? first : second, target);
        done = true;
    });
    int reads = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        const std::string seen = readFile(target);
        ASSERT_TRUE(seen == first || seen == second) << "size " << seen.size();
        ++reads;
    }
    writer.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(entriesOf(root.path()), std::vector<std::string>{"big.bin"});
}

// createDirectory makes missing parents and succeeds on a folder that already exists; it fails
// when a part of the path is a file, or when the path is empty.
TEST_F(FileUtilsTest, CreateAndRemoveDirectoriesRecursively) {
    const std::string deep = root.path() + "a/b/c";
    EXPECT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->isDirectoryExist(deep));
    EXPECT_TRUE(files->createDirectory(deep + "/")); // already there
    root.write("a/file", "x");
    EXPECT_FALSE(files->createDirectory(root.path() + "a/file/sub"));
    EXPECT_FALSE(files->createDirectory(""));

    root.write("a/b/c/leaf.txt", "x");
    root.write("a/b/mid.txt", "x");
    // A link inside the tree goes, the folder it points to stays.
    const std::string kept = outside.write("kept/precious.txt", "keep me");
    ASSERT_EQ(::symlink((outside.path() + "kept").c_str(), (root.path() + "a/b/link").c_str()), 0);

    // Recursive removal given a trailing separator; the link inside is deleted as an entry, not
    // followed into the folder it points to.
    EXPECT_TRUE(files->removeDirectory(root.path() + "a/"));
    EXPECT_FALSE(files->isDirectoryExist(root.path() + "a"));
    EXPECT_EQ(readFile(kept), "keep me");
    EXPECT_FALSE(files->removeDirectory(root.path() + "a")); // gone already
}

// removeDirectory returns false and changes nothing for a plain file, a link to a folder, the
// filesystem root and an empty path. A trailing slash on the link would normally resolve through
// it to the target.
TEST_F(FileUtilsTest, RemoveDirectoryRefusesFilesLinksAndTheRoot) {
    const std::string file = root.write("plain", "x");
    EXPECT_FALSE(files->removeDirectory(file));
    EXPECT_EQ(readFile(file), "x");
    outside.write("target/inner.txt", "x");
    ASSERT_EQ(::symlink((outside.path() + "target").c_str(), (root.path() + "link").c_str()), 0);
    EXPECT_FALSE(files->removeDirectory(root.path() + "link/"));
    EXPECT_EQ(readFile(outside.path() + "target/inner.txt"), "x");
    EXPECT_FALSE(files->removeDirectory("/"));
    EXPECT_FALSE(files->removeDirectory(""));
}

// removeFile deletes once, then fails on the file that is now missing, and refuses a folder.
TEST_F(FileUtilsTest, RemoveFile) {
    const std::string file = root.write("gone.txt", "x");
    EXPECT_TRUE(files->removeFile(file));
    EXPECT_FALSE(files->isFileExist(file));
    EXPECT_FALSE(files->removeFile(file));
    ASSERT_TRUE(files->createDirectory(root.path() + "dir"));
    EXPECT_FALSE(files->removeFile(root.path() + "dir"));
}

// The three-argument form joins the folder with two names and overwrites an existing target; the
// two-argument form takes full paths and overwrites as well.
TEST_F(FileUtilsTest, RenameReplacesAnExistingTarget) {
    root.write("pkg/p.zip.temp", "new");
    root.write("pkg/p.zip", "old");
    // Folder given without its trailing separator.
    EXPECT_TRUE(files->renameFile(root.path() + "pkg", "p.zip.temp", "p.zip"));
    EXPECT_EQ(readFile(root.path() + "pkg/p.zip"), "new");
    EXPECT_FALSE(files->isFileExist(root.path() + "pkg/p.zip.temp"));

    const std::string from = root.write("one", "1");
    const std::string to = root.write("two", "2");
    EXPECT_TRUE(files->renameFile(from, to));
    EXPECT_EQ(readFile(to), "1");

    // A missing source changes nothing.
    EXPECT_FALSE(files->renameFile(root.path(), "absent", "two"));
    EXPECT_EQ(readFile(to), "1");
}

// Sizes are found by absolute or searched name; -1 for a missing file and for a folder, 0 for an
// empty file.
TEST_F(FileUtilsTest, FileSize) {
    const std::string file = root.write("res/sized.bin", std::string(1234, 'z'));
    root.write("res/empty", "");
    files->setSearchPaths({"res"});
    EXPECT_EQ(files->getFileSize(file), 1234);
    EXPECT_EQ(files->getFileSize("sized.bin"), 1234);
    EXPECT_EQ(files->getFileSize("empty"), 0);
    EXPECT_EQ(files->getFileSize(root.path() + "res/missing.temp"), -1);
    EXPECT_EQ(files->getFileSize("missing"), -1);
    EXPECT_EQ(files->getFileSize(root.path() + "res"), -1);
}

// Entries come back as full paths in name order, with folders marked by a trailing slash, although
// b.txt was written before a.txt; the relative name "list" resolves through the root.
TEST_F(FileUtilsTest, ListFiles) {
    root.write("list/b.txt", "x");
    root.write("list/a.txt", "x");
    ASSERT_TRUE(files->createDirectory(root.path() + "list/sub"));
    const std::string list = root.path() + "list/";
    EXPECT_EQ(files->listFiles("list"), (std::vector<std::string>{list + "a.txt", list + "b.txt", list + "sub/"}));
    EXPECT_TRUE(files->listFiles("missing").empty());
}

// Four threads resolve x.txt while this thread flips the search order 2000 times; every answer
// must be one of the two real copies, never empty and never a mixed path. Failures are counted
// rather than asserted, so every reader runs until stop and is joined.
TEST_F(FileUtilsTest, LookupsWhileSearchPathsChangeOnAnotherThread) {
    const std::string inA = root.write("a/x.txt", "a");
    const std::string inB = root.write("b/x.txt", "b");
    files->setSearchPaths({"a", "b"});
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::string found = files->fullPathForFilename("x.txt");
                if (found != inA && found != inB)
                    ++bad;
            }
        });
    }
    for (int i = 0; i < 2000; ++i)
        files->setSearchPaths(i % 2 ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"b", "a"});
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(bad, 0);
}
