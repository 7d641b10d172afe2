#pragma once

// The runtime for studio files: shows a ".csd" (project form, its timeline playing) or ".csb"
// (binary form) scene file's node tree as the scene, sized to the visible area.

#include "player/runtime/RuntimeProtocol.h"

class RuntimeCCSImpl : public RuntimeProtocol {
public:
    // An empty path means the config file's entry file.
    void startScript(const std::string& path) override;
    void onStartDebuger(const rapidjson::Document&, rapidjson::Document&) override {}
    void onReload(const rapidjson::Document&, rapidjson::Document&) override {}
};
