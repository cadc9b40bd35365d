// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pgp/Compression.h"

#include <zlib.h>

namespace kax {

namespace {

// Packs and unpacks headerless deflate data in memory through zlib. Packing sizes its output for
// the worst case and finishes in one call, while unpacking grows its output chunk by chunk up to
// the caller's bound. Both hold their zlib state in a Stream, whose destructor frees it on every
// return.
constexpr int DeflateWindowBits = 13; // as PGP 2.x writes it; negative in zlib's calls: no header
constexpr int InflateWindowBits = 15; // reads every window size
constexpr int DeflateMemoryLevel = 8;
constexpr size_t InflateChunk = 1 << 16;

// A zlib stream that ends itself.
struct Stream {
    z_stream z{};
    bool inflating = false;
    // Set only after zlib's init call succeeded, so the destructor never ends a stream that was
    // not set up.
    bool open = false;
    ~Stream() {
        if (open) inflating ? inflateEnd(&z) : deflateEnd(&z);
    }
};

} // namespace

std::optional<std::vector<uint8_t>> deflateRaw(std::span<const uint8_t> bytes) {
    Stream stream;
    if (deflateInit2(&stream.z, Z_BEST_COMPRESSION, Z_DEFLATED, -DeflateWindowBits, DeflateMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    stream.open = true;
    // deflateBound covers the worst case for this length, which lets the single Z_FINISH call
    // below reach the end of the stream.
    std::vector<uint8_t> out(deflateBound(&stream.z, uLong(bytes.size())));
    stream.z.next_in = const_cast<Bytef*>(bytes.data());
    stream.z.avail_in = uInt(bytes.size());
    stream.z.next_out = out.data();
    stream.z.avail_out = uInt(out.size());
    if (deflate(&stream.z, Z_FINISH) != Z_STREAM_END) return std::nullopt;
    out.resize(stream.z.total_out);
    return out;
}

Result<std::vector<uint8_t>> inflateRaw(std::span<const uint8_t> deflated, size_t maxBytes) {
    std::vector<uint8_t> bytes;
    Stream stream;
    stream.inflating = true;
    if (inflateInit2(&stream.z, -InflateWindowBits) != Z_OK)
        return Failure{"cannot be unpacked (out of memory)"};
    stream.open = true;
    stream.z.next_in = const_cast<Bytef*>(deflated.data());
    stream.z.avail_in = uInt(deflated.size());
    for (;;) {
        // One byte past the bound tells a stream that is too large from one that just fits.
        const size_t room = std::min(InflateChunk, maxBytes + 1 - bytes.size());
        const size_t done = bytes.size();
        bytes.resize(done + room);
        stream.z.next_out = bytes.data() + done;
        stream.z.avail_out = uInt(room);
        const int status = inflate(&stream.z, Z_NO_FLUSH);
        // Cuts off the part of the room that inflate left unused, so size() is again the count of
        // real bytes.
        bytes.resize(done + room - stream.z.avail_out);
        if (bytes.size() > maxBytes)
            return Failure{"unpacks to more than " + std::to_string(maxBytes) + " bytes"};
        if (status == Z_STREAM_END) {
            // Input left over after the end mark means that something was appended to the stream.
            if (stream.z.avail_in != 0) return Failure{"goes on after its end"};
            return bytes;
        }
        // Input used up with output room to spare means inflate is waiting for bytes that do not
        // exist. With the room full it may still hold output, so the loop goes on.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.z.avail_in == 0 && stream.z.avail_out != 0))
            return Failure{"is cut short"};
        if (status != Z_OK) return Failure{"is damaged"};
    }
}

} // namespace kax
