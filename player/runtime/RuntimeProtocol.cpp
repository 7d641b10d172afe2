/*
 * Default bodies for the runtime hooks. Each only logs its qualified name followed by ": NOT
 * SUPPRT" and leaves the reply untouched, so a subclass overrides just the requests it answers.
 */
#include "player/runtime/RuntimeProtocol.h"

#include "engine/base/Log.h"

namespace {

void notSupported(const char* operation) {
    cocos2d::log("%s: NOT SUPPRT", operation);
}

} // namespace

void RuntimeProtocol::startScript(const std::string&) {
    notSupported("RuntimeProtocol::startScript");
}

void RuntimeProtocol::onStartDebuger(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onStartDebuger");
}

void RuntimeProtocol::onClearCompile(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onClearCompile");
}

void RuntimeProtocol::onPrecompile(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onPrecompile");
}

void RuntimeProtocol::onReload(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onReload");
}
