#pragma once

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/math/Size.h"
#include "player/settings/ScreenPresetTable.h"

// The values of the game folder's "config.json" that the player and its development runtime
// start from: initial window size and orientation, display name, entry file, development ports,
// window-on-top flag and extra screen sizes. Created (and loaded from the search paths) on first
// use; a later load overwrites only what the new file holds and appends its screen sizes.
class RuntimeConfigFile {
public:
    static RuntimeConfigFile* getInstance();
    static void destroyInstance();

    // An empty path reads "config.json" found through the search paths.
    void load(const std::string& path);

    cocos2d::Size getInitialSize() const { return _initialSize; }
    void setInitialSize(const cocos2d::Size& size) { _initialSize = size; }
    std::string getName() const { return _name; }
    std::string getEntryFile() const { return _entryFile; }
    void setEntryFile(const std::string& file) { _entryFile = file; }
    bool isLandscape() const { return _landscape; }
    bool isWindowTop() const { return _windowTop; }

    // The port setters keep only values > 0.
    int getConsolePort() const { return _consolePort; }
    void setConsolePort(int port);
    int getUploadPort() const { return _uploadPort; }
    void setUploadPort(int port);
    int getDebugPort() const { return _debugPort; }
    void setDebugPort(int port);

    const std::string& getBindAddress() const { return _bindAddress; }
    void setBindAddress(const std::string& address) { _bindAddress = address; }

    int getScreenSizeCount() const { return static_cast<int>(_screenSizes.size()); }
    // Throws std::out_of_range for an index outside the list.
    ScreenPreset getScreenSize(int index) const;

    // The document of the last file read successfully.
    const rapidjson::Document& getDocument() const { return *_document; }

    RuntimeConfigFile(const RuntimeConfigFile&) = delete;
    RuntimeConfigFile& operator=(const RuntimeConfigFile&) = delete;

private:
    RuntimeConfigFile();
    ~RuntimeConfigFile();

    void readInitConfig(const rapidjson::Value& init);
    void readScreenSizes(const rapidjson::Value& sizes);

    std::vector<ScreenPreset> _screenSizes;
    cocos2d::Size _initialSize{960.0f, 640.0f};
    std::string _name = "simulator";
    std::string _entryFile;
    bool _landscape = true;
    bool _windowTop = false;
    int _consolePort = 6010;
    int _uploadPort = 6020;
    int _debugPort = 1024;
    std::string _bindAddress;
    std::unique_ptr<rapidjson::Document> _document;
};
