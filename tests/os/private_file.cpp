// Private files are replaced whole, with mode 0600, or not at all.

#include "os/files/FileLock.h"
#include "os/secrets/PrivateFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/kit/TestFiles.h"

using namespace zant;

namespace {

// Collects a folder's entry names, skipping every name that starts with a dot; a folder that
// cannot be opened gives an empty list.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Keeps only the permission and set-id bits (mask 07777), and gives 0 when stat fails, so a
// missing file can never match 0600.
mode_t modeOf(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(PrivateFile, ReplacesWholeWithPrivateMode) {
    testkit::TempFolder folder("zant-private");
    const std::string path = folder.write("state.txt", "old contents");
    // Starting from 0644 shows that the later 0600 comes from the replacement and is not kept from
    // the old file.
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(os::replacePrivateFile(path, "new"));
    EXPECT_EQ("new", testkit::readFile(path));
    EXPECT_EQ(0600u, modeOf(path));
}

TEST(PrivateFile, FailureLeavesTheOldFileAndNoTemporary) {
    testkit::TempFolder folder("zant-private");
    // The parent folder does not exist, so no file can be written there.
    EXPECT_FALSE(os::replacePrivateFile(folder.path() + "missing/state.txt", "x"));
    // A folder in the way cannot be replaced by a file.
    const std::string blocked = folder.path() + "blocked";
    ASSERT_EQ(0, mkdir(blocked.c_str(), 0700));
    folder.write("blocked/inside", "keep");
    EXPECT_FALSE(os::replacePrivateFile(blocked, "new"));
    EXPECT_EQ("keep", testkit::readFile(blocked + "/inside"));
    // Only "blocked" is left, so a failed replacement leaves no temporary file beside the target.
    EXPECT_EQ(std::vector<std::string>{"blocked"}, entriesOf(folder.path()));
}

TEST(FileLock, SecondHolderWaitsForTheFirst) {
    testkit::TempFolder folder("zant-lock");
    const std::string lockPath = folder.path() + "x.lock";
    std::atomic<bool> secondHeld{false};
    std::thread second;
    {
        os::FileLock first(lockPath);
        ASSERT_TRUE(first.isLocked());
        second = std::thread([&] {
            os::FileLock lock(lockPath);
            secondHeld = lock.isLocked();
        });
        // Gives the second thread 100 ms to reach its lock; it must still be waiting, because
        // first holds the lock until the end of this scope.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(secondHeld.load());
    }
    // Joined only after first has been destroyed, which releases the lock and lets the second
    // holder in.
    second.join();
    EXPECT_TRUE(secondHeld.load());
    // The lock file created by FileLock has mode 0600.
    EXPECT_EQ(0600u, modeOf(lockPath));
}

} // namespace
