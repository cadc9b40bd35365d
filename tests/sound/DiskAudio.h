#pragma once
// SDL's disk audio driver in tests: choosing it, and waiting until given samples have reached its
// file (it plays in real time, and a loaded machine may run late).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace kax {

// Selects an SDL audio driver for the scope (SDL reads it when its audio starts).
class AudioDriver {
public:
    explicit AudioDriver(const char* driver, const std::string& file = "") {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~AudioDriver() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The offset of bytes in the file at or after from, once trailing more bytes stand behind them;
// std::string::npos when that has not happened within 20 s.
inline size_t waitForPlayed(const std::string& path, const std::vector<uint8_t>& bytes, size_t from,
                            size_t trailing) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        const std::vector<uint8_t> written = readFile(path);
        if (written.size() > from) {
            const auto at = std::search(written.begin() + std::ptrdiff_t(from), written.end(), bytes.begin(),
                                        bytes.end());
            const size_t offset = size_t(at - written.begin());
            if (at != written.end() && written.size() >= offset + bytes.size() + trailing) return offset;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::string::npos;
}

inline bool allZero(const uint8_t* p, size_t n) {
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

} // namespace kax
