#pragma once

#include <functional>
#include <string>
#include <vector>

struct lua_State;

namespace cocos2d {

class Ref;
class Node;
class Touch;
class Acceleration;
class __NotificationCenter;

enum class ScriptKind : int { None = 0, Lua = 1, JavaScript = 2 };

// The events the engine hands to sendScriptEvent; see ScriptEvent for each kind's record.
enum class ScriptEventKind : int {
    NodeEvent = 0,
    MenuClick = 1,
    CallFunc = 2,
    Schedule = 3,
    Touch = 4,
    Touches = 5,
    Keypad = 6,
    Accelerometer = 7,
    ControlEvent = 8,
    CommonEvent = 9,
};

// The integer action of a NodeEvent.
enum NodeEventAction : int {
    kNodeOnEnter = 0,
    kNodeOnExit = 1,
    kNodeOnEnterTransitionDidFinish = 2,
    kNodeOnExitTransitionDidStart = 3,
    kNodeOnCleanup = 4,
};

// Kinds of configuration text handed to forwardConfig.
enum class ConfigKind : int { None = 0, Studio = 1 };

// One event for the script engine. The record behind `data` by kind:
//   NodeEvent      BasicScriptData{node, int* action (NodeEventAction)}
//   MenuClick      BasicScriptData{menu item, nullptr}
//   CallFunc       BasicScriptData{action, target Node* or nullptr}
//   Schedule       SchedulerScriptData
//   Touch          TouchScriptData
//   Touches        TouchesScriptData
//   Keypad         KeypadScriptData
//   Accelerometer  BasicScriptData{layer, Acceleration*}
//   ControlEvent   BasicScriptData{control, int* event mask}
//   CommonEvent    CommonScriptData
struct ScriptEvent {
    ScriptEventKind kind;
    void* data;
    ScriptEvent(ScriptEventKind eventKind, void* eventData) : kind(eventKind), data(eventData) {}
};

// Also the record of handleScriptEvent/handleScriptEventWithResult: the object whose handler
// is looked up, and a value whose shape depends on the handler kind.
struct BasicScriptData {
    void* nativeObject;
    void* value;
    explicit BasicScriptData(void* object, void* extra = nullptr) : nativeObject(object), value(extra) {}
};

struct SchedulerScriptData {
    int handler;
    float elapse;
    Node* node;
    SchedulerScriptData(int handlerId, float elapsed, Node* target = nullptr)
        : handler(handlerId), elapse(elapsed), node(target) {}
};

struct TouchScriptData {
    int phase;
    void* nativeObject;
    Touch* touch;
    TouchScriptData(int touchPhase, void* layer, Touch* theTouch)
        : phase(touchPhase), nativeObject(layer), touch(theTouch) {}
};

struct TouchesScriptData {
    int phase;
    void* nativeObject;
    const std::vector<Touch*>& touches;
    TouchesScriptData(int touchPhase, void* layer, const std::vector<Touch*>& theTouches)
        : phase(touchPhase), nativeObject(layer), touches(theTouches) {}
};

struct KeypadScriptData {
    int keyCode;
    void* nativeObject;
    KeypadScriptData(int code, void* layer) : keyCode(code), nativeObject(layer) {}
};

struct CommonScriptData {
    int handler;
    std::string eventName;
    Ref* eventSource;
    std::string eventSourceClassName;
    CommonScriptData(int handlerId, std::string name, Ref* source = nullptr, std::string className = {})
        : handler(handlerId), eventName(std::move(name)), eventSource(source),
          eventSourceClassName(std::move(className)) {}
};

using ScriptPackageLoader = int (*)(lua_State*);
// Reads the results a script handler left on its stack (the count asked for).
using ScriptResultReader = std::function<void(lua_State*, int)>;

// The engine's interface to a script engine. The declaration order is fixed: script hosts
// rely on the position of each operation. Every body here is the "no script" default, so an
// engine (or a test double) overrides only what it needs.
class ScriptEngineProtocol {
public:
    ScriptEngineProtocol() = default;
    virtual ~ScriptEngineProtocol() = default;

    virtual ScriptKind getScriptKind() { return ScriptKind::None; }
    // The engine is destroying an object that reached the script side (its _luaID is set).
    virtual void removeScriptObject(Ref* object) {}
    virtual void releaseHandler(int handler) {}
    // A new handler id naming the same script function; -1 when there is none.
    virtual int duplicateHandler(int handler) { return -1; }
    virtual int runString(const char* codes) { return 0; }
    virtual int runScriptFile(const char* filename) { return 0; }
    virtual int callGlobalFunction(const char* functionName) { return 0; }
    virtual int sendScriptEvent(ScriptEvent* event) { return 0; }
    // True when the script side took the assertion (it raises a script error).
    virtual bool reportAssert(const char* message) { return false; }
    virtual void setCalledFromScript(bool called) { _calledFromScript = called; }
    virtual bool isCalledFromScript() { return _calledFromScript; }
    virtual bool forwardConfig(ConfigKind kind, const std::string& text) { return false; }
    virtual void addSearchPath(const char* path) {}
    virtual void addPackageLoader(ScriptPackageLoader loader) {}
    virtual int reloadModule(const char* moduleFileName) { return 0; }
    virtual int emptyEntry16() { return 0; }
    virtual int emptyEntry17() { return 0; }
    virtual int runNotificationHandler(__NotificationCenter* center, const char* name) { return 0; }
    virtual int emptyEntry19() { return 0; }
    virtual int runScheduleHandler(int handler, float elapsed, Node* node) { return 0; }
    virtual int emptyEntry21() { return 0; }
    virtual int emptyEntry22() { return 0; }
    virtual int emptyEntry23() { return 0; }
    virtual int emptyEntry24() { return 0; }
    virtual int runEventHandler(int handler, const char* eventName, Ref* source, const char* sourceClassName) {
        return 0;
    }
    virtual int handleScriptEventWithResult(int handlerKind, void* data, int resultCount,
                                            const ScriptResultReader& reader) {
        return 0;
    }
    virtual int handleScriptEvent(int handlerKind, void* data) { return 0; }

private:
    bool _calledFromScript = false;
};

// Owns the installed script engine (deleted when replaced or removed). Main thread only.
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    static void destroyInstance();

    ScriptEngineProtocol* getScriptEngine() const { return _scriptEngine; }
    void setScriptEngine(ScriptEngineProtocol* engine);
    void removeScriptEngine();

    // Hands a node's life-cycle event to the installed engine; 0 when none is installed.
    static int sendNodeEventToScript(Node* node, int action);
    static int sendEventToScript(ScriptEvent& event);

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngineProtocol* _scriptEngine = nullptr;
};

} // namespace cocos2d
