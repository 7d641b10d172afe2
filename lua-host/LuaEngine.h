#pragma once

#include "engine/base/ScriptEngineProtocol.h"
#include "lua-host/LuaStack.h"

namespace cocos2d {

// The engine's script engine: turns engine events into calls of the Lua handlers that
// ScriptHandlerMgr holds, through the one LuaStack it owns. Every operation leaves the Lua stack
// top where it found it.
class LuaEngine : public ScriptEngineProtocol {
public:
    // Created on first use, with the build's script key and sign set on its stack.
    static LuaEngine* getInstance();

    ~LuaEngine() override;
    ScriptKind getScriptKind() override { return ScriptKind::Lua; }
    void removeScriptObject(Ref* object) override;
    void releaseHandler(int handler) override;
    int duplicateHandler(int handler) override;
    int runString(const char* source) override;
    int runScriptFile(const char* fileName) override;
    int callGlobalFunction(const char* name) override;
    int sendScriptEvent(ScriptEvent* event) override;
    bool reportAssert(const char* message) override;
    bool forwardConfig(ConfigKind kind, const std::string& text) override;
    void addSearchPath(const char* folder) override;
    void addPackageLoader(ScriptPackageLoader loader) override;
    int reloadModule(const char* moduleName) override;
    int runNotificationHandler(__NotificationCenter* center, const char* name) override;
    int runScheduleHandler(int handler, float elapsed, Node* node) override;
    int runEventHandler(int handler, const char* eventName, Ref* source, const char* sourceClassName) override;
    int handleScriptEventWithResult(int handlerKind, void* data, int resultCount,
                                    const ScriptResultReader& reader) override;
    int handleScriptEvent(int handlerKind, void* data) override;

    bool init();
    LuaStack* getStack() const { return _stack; }

    // One per script event family; each answers the handler's result, 0 when nothing ran.
    int dispatchNodeEvent(void* data);
    int dispatchMenuItemClick(void* data);
    int dispatchCallFunc(void* data);
    int dispatchSchedule(void* data);
    int dispatchLayerTouch(void* data);
    int dispatchLayerTouches(void* data);
    int dispatchKeypad(void* data);
    int dispatchAccelerometer(void* data);
    int dispatchControlEvent(void* data);
    int dispatchCommonEvent(void* data);
    int dispatchTableViewEvent(int handlerKind, void* data);
    int dispatchTableViewQuery(int handlerKind, void* data, const ScriptResultReader& reader);
    int dispatchAssetsManagerEvent(int handlerKind, void* data);
    int dispatchArmatureEvent(void* data);
    int dispatchAccelerationListenerEvent(void* data);
    int dispatchCustomListenerEvent(void* data);
    int dispatchKeyboardListenerEvent(int handlerKind, void* data);
    int dispatchTouchListenerEvent(int handlerKind, void* data);
    int dispatchTouchesListenerEvent(int handlerKind, void* data);
    int dispatchMouseListenerEvent(int handlerKind, void* data);

private:
    LuaEngine() = default;
    // The object's handler of that kind, 0 when there is none.
    static int handlerOf(void* object, int handlerKind);

    LuaStack* _stack = nullptr;
};

} // namespace cocos2d
