#pragma once
// Text inside the program is code page 1252; SDL and Qt want UTF-8.

#include <string>

namespace kax {

std::string cp1252ToUtf8(const std::string& text);
// Characters without a code page 1252 form become '?'.
std::string utf8ToCp1252(const std::string& text);

} // namespace kax
