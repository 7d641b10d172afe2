#pragma once

// A private place for the client's services in one test: the data-protection key under a
// temporary XDG_DATA_HOME, the engine's writable path in a temporary folder, and the settings
// back at their compiled defaults.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/common/ClientSettings.h"
#include "engine/platform/FileUtils.h"
#include "tests/kit/TestFiles.h"

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", (folder.path() + "data").c_str(), 1);
        cocos2d::FileUtils::getInstance()->createDirectory(writable());
        cocos2d::FileUtils::getInstance()->setWritablePath(writable());
        zant::ClientSettings::getInstance()->resetToDefaults();
    }
    void TearDown() override {
        cocos2d::FileUtils::getInstance()->setWritablePath("");
        zant::ClientSettings::getInstance()->resetToDefaults();
    }

    std::string writable() const { return folder.path() + "writable/"; }
    std::string keyPath() const { return folder.path() + "data/ZANT/keys/protect.key"; }

    testkit::TempFolder folder{"zant-services"};
};
