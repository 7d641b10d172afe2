#pragma once

#include <memory>
#include <string>

#include <rapidjson/fwd.h>

// Menu texts by language and key, from a JSON file of the form
// { "<language>": { "<key>": "<text>", ... }, ... } found through the search paths.
// A text that is missing for any reason is replaced by its key.
class MenuStringTable {
public:
    // The table over the file "lang".
    static MenuStringTable* getInstance();

    // A table over another file; the file is read on first need, once.
    explicit MenuStringTable(const std::string& fileName);
    ~MenuStringTable();

    MenuStringTable(const MenuStringTable&) = delete;
    MenuStringTable& operator=(const MenuStringTable&) = delete;

    std::string getString(const std::string& language, const std::string& key);

private:
    void loadOnce();

    bool _loaded = false;
    std::string _fileName;
    std::unique_ptr<rapidjson::Document> _document;
};
