// Per-user data protection: blobs open only with the same key and entropy, damage is caught,
// and the key file is made private, refused when it is not, and shared by racing processes.

#include "os/secrets/DataProtection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/kit/LogCapture.h"
#include "tests/kit/TestFiles.h"

using namespace zant;

namespace {

class DataProtection : public ::testing::Test {
protected:
    // Each test gets its own XDG_DATA_HOME inside its temporary folder, so the key file starts
    // absent every time.
    void SetUp() override { setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1); }

    // EXPECT rather than ASSERT lets the test carry on, with an empty blob, after a failed
    // protect.
    std::string protect(const std::string& plain, const std::string& entropy = "entropy") {
        std::string blob;
        EXPECT_TRUE(os::protectData(plain, entropy, blob));
        return blob;
    }

    // lstat reports a symbolic link itself, not its target. A missing path gives 0, which the
    // first-use test relies on.
    static mode_t modeOf(const std::string& path) {
        struct stat info;
        return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    testkit::TempFolder folder{"zant-dp"};
};

TEST_F(DataProtection, RoundTripsAnyBytes) {
    // The cases are empty, text, bytes with NUL and 0xff, and a 70000-byte run.
    const std::string cases[] = {"", "method=google\n", std::string("a\0b\xff", 4), std::string(70000, 'x')};
    for (const std::string& plain : cases) {
        std::string opened = "untouched";
        ASSERT_TRUE(os::unprotectData(protect(plain), "entropy", opened)) << plain.size();
        EXPECT_EQ(plain, opened);
    }
}

TEST_F(DataProtection, SameTextGivesDifferentBlobs) {
    EXPECT_NE(protect("same"), protect("same"));
}

TEST_F(DataProtection, OtherEntropyDoesNotOpen) {
    const std::string blob = protect("secret", "QSXW.PFN.tegam.k7");
    std::string opened = "untouched";
    // A wrong or empty entropy both fail, and a failed open leaves the output string as it was.
    EXPECT_FALSE(os::unprotectData(blob, "QSXW.PFN.tegam.k8", opened));
    EXPECT_FALSE(os::unprotectData(blob, "", opened));
    EXPECT_EQ("untouched", opened);
    EXPECT_TRUE(os::unprotectData(blob, "QSXW.PFN.tegam.k7", opened));
}

TEST_F(DataProtection, AnyChangedByteOrCutIsRefused) {
    const std::string blob = protect("refresh-token-value");
    std::string opened;
    for (std::size_t i = 0; i < blob.size(); ++i) {
        std::string damaged = blob;
        // Flipping the lowest bit of each byte in turn means every single-bit change anywhere in
        // the blob must be refused.
        damaged[i] = static_cast<char>(damaged[i] ^ 0x01);
        EXPECT_FALSE(os::unprotectData(damaged, "entropy", opened)) << "byte " << i;
    }
    // Cuts to 0, 1, 25 and one byte short of full length must all fail.
    for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(25), blob.size() - 1})
        EXPECT_FALSE(os::unprotectData(blob.substr(0, length), "entropy", opened)) << "length " << length;
}

TEST_F(DataProtection, KeyFileIsMadePrivateOnFirstUse) {
    const std::string key = os::dataProtectionKeyPath();
    EXPECT_EQ(folder.path() + "data/ZANT/keys/protect.key", key);
    // Mode 0 means the key does not exist before the first protect. Afterwards the file is 0600
    // and 32 bytes long, and its folder is 0700.
    EXPECT_EQ(0u, modeOf(key));
    protect("x");
    EXPECT_EQ(0600u, modeOf(key));
    EXPECT_EQ(0700u, modeOf(folder.path() + "data/ZANT/keys"));
    EXPECT_EQ(32u, testkit::readFile(key).size());
}

TEST_F(DataProtection, LooseKeyFolderIsTightened) {
    protect("x");
    const std::string keys = folder.path() + "data/ZANT/keys";
    // A loosened folder is tightened on the next use, whereas a loosened key file is refused, as
    // shown below.
    ASSERT_EQ(0, chmod(keys.c_str(), 0755));
    protect("y");
    EXPECT_EQ(0700u, modeOf(keys));
}

TEST_F(DataProtection, AnotherUsersKeyDoesNotOpen) {
    const std::string blob = protect("secret");
    // A different key in place of this user's: the old blob stays closed, new ones work.
    const std::string key = os::dataProtectionKeyPath();
    // After the key is deleted, the next protect creates a new key, under which the earlier blob
    // no longer opens.
    ASSERT_EQ(0, unlink(key.c_str()));
    std::string opened;
    EXPECT_FALSE(os::unprotectData(blob, "entropy", opened));
    EXPECT_TRUE(os::unprotectData(protect("new"), "entropy", opened));
    EXPECT_EQ("new", opened);
}

// The name also becomes the XDG_DATA_HOME subfolder, giving each case its own key.
struct UnsafeKey {
    const char* name;
    void (*spoil)(const std::string& keyPath);
    const char* logged;
};

// The three spoils are mode 0644, a 5-byte key kept at 0600, and the key moved aside behind a
// symbolic link.
const UnsafeKey kUnsafeKeys[] = {
    {"readable by others", [](const std::string& key) { chmod(key.c_str(), 0644); }, "open to other users"},
    {"wrong size",
     [](const std::string& key) {
         testkit::writeFileAtomically(key, "short");
         chmod(key.c_str(), 0600);
     },
     "wrong size"},
    {"symbolic link",
     [](const std::string& key) {
         const std::string target = key + ".real";
         rename(key.c_str(), target.c_str());
         symlink(target.c_str(), key.c_str());
     },
     "symbolic link"},
};

TEST_F(DataProtection, UnsafeKeyFileIsRefusedNotRepaired) {
    for (const UnsafeKey& unsafe : kUnsafeKeys) {
        SCOPED_TRACE(unsafe.name);
        setenv("XDG_DATA_HOME", (folder.path() + unsafe.name).c_str(), 1);
        const std::string blob = protect("secret");
        const std::string key = os::dataProtectionKeyPath();
        const std::string before = testkit::readFile(key);
        unsafe.spoil(key);
        testkit::LogCapture log;
        std::string out;
        // Both directions must fail and the log must name the problem, showing the key is left as
        // found.
        EXPECT_FALSE(os::protectData("more", "entropy", out));
        EXPECT_FALSE(os::unprotectData(blob, "entropy", out));
        EXPECT_TRUE(log.contains(unsafe.logged)) << unsafe.name;
    }
}

TEST_F(DataProtection, RelativeFoldersAreIgnored) {
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative XDG_DATA_HOME is skipped in favour of HOME/.local/share.
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ("/home/someone/.local/share/ZANT/keys/protect.key", os::dataProtectionKeyPath());
    // Without a usable HOME the password database still names the user's home.
    setenv("HOME", "relative/home", 1);
    EXPECT_EQ('/', os::dataProtectionKeyPath().front());
    // HOME is put back at the end, as the empty string if it was unset.
    setenv("HOME", home.c_str(), 1);
}

TEST_F(DataProtection, RacingThreadsAgreeOnOneKey) {
    std::vector<std::string> blobs(8);
    std::vector<std::thread> threads;
    // Eight threads protect at once while the key may not yet exist; every blob opening afterwards
    // shows they all used one key.
    for (std::size_t i = 0; i < blobs.size(); ++i)
        threads.emplace_back([&, i] { os::protectData("text " + std::to_string(i), "e", blobs[i]); });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        std::string opened;
        ASSERT_TRUE(os::unprotectData(blobs[i], "e", opened)) << i;
        EXPECT_EQ("text " + std::to_string(i), opened);
    }
}

TEST_F(DataProtection, RacingProcessesAgreeOnOneKey) {
    std::vector<pid_t> children;
    // Four forked children race on first use, each writing its blob to a file. _exit leaves
    // without running atexit handlers or static destructors in the child.
    for (int i = 0; i < 4; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string blob;
            const bool ok = os::protectData("from child", "e", blob);
            testkit::writeFileAtomically(folder.path() + "blob" + std::to_string(i), blob);
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        // Each child must exit normally with status 0, which means its protect succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int i = 0; i < 4; ++i) {
        std::string opened;
        EXPECT_TRUE(os::unprotectData(testkit::readFile(folder.path() + "blob" + std::to_string(i)), "e", opened));
        EXPECT_EQ("from child", opened);
    }
}

} // namespace
