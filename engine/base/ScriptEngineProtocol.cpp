/*
 * Holds a lazily created manager that owns at most one installed script engine and forwards engine
 * events to it. Replacing, removing or destroying the manager deletes the engine it holds, and the
 * static senders wrap their arguments in stack records and return 0 while no engine is installed.
 */
#include "engine/base/ScriptEngineProtocol.h"

namespace cocos2d {

namespace {
ScriptEngineManager* managerInstance = nullptr;
}

ScriptEngineManager* ScriptEngineManager::getInstance() {
    if (!managerInstance)
        managerInstance = new ScriptEngineManager();
    return managerInstance;
}

void ScriptEngineManager::destroyInstance() {
    delete managerInstance;
    managerInstance = nullptr;
}

ScriptEngineManager::~ScriptEngineManager() {
    removeScriptEngine();
}

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine) {
    // Without this guard, installing the current engine again would delete it and keep a dangling
    // pointer.
    if (engine == _scriptEngine)
        return;
    removeScriptEngine();
    _scriptEngine = engine;
}

void ScriptEngineManager::removeScriptEngine() {
    // Cleared first: objects destroyed by the engine's destructor must not call back into it.
    ScriptEngineProtocol* engine = _scriptEngine;
    _scriptEngine = nullptr;
    delete engine;
}

int ScriptEngineManager::sendNodeEventToScript(Node* node, int action) {
    BasicScriptData data(node, &action);
    ScriptEvent event(ScriptEventKind::NodeEvent, &data);
    return sendEventToScript(event);
}

int ScriptEngineManager::sendEventToScript(ScriptEvent& event) {
    ScriptEngineProtocol* engine = getInstance()->getScriptEngine();
    return engine ? engine->sendScriptEvent(&event) : 0;
}

} // namespace cocos2d
