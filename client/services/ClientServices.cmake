# Settings and embedded Lua texts of the client's script services (native bridge, saved logins,
# silent re-login, start-up script, debugger preload).

# Compiled-in defaults; "zant-settings.json" beside the executable may replace each of them
# (client/services/ClientServiceSettings.h).
set(ZANT_ACCOUNT_SITE_ORIGIN "https://id.zant.invalid" CACHE STRING
  "Default of accountSiteOrigin: scheme and host of the account site")
set(ZANT_RELOGIN_SERVICE_ORIGIN "https://id.zant.invalid" CACHE STRING
  "Default of reloginServiceOrigin: scheme and host of the silent re-login service (https only)")
set(ZANT_GOOGLE_AUTH_ORIGIN "https://accounts.google.com" CACHE STRING
  "Default of googleAuthOrigin: scheme and host of the OAuth 2.0 authorization endpoint")
set(ZANT_GOOGLE_CLIENT_ID "" CACHE STRING "Default of googleClientId: the OAuth client identifier")
set(ZANT_MESSAGING_LINK_HOST "t.me" CACHE STRING
  "Default of messagingLinkHost: host of the messaging service's web links")
# Must stay the same for saved logins already written.
set(ZANT_SAVED_LOGIN_ENTROPY "QSXW.PFN.tegam.k7" CACHE STRING
  "Default of savedLoginEntropy: bound to every protected string")
configure_file(${CMAKE_CURRENT_LIST_DIR}/ClientServiceDefaults.h.in
  ${CMAKE_BINARY_DIR}/generated/client/services/ClientServiceDefaults.h @ONLY)

# Embeds a text file as `extern const char symbol[]` (zero-terminated) and
# `extern const std::size_t symbol##Length` in namespace zant.
function(zant_embed_text target source symbol)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR length "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  set(output ${CMAKE_BINARY_DIR}/generated/client/services/${symbol}.cpp)
  file(WRITE ${output}.tmp
    "// Generated from ${source}\n#include <cstddef>\nnamespace zant {\n"
    "extern const char ${symbol}[] = {\n${bytes}0x00};\n"
    "extern const std::size_t ${symbol}Length = ${length};\n}\n")
  configure_file(${output}.tmp ${output} COPYONLY)
  target_sources(${target} PRIVATE ${output})
endfunction()

zant_embed_text(client ${CMAKE_CURRENT_LIST_DIR}/lua/SecureStorageScript.lua kSecureStorageScript)
zant_embed_text(client ${CMAKE_CURRENT_LIST_DIR}/lua/debugger.lua kDebuggerSource)
