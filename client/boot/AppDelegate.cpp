#include "client/boot/AppDelegate.h"

#include "client/update-scene/AutoUpdate.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "lua-host/LuaEngine.h"
#include "lua-host/LuaStackGuard.h"
#include "os/files/CaBundle.h"

using namespace cocos2d;

namespace {

// The game's scripts hear about the window only once the boot step has installed the Lua
// engine; before that there is no stack to call.
void callLuaGlobal(const char* name) {
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine || engine->getScriptKind() != ScriptKind::Lua)
        return;
    LuaStack* stack = LuaEngine::getInstance()->getStack();
    if (!stack)
        return;
    LuaStackGuard guard(stack->getState());
    stack->callGlobalFunction(name);
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    CocosDenshion::SimpleAudioEngine::end();
}

bool AppDelegate::onLaunchFinished() {
    Director::getInstance()->setAnimationInterval(1.0 / 60);
    log("==write path==\n%s\n", FileUtils::getInstance()->getWritablePath().c_str());
    // The game's own requests trust the same bundle as the updater: a missing one fails them.
    network::HttpClient::getInstance()->setSSLVerification(zant::os::caBundlePath());
    zant::AutoUpdate::getInstance()->start([this] { bootGame(); });
    return true;
}

void AppDelegate::onEnterBackground() {
    callLuaGlobal("applicationOnDeactive");
    Director::getInstance()->stopAnimation();
}

void AppDelegate::onEnterForeground() {
    Director::getInstance()->startAnimation();
    callLuaGlobal("applicationOnActive");
}

void AppDelegate::setupGLContextAttributes() {
    GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    GLView::setGLContextAttrs(attrs);
}
