/*
 * Turns a downloaded resource-list body into a ResList. The body is parsed as JSON and must be an
 * object with a string "sign" and an array "xlist". Each element of xlist is read by readEntry
 * into a ResTask, and its name must pass isPlainFileName. The first element that does not fit
 * stops the parse with FormatError. The list then keeps the sign and the entries read before that
 * element.
 */
#include "client/updater/ResList.h"

#include "engine/base/data/JsonParse.h"

namespace zant {

namespace {

const size_t kMaxNameLength = 255;

// Fills task field by field before checking the name, so on false the task may be partly written.
// parseResList drops it in that case.
bool readEntry(const rapidjson::Value& element, ResTask& task) {
    if (!element.IsArray() || element.Size() != 4)
        return false;
    const rapidjson::Value& serial = element[0];
    const rapidjson::Value& name = element[1];
    const rapidjson::Value& md5 = element[2];
    const rapidjson::Value& size = element[3];
    if (!serial.IsInt() || !name.IsString() || !md5.IsString() || !size.IsInt64() || size.GetInt64() < 0)
        return false;
    task.serial = serial.GetInt();
    task.name.assign(name.GetString(), name.GetStringLength());
    task.md5.assign(md5.GetString(), md5.GetStringLength());
    task.size = size.GetInt64();
    // The name is checked last, after the types, so only a string ever reaches isPlainFileName.
    return isPlainFileName(task.name);
}

} // namespace

bool isPlainFileName(const std::string& name) {
    // Any ".." inside the name is refused, not only a whole "..". So "a..zip" is refused as well.
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name.find("..") != std::string::npos)
        return false;
    // Read as unsigned, so bytes of 0x80 and above (UTF-8) pass, while NUL and the other bytes
    // below 0x20 do not.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    return true;
}

ResListStatus parseResList(const char* body, size_t length, ResList& list, int& jsonError) {
    rapidjson::Document document;
    // jsonError is written only on this path; every other result leaves it untouched.
    if (const cocos2d::JsonParseResult parsed = cocos2d::parseJson(document, body, length); !parsed) {
        jsonError = static_cast<int>(parsed.code);
        return ResListStatus::JsonError;
    }
    if (!document.IsObject())
        return ResListStatus::FormatError;
    auto sign = document.FindMember("sign");
    auto xlist = document.FindMember("xlist");
    if (sign == document.MemberEnd() || xlist == document.MemberEnd() || !sign->value.IsString() ||
        !xlist->value.IsArray())
        return ResListStatus::FormatError;
    list.sign.assign(sign->value.GetString(), sign->value.GetStringLength());
    // Clearing the entries stops a reused list from keeping the entries of an earlier parse.
    list.entries.clear();
    for (const rapidjson::Value& element : xlist->value.GetArray()) {
        ResTask task;
        if (!readEntry(element, task))
            return ResListStatus::FormatError;
        list.entries.push_back(std::move(task));
    }
    return ResListStatus::Ok;
}

} // namespace zant
