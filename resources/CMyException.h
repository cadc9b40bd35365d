#pragma once
// The exception of fatal start-up failures: carries a text of the string table. main catches it,
// shuts the game down in order and shows the text.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kax {

class CMyException : public std::runtime_error {
public:
    explicit CMyException(uint32_t stringId);
    // The text of the string table, then on its own line the reason the system gave.
    CMyException(uint32_t stringId, const std::string& reason);
};

// A failure that is not from the string table (a damaged picture, say) but ends the program the
// same way; its text names what failed.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kax
