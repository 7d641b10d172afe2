/*
 * Keeps, for each object address, a list of (kind, Lua handler id) pairs in a lazily created
 * process-wide registry. Each id is released through the Lua engine when its pair is replaced,
 * unregistered or removed with all of the object's handlers. registerScriptHandler unregisters the
 * kind first, so that path keeps at most one pair per kind. addCustomHandler appends under a fresh
 * kind instead.
 */
#include "lua-host/handlers/ScriptHandlerMgr.h"

#include <algorithm>

#include "lua-host/LuaEngine.h"

namespace cocos2d {

namespace {

ScriptHandlerMgr* g_instance = nullptr;

void releaseThroughEngine(int handler) {
    LuaEngine::getInstance()->releaseHandler(handler);
}

} // namespace

ScriptHandlerMgr* ScriptHandlerMgr::getInstance() {
    if (!g_instance) {
        g_instance = new ScriptHandlerMgr();
    }
    return g_instance;
}

void ScriptHandlerMgr::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void ScriptHandlerMgr::registerScriptHandler(void* object, int handler, ScriptHandlerKind kind) {
    if (!object) {
        return;
    }
    // Runs before the append, so the old pair of this kind is released and removed instead of
    // hiding the new one from findObjectHandler's first-match search.
    unregisterScriptHandler(object, kind);
    _handlers[object].emplace_back(kind, handler);
}

void ScriptHandlerMgr::unregisterScriptHandler(void* object, ScriptHandlerKind kind) {
    if (!object) {
        return;
    }
    auto entry = _handlers.find(object);
    if (entry == _handlers.end()) {
        return;
    }
    HandlerList& list = entry->second;
    auto pair = std::find_if(list.begin(), list.end(), [kind](const HandlerPair& p) { return p.first == kind; });
    if (pair == list.end()) {
        return;
    }
    const int handler = pair->second;
    list.erase(pair);
    // The pair is erased before its id is released, so Lua code run by the release no longer sees
    // it.
    releaseThroughEngine(handler);
}

void ScriptHandlerMgr::removeObjectAllHandlers(void* object) {
    if (!object) {
        return;
    }
    auto entry = _handlers.find(object);
    if (entry == _handlers.end()) {
        return;
    }
    // Taken out first: releasing may run Lua, which may register handlers again.
    const HandlerList list = std::move(entry->second);
    _handlers.erase(entry);
    for (const HandlerPair& pair : list) {
        releaseThroughEngine(pair.second);
    }
}

int ScriptHandlerMgr::findObjectHandler(void* object, ScriptHandlerKind kind) const {
    if (!object) {
        return 0;
    }
    auto entry = _handlers.find(object);
    if (entry == _handlers.end()) {
        return 0;
    }
    for (const HandlerPair& pair : entry->second) {
        if (pair.first == kind) {
            return pair.second;
        }
    }
    return 0;
}

ScriptHandlerKind ScriptHandlerMgr::addCustomHandler(void* object, int handler) {
    // There is no null check here; operator[] creates the object's entry when it is absent.
    HandlerList& list = _handlers[object];
    int kind = static_cast<int>(ScriptHandlerKind::CustomBase);
    for (const HandlerPair& pair : list) {
        // Example: pairs of kinds 0, 10000 and 10003 give max(10000, 1, 10001, 10004) = 10004, so
        // the new kind is 10004.
        kind = std::max(kind, static_cast<int>(pair.first) + 1);
    }
    list.emplace_back(static_cast<ScriptHandlerKind>(kind), handler);
    return static_cast<ScriptHandlerKind>(kind);
}

const ScriptHandlerMgr::HandlerList* ScriptHandlerMgr::handlersOf(void* object) const {
    auto entry = _handlers.find(object);
    // The pointer stays valid until this object's entry is erased by removeObjectAllHandlers or
    // destroyInstance.
    return entry == _handlers.end() ? nullptr : &entry->second;
}

} // namespace cocos2d
