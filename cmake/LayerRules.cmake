# The layers, bottom to top, each with its folder and the layers it may use (link to or include
# from). Arrows point down only: a layer never names one above it or a sibling outside its list.
# Read by cmake/Layers.cmake (configure) and cmake/CheckLayers.cmake (the "layers" test).
set(ZANT_LAYERS engine os lua_host lua_generated lua_bindings player client shell)

set(ZANT_LAYER_FOLDER_engine engine)
set(ZANT_LAYER_FOLDER_os os)
set(ZANT_LAYER_FOLDER_lua_host lua-host)
set(ZANT_LAYER_FOLDER_lua_generated lua-generated)
set(ZANT_LAYER_FOLDER_lua_bindings manual)
set(ZANT_LAYER_FOLDER_player player)
set(ZANT_LAYER_FOLDER_client client)
set(ZANT_LAYER_FOLDER_shell shell)

set(ZANT_LAYER_USES_engine "")
set(ZANT_LAYER_USES_os engine)
set(ZANT_LAYER_USES_lua_host engine)
set(ZANT_LAYER_USES_lua_generated lua_host engine)
set(ZANT_LAYER_USES_lua_bindings lua_generated lua_host engine)
set(ZANT_LAYER_USES_player lua_bindings lua_generated lua_host os engine)
# client and player sit side by side; the client may use the player's services, never the reverse.
set(ZANT_LAYER_USES_client player lua_bindings lua_generated lua_host os engine)
set(ZANT_LAYER_USES_shell client player lua_bindings lua_generated lua_host os engine)
