#pragma once

#include "engine/network/WebSocket.h"
#include "lua-host/binding/CallKeepers.h"

// A WebSocket that is its own delegate: its open, message, close and error notifications call
// the Lua handlers registered for it in ScriptHandlerMgr under the kinds WebSocketOpen (16),
// WebSocketMessage (17), WebSocketClose (18) and WebSocketError (19). Lua owns it ("cc.WebSocket"
// is collected by deleting it).
//
// A message costs the script at most kMaxPeerValueCost bytes of Lua memory (manual/network/
// PeerBytes.h), and the collector is stepped by its cost once the handler is done with it. A
// binary message longer than kMaxPeerByteArray fails the connection (error, then close) before it
// is built.
class LuaWebSocket : public cocos2d::network::WebSocket, public cocos2d::network::WebSocket::Delegate {
public:
    LuaWebSocket();
    // Drops every handler registered for the socket, then the connection.
    ~LuaWebSocket() override;

    void onOpen(cocos2d::network::WebSocket* ws) override;
    // Text reaches the handler as one string; binary as an array of the byte values 0-255.
    void onMessage(cocos2d::network::WebSocket* ws, const cocos2d::network::WebSocket::Data& data) override;
    void onClose(cocos2d::network::WebSocket* ws) override;
    // The connection failed; onClose follows.
    void onError(cocos2d::network::WebSocket* ws, const cocos2d::network::WebSocket::ErrorCode& error) override;
};

template <>
inline constexpr bool cocos2d::binding::owned_by_lua<LuaWebSocket> = true;
