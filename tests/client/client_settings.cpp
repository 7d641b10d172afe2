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
    EXPECT_EQ(settings->get("noSuchSetting"), "");
}

TEST_F(ClientSettingsTest, FileReplacesStringMembersOnly) {
    const std::string path = folder.write(
        zant::ClientSettings::kFileName,
        R"({"patchServerHost": "patch.example.test", "port": 8080, "other": "x", "nested": {"a": "b"}})");
    ASSERT_TRUE(settings->loadFile(path));
    EXPECT_EQ(zant::patchServerHost(), "patch.example.test");
    EXPECT_EQ(settings->get("other"), "x");
    EXPECT_EQ(settings->get("port"), "");
    EXPECT_EQ(settings->get("nested"), "");
}

TEST_F(ClientSettingsTest, UnreadableOrMalformedFileChangesNothing) {
    settings->set("patchServerHost", "kept.test");
    const std::string texts[] = {"", "not json", "[\"patchServerHost\", \"x\"]", "{\"patchServerHost\": \"x\"",
        testkit::deepJson(200000)};
    for (const std::string& text : texts) {
        const std::string path = folder.write("bad.json", text);
        EXPECT_FALSE(settings->loadFile(path)) << text.substr(0, 40);
        EXPECT_EQ(zant::patchServerHost(), "kept.test") << text.substr(0, 40);
    }
    EXPECT_FALSE(settings->loadFile(folder.path() + "missing.json"));
}

} // namespace
