#pragma once

// The runtime for studio files: shows a ".csd" or ".csb" file's node tree as the scene. The
// engine's studio reader here reads its own layout format; either ending names such a file.

#include "player/runtime/RuntimeProtocol.h"

class RuntimeCCSImpl : public RuntimeProtocol {
public:
    // An empty path means the config file's entry file.
    void startScript(const std::string& path) override;
    void onStartDebuger(const rapidjson::Document&, rapidjson::Document&) override {}
    void onReload(const rapidjson::Document&, rapidjson::Document&) override {}
};
