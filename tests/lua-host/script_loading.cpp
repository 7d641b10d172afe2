// Script files, required modules and preloaded archives, plain and encrypted.
#include "LuaStackTestKit.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include <zip.h>

#include "engine/platform/FileUtils.h"
#include "tests/kit/TestFiles.h"

using namespace cocos2d;
using luastacktest::LuaHostTest;

namespace {

// The key is exactly 16 bytes. The sign is the prefix that marks encrypted content.
const std::string kKey = "0123456789abcdef";
const std::string kSign = "ZANTSG";

// The producing side, written from the cipher's published description: zero-padded words,
// the length appended as one more word, all words encrypted at once.
std::string testEncrypt(const std::string& plain, std::string key) {
    // A shorter key is padded with zero bytes and a longer one cut to 16, so sealed("...",
    // "short") matches the loader given the 5-byte key.
    key.resize(16, '\0');
    uint32_t k[4];
    for (int i = 0; i < 4; ++i) {
        k[i] = 0;
        for (int b = 0; b < 4; ++b)
            k[i] |= uint32_t(uint8_t(key[4 * i + b])) << (8 * b);
    }
    // The word count is ceil(size / 4) plus one word for the length. For example, 11 bytes give 3
    // + 1 = 4 words, or 16 output bytes.
    std::vector<uint32_t> v((plain.size() + 3) / 4 + 1, 0);
    for (size_t i = 0; i < plain.size(); ++i)
        v[i / 4] |= uint32_t(uint8_t(plain[i])) << (8 * (i % 4));
    // The plain byte count goes into the last word, after the zero-padded data words.
    v.back() = uint32_t(plain.size());
    const uint32_t n = uint32_t(v.size());
    // There are 6 + 52 / n rounds, so 4 words give 6 + 13 = 19 rounds.
    uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1], y, e, p;
    do {
        sum += 0x9e3779b9;
        e = (sum >> 2) & 3;
        for (p = 0; p < n; p++) {
            y = v[(p + 1) % n];
            z = v[p] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)));
        }
    } while (--rounds);
    // The words are written out lowest byte first, so the output is 4 * n bytes long.
    std::string out;
    for (uint32_t w : v)
        for (int b = 0; b < 4; ++b)
            out.push_back(char(w >> (8 * b)));
    return out;
}

// The sign followed by the encrypted bytes, with the default key that encryptionOn also uses.
std::string sealed(const std::string& plain, const std::string& key = kKey) {
    return kSign + testEncrypt(plain, key);
}

class ScriptLoading : public LuaHostTest {
protected:
    // Search paths are narrowed to the temp folder and cached lookups are purged, so FileUtils
    // finds only the files this test writes. TearDown restores both.
    void SetUp() override {
        LuaHostTest::SetUp();
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({folder.path()});
        FileUtils::getInstance()->purgeCachedEntries();
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        FileUtils::getInstance()->purgeCachedEntries();
        LuaHostTest::TearDown();
    }

    void file(const std::string& name, const std::string& contents) {
        const std::string path = folder.path() + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Written in binary mode, so sealed bytes reach the file unchanged.
        std::ofstream(path, std::ios::binary) << contents;
    }

    void encryptionOn() { stack->setScriptKeyAndSign(kKey.data(), int(kKey.size()), kSign.data(), int(kSign.size())); }

    // Compiles bytes through loadChunk and runs them; "" when it ran, else the load error.
    std::string loadAndRun(const std::string& bytes) {
        // The stack top is restored on every path, so a failure leaves no message behind.
        const int top = lua_gettop(L);
        std::string error;
        // A load error is returned as is, while a run error gets the "run: " prefix, so rows can
        // tell the two apart.
        if (stack->loadChunk(L, bytes.data(), int(bytes.size()), "chunk") != 0) {
            error = lua_tostring(L, -1);
        } else if (lua_pcall(L, 0, 0, 0) != 0) {
            error = std::string("run: ") + lua_tostring(L, -1);
        }
        lua_settop(L, top);
        return error;
    }

    std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
        // The archive is built with minizip, deflating each entry, then read back as bytes, and
        // the file is removed.
        const std::string path = folder.path() + "build.zip";
        zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
        for (const auto& entry : entries) {
            zipOpenNewFileInZip(zip, entry.first.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            zipWriteInFileInZip(zip, entry.second.data(), unsigned(entry.second.size()));
            zipCloseFileInZip(zip);
        }
        zipClose(zip, nullptr);
        const std::string bytes = testkit::readFile(path);
        std::filesystem::remove(path);
        return bytes;
    }

    testkit::TempFolder folder{"luastack-load"};
    std::vector<std::string> savedSearchPaths;
};

struct FileChoice {
    const char* name;
    const char* requested;
    std::vector<std::string> present;
    const char* loaded; // nullptr: nothing runs
};

class RunScriptFileNaming : public ScriptLoading, public ::testing::WithParamInterface<FileChoice> {};

// Each present file sets loaded to its own name and returns 1. runScriptFile answers that 1, or 0
// when no file runs.
TEST_P(RunScriptFileNaming, PicksTheFile) {
    for (const std::string& name : GetParam().present) {
        file(name, "loaded = '" + name + "'; return 1");
    }
    const int result = engine->runScriptFile(GetParam().requested);
    EXPECT_EQ(lua_gettop(L), 0);
    if (GetParam().loaded) {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(eval("loaded"), GetParam().loaded);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(eval("loaded"), "nil");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Suffixes, RunScriptFileNaming,
    ::testing::Values(FileChoice{"lua_before_luac", "src/main.lua", {"src/main.lua", "src/main.luac"}, "src/main.lua"},
                      FileChoice{"only_luac", "src/main.lua", {"src/main.luac"}, "src/main.luac"},
                      FileChoice{"cut_at_luac", "a.luac.bak", {"a.lua", "a.luac", "a.luac.bak"}, "a.lua"},
                      FileChoice{"cut_at_luac_compiled", "a.luac.bak", {"a.luac", "a.luac.bak"}, "a.luac"},
                      FileChoice{"other_suffix_kept", "a.lua.txt", {"a.lua.txt", "a.lua.txt.lua"}, "a.lua.txt.lua"},
                      FileChoice{"bare_name", "a.lua.txt", {"a.lua.txt"}, "a.lua.txt"},
                      FileChoice{"missing", "nothing.lua", {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A syntax error answers 0 and leaves the stack empty.
TEST_F(ScriptLoading, RunScriptFileWithASyntaxErrorAnswersZero) {
    file("bad.lua", "this is not lua");
    EXPECT_EQ(stack->runScriptFile("bad.lua"), 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

struct ModuleChoice {
    const char* name;
    const char* packagePath;
    const char* module;
    std::vector<std::string> present;
    const char* loaded; // nullptr: require fails
};

class RequireNaming : public ScriptLoading, public ::testing::WithParamInterface<ModuleChoice> {};

TEST_P(RequireNaming, FindsTheModuleFile) {
    for (const std::string& name : GetParam().present) {
        // chunk records the source name the loader gave, which the rows expect to equal the
        // relative file path.
        file(name, "loaded = '" + name + "'; chunk = debug.getinfo(1, 'S').source; return true");
    }
    lua(std::string("package.path = '") + GetParam().packagePath + "'");
    lua(std::string("ok, message = pcall(require, '") + GetParam().module + "')");
    if (GetParam().loaded) {
        EXPECT_EQ(eval("ok"), "true") << eval("message");
        EXPECT_EQ(eval("loaded"), GetParam().loaded);
        EXPECT_EQ(eval("chunk"), GetParam().loaded);
    } else {
        EXPECT_EQ(eval("ok"), "false");
        EXPECT_EQ(eval("loaded"), "nil");
    }
}

// Unlike runScriptFile, require tries .luac before .lua. A trailing ".lua" is dropped from the
// module name, later path entries are tried in turn, and an entry without "?.lua" finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, RequireNaming,
    ::testing::Values(
        ModuleChoice{"luac_first",
                     "./src/?.lua",
                     "game.ui.main",
                     {"src/game/ui/main.lua", "src/game/ui/main.luac"},
                     "src/game/ui/main.luac"},
        ModuleChoice{"lua_second", "./src/?.lua", "game.ui.main", {"src/game/ui/main.lua"}, "src/game/ui/main.lua"},
        ModuleChoice{"suffix_stripped_first", "./src/?.lua", "x.lua", {"src/x.lua"}, "src/x.lua"},
        ModuleChoice{"later_entry", "nowhere/?.lua;lib/?.lua", "util", {"lib/util.lua"}, "lib/util.lua"},
        ModuleChoice{"entry_without_mark", "src/?/init.lua", "pkg", {"src/pkg/init.lua"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChunkCase {
    const char* name;
    bool decrypting;
    std::string bytes;
    const char* ran;       // value of `ran` afterwards ("nil": the chunk did nothing)
    const char* errorPart; // nullptr: loads and runs
};

class LoadChunk : public ScriptLoading, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(LoadChunk, DecryptsOnlySignedChunksWhenOn) {
    if (GetParam().decrypting) {
        encryptionOn();
    }
    // With decryption on, the sign followed by 0, 1 or 4 bytes, even " = 5", loads and runs
    // nothing. Sixteen bytes after the sign that are no sealed block fail with "cannot decrypt".
    const std::string error = loadAndRun(GetParam().bytes);
    if (GetParam().errorPart) {
        EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    } else {
        EXPECT_EQ(error, "");
        EXPECT_EQ(eval("ran"), GetParam().ran);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, LoadChunk,
    ::testing::Values(ChunkCase{"encrypted", true, sealed("ran = 'yes'"), "yes", nullptr},
                      ChunkCase{"plain_while_on", true, "ran = 'plain'", "plain", nullptr},
                      ChunkCase{"sign_alone", true, kSign, "nil", nullptr},
                      ChunkCase{"sign_and_one_byte", true, kSign + "x", "nil", nullptr},
                      ChunkCase{"sign_and_four_bytes", true, kSign + "xxxx", "nil", nullptr},
                      ChunkCase{"text_starting_with_sign", true, kSign + " = 5", "nil", nullptr},
                      ChunkCase{"shorter_than_sign", true, "ran=1", "1", nullptr},
                      ChunkCase{"sign_while_off", false, kSign + " = 5 ran = ZANTSG", "5", nullptr},
                      ChunkCase{"corrupted", true, kSign + "0123456789abcdef", nullptr, "cannot decrypt"},
                      ChunkCase{"wrong_key", true, sealed("ran = 'never'", "another key 1234"), nullptr,
                                "cannot decrypt"},
                      ChunkCase{"syntax_error_inside", true, sealed("this is not lua"), nullptr, "chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

// The key "short" is padded to 16 bytes as testEncrypt pads it. The long key is cut to its first
// 16 bytes, which equal kKey.
TEST_F(ScriptLoading, ShortKeyIsPaddedAndLongKeyCut) {
    stack->setScriptKeyAndSign("short", 5, kSign.data(), int(kSign.size()));
    EXPECT_EQ(loadAndRun(sealed("ran = 'padded'", "short")), "");
    EXPECT_EQ(eval("ran"), "padded");
    const std::string longKey = kKey + "-ignored";
    stack->setScriptKeyAndSign(longKey.data(), int(longKey.size()), kSign.data(), int(kSign.size()));
    EXPECT_EQ(loadAndRun(sealed("ran = 'cut'")), "");
    EXPECT_EQ(eval("ran"), "cut");
}

struct KeyAndSign {
    const char* key;
    int keyLength;
    const char* sign;
    int signLength;
    bool decrypting;
};

class SetScriptKeyAndSign : public ScriptLoading, public ::testing::WithParamInterface<KeyAndSign> {};

// Decryption turns on only with a non-null key and a non-null sign, both of nonzero length.
// clearScriptKeyAndSign turns it off again.
TEST_P(SetScriptKeyAndSign, TurnsDecryptionOnOnlyWithBoth) {
    stack->setScriptKeyAndSign(GetParam().key, GetParam().keyLength, GetParam().sign, GetParam().signLength);
    EXPECT_EQ(stack->isDecrypting(), GetParam().decrypting);
    stack->clearScriptKeyAndSign();
    EXPECT_FALSE(stack->isDecrypting());
}

INSTANTIATE_TEST_SUITE_P(Settings, SetScriptKeyAndSign,
                         ::testing::Values(KeyAndSign{"key", 3, "sign", 4, true}, KeyAndSign{"key", 3, "", 0, false},
                                           KeyAndSign{"key", 3, nullptr, 4, false},
                                           KeyAndSign{nullptr, 3, "sign", 4, false},
                                           KeyAndSign{"key", 0, "sign", 4, false}));

TEST_F(ScriptLoading, EncryptedFilesRunAndRequire) {
    encryptionOn();
    // Only .luac files exist: runScriptFile("src/main.lua") falls back to main.luac, and require
    // finds lib/enc.luac.
    file("src/main.luac", sealed("main_ran = true; return 1"));
    file("src/lib/enc.luac", sealed("return { value = 'secret' }"));
    lua("package.path = './src/?.lua'");
    EXPECT_EQ(engine->runScriptFile("src/main.lua"), 1);
    EXPECT_EQ(eval("main_ran"), "true");
    EXPECT_EQ(eval("require('lib.enc').value"), "secret");
}

// Also under the ".lua" name, which Lua's own file searcher would otherwise read as source.
TEST_F(ScriptLoading, RequireOfACorruptedModuleReportsWhy) {
    encryptionOn();
    // The 32 'z' bytes after the sign are no sealed block, so loading either file must fail with
    // "cannot decrypt" inside the require error.
    file("src/compiled.luac", kSign + std::string(32, 'z'));
    file("src/source.lua", kSign + std::string(32, 'z'));
    // An absolute template makes the search look directly in the temp folder.
    lua("package.path = '" + folder.path() + "src/?.lua'");
    for (const char* module : {"compiled", "source"}) {
        SCOPED_TRACE(module);
        lua(std::string("ok, message = pcall(require, '") + module + "')");
        EXPECT_EQ(eval("ok"), "false");
        EXPECT_NE(eval("message").find("cannot decrypt"), std::string::npos) << eval("message");
    }
}

class PreloadZip : public ScriptLoading {
protected:
    std::string archive() {
        // Six entries: a module, one with a syntax error, a backslash path ending in .luac, a text
        // file that compiles, text that is not Lua, and a directory entry with an empty body.
        return zipOf({{"scripts/app/init.lua", "return 'init'"},
                      {"broken.lua", "this is not lua"},
                      {"a\\b.luac", "return 'ab'"},
                      {"data/notes.txt", "return 'notes'"},
                      {"data/readme.txt", "plain words"},
                      {"folder/", ""}});
    }

    std::string preloaded() {
        // The keys of package.preload, sorted and joined by commas, so "" means nothing was
        // preloaded.
        return eval("(function() local names = {} for k in pairs(package.preload) do names[#names + 1] = k end "
                    "table.sort(names) return table.concat(names, ',') end)()");
    }
};

TEST_F(PreloadZip, PreloadsEveryEntryThatCompiles) {
    file("game.zip", archive());
    lua_pushstring(L, "below");
    // The string pushed before the call must still be the only value on the stack afterwards.
    EXPECT_TRUE(stack->preloadZip("game.zip"));
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    // Slashes and backslashes become dots, and .lua and .luac are dropped while other suffixes
    // stay, as in data.notes.txt. The entries that do not compile and the directory entry are
    // skipped.
    EXPECT_EQ(preloaded(), "a.b,data.notes.txt,scripts.app.init");
    EXPECT_EQ(eval("require('scripts.app.init')"), "init");
    EXPECT_EQ(eval("require('a.b')"), "ab");
}

TEST_F(PreloadZip, EncryptedArchive) {
    file("game.zip", sealed(archive()));
    // A sealed archive is not read as a zip while decryption is off. Once it is on, it gives the
    // same keys.
    EXPECT_FALSE(stack->preloadZip("game.zip")); // decryption off: not an archive
    encryptionOn();
    EXPECT_TRUE(stack->preloadZip("game.zip"));
    EXPECT_EQ(preloaded(), "a.b,data.notes.txt,scripts.app.init");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(PreloadZip, FailuresAnswerFalse) {
    encryptionOn();
    // The sign followed by 64 'q' bytes is no sealed block. Its failure is the last thing logged,
    // and it names "cannot decrypt".
    file("corrupted.zip", kSign + std::string(64, 'q'));
    file("notzip.zip", "just text");
    EXPECT_FALSE(stack->preloadZip("missing.zip"));
    EXPECT_FALSE(stack->preloadZip("notzip.zip"));
    EXPECT_FALSE(stack->preloadZip("corrupted.zip"));
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("cannot decrypt"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_EQ(preloaded(), "");
}

TEST_F(PreloadZip, FromLuaKeepsTheCallersValues) {
    file("game.zip", archive());
    lua_pushstring(L, "below");
    lua_pushstring(L, "game.zip");
    // The name is read from the top of the stack, and one boolean is pushed above the caller's
    // values, which stay in place.
    ASSERT_EQ(LuaStack::preloadZipFromLua(L), 1);
    ASSERT_EQ(lua_gettop(L), 3);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
    EXPECT_STREQ(lua_tostring(L, 2), "game.zip");
    EXPECT_TRUE(lua_toboolean(L, 3));
    lua_settop(L, 0);

    lua_register(L, "preload_zip", LuaStack::preloadZipFromLua);
    EXPECT_EQ(eval("preload_zip('game.zip')"), "true");
    EXPECT_EQ(eval("preload_zip('missing.zip')"), "false");
    // With no argument the function answers no values at all, so select('#') counts 0.
    EXPECT_EQ(eval("select('#', preload_zip())"), "0");
}

} // namespace
