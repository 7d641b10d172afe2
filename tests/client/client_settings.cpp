/*
 * Tests the client settings singleton: compiled defaults until a value is set, lookups of unknown
 * keys, and loading a JSON file that takes only string members. They also check that an unreadable
 * or malformed file leaves every value as it was, and that the updater's byte bounds are parsed
 * from decimal strings. TearDown resets the singleton so values never carry into the next test.
 */
#include "client/common/ClientSettings.h"

#include "client/common/ClientSettingsDefaults.h"
#include "tests/kit/DeepJson.h"
#include "tests/kit/TestFiles.h"

#include <gtest/gtest.h>

namespace {

class ClientSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { settings->resetToDefaults(); }
    zant::ClientSettings* settings = zant::ClientSettings::getInstance();
    testkit::TempFolder folder{"zant-settings"};
};

TEST_F(ClientSettingsTest, CompiledDefaultUntilSet) {
    settings->resetToDefaults();
    EXPECT_EQ(zant::patchServerHost(), ZANT_DEFAULT_PATCH_SERVER_HOST);
    settings->set("patchServerHost", "127.0.0.1:8443");
    EXPECT_EQ(zant::patchServerHost(), "127.0.0.1:8443");
    // An unknown key reads as "".
    EXPECT_EQ(settings->get("noSuchSetting"), "");
}

TEST_F(ClientSettingsTest, FileReplacesStringMembersOnly) {
    const std::string path =
        folder.write(zant::ClientSettings::kFileName,
                     R"({"patchServerHost": "patch.example.test", "port": 8080, "other": "x", "nested": {"a": "b"}})");
    ASSERT_TRUE(settings->loadFile(path));
    EXPECT_EQ(zant::patchServerHost(), "patch.example.test");
    EXPECT_EQ(settings->get("other"), "x");
    // Number and object members are not taken: "port" and "nested" read "", while the string
    // members are replaced.
    EXPECT_EQ(settings->get("port"), "");
    EXPECT_EQ(settings->get("nested"), "");
}

TEST_F(ClientSettingsTest, UnreadableOrMalformedFileChangesNothing) {
    settings->set("patchServerHost", "kept.test");
    // An empty text, text that is not JSON, an array at the top, an unclosed object, and nesting
    // 200000 levels deep. Each must return false and leave "kept.test" in place.
    const std::string texts[] = {"", "not json", "[\"patchServerHost\", \"x\"]", "{\"patchServerHost\": \"x\"",
                                 testkit::deepJson(200000)};
    for (const std::string& text : texts) {
        const std::string path = folder.write("bad.json", text);
        EXPECT_FALSE(settings->loadFile(path)) << text.substr(0, 40);
        EXPECT_EQ(zant::patchServerHost(), "kept.test") << text.substr(0, 40);
    }
    EXPECT_FALSE(settings->loadFile(folder.path() + "missing.json"));
}

// The updater's byte bounds: decimal strings; anything else keeps the compiled default, so a typo
// never turns a bound off, and a huge value is cut so that sums of sizes still fit 64 bits.
TEST_F(ClientSettingsTest, ByteBoundsReadDecimalStringsOnly) {
    // The defaults are 2^32 and 2^33 bytes.
    EXPECT_EQ(zant::updateMaxPackageBytes(), 4294967296LL);
    EXPECT_EQ(zant::updateMaxUnpackedBytes(), 8589934592LL);
    const struct {
        const char* value;
        int64_t bound;
    } cases[] = {
        {"1000", 1000},
        {"0", 0},
        {"", 4294967296LL},
        {"-5", 4294967296LL},
        {"12kB", 4294967296LL},
        {" 7", 4294967296LL},
        {"999999999999999999", int64_t(1) << 50},
        {"99999999999999999999", 4294967296LL},
    };
    for (const auto& c : cases) {
        settings->set("updateMaxPackageBytes", c.value);
        EXPECT_EQ(zant::updateMaxPackageBytes(), c.bound) << c.value;
    }
}

} // namespace
