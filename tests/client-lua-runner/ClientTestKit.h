#pragma once

// The "clienttest" table of zant-client-lua-test, for tests that need real peers:
//   clienttest.httpGet(url, function(status, body))   a GET through the engine's HTTP client;
//                                                      the function runs on a later frame
//   clienttest.stepUntil(function, seconds) -> bool   steps frames (1/60 s each, sleeping
//                                                      10 ms between them) until the function
//                                                      answers true or the time is up

struct lua_State;

void open_client_test_kit(lua_State* L);
