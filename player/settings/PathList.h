#pragma once

#include <string>
#include <vector>

namespace player {

// Both '/' and '\' become the separator, so paths written for either system read the same.
std::string rewriteSeparators(std::string path, char separator = '/');

// The pieces between ';' with the empty ones dropped.
std::vector<std::string> splitNonEmpty(const std::string& list);

// The pieces before each ';' (empty ones kept), then the rest when it is not empty:
// "a;;b" -> a, "", b; "a;b;" -> a, b; "" -> nothing.
std::vector<std::string> splitKeepingInnerEmpty(const std::string& list);

// Wraps the text in double quotes; a text ending in '\' gets one more '\' so that the closing
// quote is not read as escaped.
std::string quoteArgument(const std::string& text);

// Undoes quoteArgument for a text that begins and ends with a double quote; other texts are
// returned as they are.
std::string unquoteArgument(const std::string& text);

} // namespace player
