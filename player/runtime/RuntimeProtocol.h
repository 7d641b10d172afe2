#pragma once

// A development runtime: what starts the entry file and answers the tool's debugging requests.
// The base answers every request by logging that it is not supported.

#include <rapidjson/document.h>

#include <string>

class RuntimeProtocol {
public:
    virtual ~RuntimeProtocol() = default;

    virtual void end() {}
    virtual void startScript(const std::string& args);
    virtual void onStartDebuger(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onClearCompile(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onPrecompile(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onReload(const rapidjson::Document& request, rapidjson::Document& reply);
    virtual void onFileRemoved(const std::string& fileName) {}

    const std::string& getProjectPath() const { return _projectPath; }
    void setProjectPath(const std::string& path) { _projectPath = path; }

private:
    std::string _projectPath;
};
