#include "resources/CMyException.h"

#include "resources/StringTable.h"

namespace kax {

CMyException::CMyException(uint32_t stringId) : std::runtime_error(loadString(stringId)) {}

} // namespace kax
