// Names from outside that become paths: list file names and zip entry names.
#include "client/updater/ResList.h"
#include "engine/zip/ZipEntryName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackageNames, OnlyPlainFileNamesFromTheList) {
    for (const std::string& name : {std::string("p1.zip"), std::string("res-2024.07.zip"), std::string(".hidden"),
                                    std::string("space name.zip"), std::string(255, 'n')})
        EXPECT_TRUE(zant::isPlainFileName(name)) << name;
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string("../p.zip"), std::string("a/p.zip"),
          std::string("/p.zip"), std::string("a\\p.zip"), std::string("p..zip"), std::string("p\n.zip"),
          std::string("p\x7f.zip"), std::string("p\0.zip", 6), std::string(256, 'n')})
        EXPECT_FALSE(zant::isPlainFileName(name)) << name;
}

struct EntryCase {
    const char* name;
    const char* path; // nullptr: refused
};

TEST(PackageNames, EntryPathsStayInsideTheDestination) {
    const EntryCase cases[] = {
        {"a.png", "a.png"},
        {"res/ui/a.png", "res/ui/a.png"},
        {"res\\ui\\a.png", "res/ui/a.png"},
        {"folder/", "folder/"},
        {"a..b/c", "a..b/c"},
        {"...", "..."},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"\\share\\x", nullptr},
        {"C:/x.png", nullptr},
        {"z:x.png", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"a/../x", nullptr},
        {"a/..", nullptr},
        {"a\\..\\..\\x", nullptr},
    };
    for (const EntryCase& c : cases) {
        std::string path;
        EXPECT_EQ(cocos2d::safeEntryPath(c.name, path), c.path != nullptr) << c.name;
        if (c.path) {
            EXPECT_EQ(path, c.path) << c.name;
        }
    }
}

} // namespace
