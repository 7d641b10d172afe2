#pragma once

namespace cocos2d {

// Kinds of script handlers an object can hold. Scripts pass the same numbers, so the values are
// fixed; 3, 34, 52 and 58-63 are unused by native code.
enum class ScriptHandlerKind : int {
    NodeEvent = 0,
    MenuItemClick = 1,
    CallFuncAction = 2,
    LayerTouch = 4,
    Keypad = 5,
    Accelerometer = 6,
    ControlEventFirst = 7, // + the bit index of the control event
    ControlEventLast = 15,
    WebSocketOpen = 16,
    WebSocketMessage = 17,
    WebSocketClose = 18,
    WebSocketError = 19,
    GlNodeDraw = 20,
    ScrollViewScroll = 21,
    ScrollViewZoom = 22,
    TableCellTouched = 23,
    TableCellHighlight = 24,
    TableCellUnhighlight = 25,
    TableCellWillRecycle = 26,
    TableCellSize = 27,
    TableCellAtIndex = 28,
    TableCellCount = 29,
    XhrReadyStateChange = 30,
    AssetsProgress = 31,
    AssetsSuccess = 32,
    AssetsError = 33,
    ArmatureEvent = 35,
    AccelerationListener = 36,
    CustomListener = 37,
    KeyPressed = 38,
    KeyReleased = 39,
    TouchBegan = 40,
    TouchMoved = 41,
    TouchEnded = 42,
    TouchCancelled = 43,
    TouchesBegan = 44,
    TouchesMoved = 45,
    TouchesEnded = 46,
    TouchesCancelled = 47,
    MouseDown = 48,
    MouseUp = 49,
    MouseMove = 50,
    MouseScroll = 51,
    ContactBegin = 53,
    ContactPreSolve = 54,
    ContactPostSolve = 55,
    ContactSeparate = 56,
    FocusListener = 57,
    SpineStart = 64,
    SpineEnd = 65,
    SpineComplete = 66,
    SpineEvent = 67,
    CustomBase = 10000, // kinds handed out by ScriptHandlerMgr::addCustomHandler
};

} // namespace cocos2d
