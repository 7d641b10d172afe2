#pragma once

// A field of the re-login service's reply, found by text search rather than parsed: the first
// occurrence of "name" in double quotation marks wins wherever it stands, then the first ":"
// after it, spaces and tabs skipped; a quoted value is the text up to the next quotation mark
// (not unescaped; "" without a closing mark), any other value the run of ASCII digits and "-"
// there (possibly empty).

#include <string>

namespace zant {

std::string scanJsonField(const std::string& text, const std::string& name);

} // namespace zant
