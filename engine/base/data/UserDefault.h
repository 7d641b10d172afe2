#pragma once

// Small persistent key-value settings of the game's scripts, kept as a JSON object in
// "UserDefault.json" in the writable path. Every change rewrites the file atomically
// (FileUtils::writeStringToFile). Main thread only.

#include <map>
#include <string>

namespace cocos2d {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Drops the instance (tests); the next getInstance reads the file again.
    static void destroyInstance();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());
    void setStringForKey(const std::string& key, const std::string& value);

    // Writable path + "UserDefault.json".
    static std::string getFilePath();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault();
    void load();
    void save() const;

    std::map<std::string, std::string> _values;
};

} // namespace cocos2d
