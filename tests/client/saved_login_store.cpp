// The saved login in "zant_login.txt": protected on disk, legacy plain files migrated on first
// read, parsing rules, atomic private rewrites, failures that keep the old file or (when the
// key cannot be used) empty it, and writers in several processes at once.

#include "client/services/NativeBridge.h"
#include "client/services/ProtectedBlob.h"
#include "client/services/SavedLoginStore.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <lua.hpp>
#include <vector>

#include "tests/client/ServiceTestEnvironment.h"
#include "tests/kit/LogCapture.h"

using namespace zant;

namespace {

class SavedLogin : public ServiceTest {
protected:
    std::string path() const { return writable() + "zant_login.txt"; }
    std::string fileText() const { return testkit::readFile(path()); }
    void writeFile(const std::string& text) const { testkit::writeFileAtomically(path(), text); }

    std::string plainOfFile() const {
        std::string plain;
        EXPECT_EQ(ProtectedBlob::Unprotected, ProtectedBlob::unprotect(fileText(), plain));
        return plain;
    }
};

TEST_F(SavedLogin, PathIsInTheWritableFolder) {
    EXPECT_EQ(path(), SavedLoginStore::savedLoginPath());
}

TEST_F(SavedLogin, SetWritesOneProtectedStringInKeyOrder) {
    SavedLoginStore::set("tg_rt", "token one");
    SavedLoginStore::set("method", "telegram");
    const std::string text = fileText();
    EXPECT_TRUE(hasProtectedPrefix(text));
    EXPECT_EQ(std::string::npos, text.find('\n'));
    EXPECT_EQ(std::string::npos, text.find("token one"));
    EXPECT_EQ("method=telegram\ntg_rt=token one\n", plainOfFile());
    EXPECT_EQ("telegram", SavedLoginStore::get("method"));
    EXPECT_EQ("", SavedLoginStore::get("gg_rt"));
    struct stat info;
    ASSERT_EQ(0, stat(path().c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
}

TEST_F(SavedLogin, EmptyValueKeepsItsKey) {
    SavedLoginStore::set("gg_rt", "abc");
    SavedLoginStore::set("gg_rt", "");
    EXPECT_EQ("gg_rt=\n", plainOfFile());
}

TEST_F(SavedLogin, LegacyPlainFileIsMigratedOnFirstRead) {
    writeFile("method=google\r\ngg_rt=xyz\r\r\n");
    EXPECT_EQ("google", SavedLoginStore::get("method"));
    EXPECT_TRUE(hasProtectedPrefix(fileText()));
    EXPECT_EQ("gg_rt=xyz\nmethod=google\n", plainOfFile());
    EXPECT_EQ("xyz", SavedLoginStore::get("gg_rt"));
}

TEST_F(SavedLogin, LegacyFileWithoutEntriesStaysAsItIs) {
    writeFile("no entries here\nnor here");
    EXPECT_TRUE(SavedLoginStore::load().empty());
    EXPECT_EQ("no entries here\nnor here", fileText());
}

struct ParseCase {
    const char* text;
    SavedLoginMap entries;
};

TEST_F(SavedLogin, ParsingRules) {
    const ParseCase cases[] = {
        {"", {}},
        {"a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1\r\r\r\n", {{"a", "1"}}},                 // every trailing carriage return goes
        {" key =  value \n", {{" key ", "  value "}}}, // blanks stay
        {"=empty key\n", {{"", "empty key"}}},
        {"a=x=y\n", {{"a", "x=y"}}},            // the first "=" splits
        {"a=1\nnoequals\na=2\n", {{"a", "2"}}}, // later lines win
        {"a=1\n\n\nb=\n", {{"a", "1"}, {"b", ""}}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(c.entries, parseSavedLogin(c.text)) << c.text;
}

TEST_F(SavedLogin, UnreadableFileReadsEmptyAndNextSetReplacesIt) {
    SavedLoginStore::set("method", "google");
    ClientSettings::getInstance()->set("savedLoginEntropy", "changed");
    EXPECT_TRUE(SavedLoginStore::load().empty());
    EXPECT_EQ("", SavedLoginStore::get("method"));
    SavedLoginStore::set("tg_rt", "new");
    EXPECT_EQ("tg_rt=new\n", plainOfFile());
}

// A change that cannot be protected empties the file: the tokens it was clearing (or keeping)
// do not come back once the key can be used again.
TEST_F(SavedLogin, FailedProtectionEmptiesTheFile) {
    SavedLoginStore::set("tg_rt", "old-token");
    ASSERT_EQ(0, chmod(keyPath().c_str(), 0644)); // the key is refused from now on
    testkit::LogCapture log;
    SavedLoginStore::set("tg_rt", "");
    EXPECT_EQ("", fileText());
    EXPECT_TRUE(log.contains("saved login: the protection key cannot be used"));
    SavedLoginStore::set("method", "telegram");
    EXPECT_FALSE(SavedLoginStore::save({{"method", "x"}}));
    EXPECT_EQ("", fileText());
    chmod(keyPath().c_str(), 0600);
    EXPECT_EQ("", SavedLoginStore::get("tg_rt"));
    EXPECT_TRUE(SavedLoginStore::load().empty());
}

struct UnusableKey {
    const char* what;
    std::function<void(const std::string& keyPath)> spoil;
};

// A legacy plain file and a key that cannot be used: neither the first read nor a logout leaves
// the tokens in clear; the file is left empty, replaced whole with mode 0600.
TEST_F(SavedLogin, LegacyPlainFileWithAnUnusableKeyIsEmptiedNotKept) {
    const UnusableKey keys[] = {
        {"readable by others", [](const std::string& key) { chmod(key.c_str(), 0644); }},
        {"of the wrong size", [](const std::string& key) { testkit::writeFileAtomically(key, "short"); }},
    };
    for (const auto& key : keys) {
        ProtectedBlob::protect("make the key");
        key.spoil(keyPath());
        for (const char* operation : {"logout", "read"}) {
            writeFile("method=google\ngg_rt=LEGACY-SECRET\ntg_rt=LEGACY-SECRET-2\n");
            chmod(path().c_str(), 0644);
            if (std::string(operation) == "logout") {
                lua_State* L = luaL_newstate();
                luaL_openlibs(L);
                registerNativeBridge(L);
                ASSERT_EQ(0, luaL_dostring(L, "assert(zant_native('PlatformVastel', 'logout', {}) == true)"))
                    << lua_tostring(L, -1);
                lua_close(L);
            } else {
                EXPECT_EQ("google", SavedLoginStore::get("method")) << key.what;
            }
            EXPECT_EQ("", fileText()) << key.what << ", " << operation;
            struct stat info;
            ASSERT_EQ(0, stat(path().c_str(), &info));
            EXPECT_EQ(0600u, info.st_mode & 0777) << key.what << ", " << operation;
        }
        unlink(keyPath().c_str());
    }
}

struct RefusedEntry {
    const char* what;
    std::string key;
    std::string value;
};

// A value with a line break would come back cut short, its rest a line of its own; a key with
// "=" would come back split differently. Either is refused, logged without the value, and the
// file stays byte for byte.
TEST_F(SavedLogin, EntriesThatWouldNotReadBackAreRefused) {
    const RefusedEntry cases[] = {
        {"line feed in a refresh token", "tg_rt", "secret-a\nmethod=evil"},
        {"carriage return in a value", "gg_rt", "secret-b\r"},
        {"only a line break", "method", "\n"},
        {"\"=\" in a key", "tg=rt", "secret-c"},
        {"line feed in a key", "tg_rt\nmethod", "secret-d"},
    };
    SavedLoginStore::set("method", "google");
    SavedLoginStore::set("tg_rt", "good");
    const std::string before = fileText();
    for (const RefusedEntry& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::LogCapture log;
        SavedLoginStore::set(c.key, c.value);
        EXPECT_FALSE(SavedLoginStore::save({{"other", "fine"}, {c.key, c.value}}));
        EXPECT_EQ(before, fileText());
        ASSERT_EQ(2u, log.lines().size());
        EXPECT_EQ(log.lines()[0], log.lines()[1]);
        EXPECT_TRUE(log.contains("[ZANT] saved login: refused"));
        EXPECT_FALSE(log.contains("secret"));
    }
    EXPECT_EQ((SavedLoginMap{{"method", "google"}, {"tg_rt", "good"}}), SavedLoginStore::load());
}

TEST_F(SavedLogin, WritableFolderIsMadeWhenMissing) {
    const std::string fresh = folder.path() + "fresh/writable/";
    cocos2d::FileUtils::getInstance()->setWritablePath(fresh);
    SavedLoginStore::set("method", "google");
    EXPECT_TRUE(hasProtectedPrefix(testkit::readFile(fresh + "zant_login.txt")));
}

// Each process sets its own keys many times; with the lock, no change of any writer is lost.
TEST_F(SavedLogin, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 15;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int round = 0; round < kRounds; ++round)
                SavedLoginStore::set("w" + std::to_string(writer) + "_" + std::to_string(round), std::to_string(round));
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const SavedLoginMap entries = SavedLoginStore::load();
    EXPECT_EQ(static_cast<std::size_t>(kWriters * kRounds), entries.size());
    EXPECT_EQ("14", SavedLoginStore::get("w3_14"));
}

} // namespace
