#pragma once

// The console requests a development tool can send, by their exact command text. Each adds its
// "body" and "code" to the reply (after "cmd" and "seq"); an unknown command adds nothing.

#include <rapidjson/document.h>

#include <string>

void runRuntimeCommand(const std::string& command, const rapidjson::Document& request, rapidjson::Document& reply);
