#pragma once
// An audio device for tests: records every call, opens only where the test allows it, keeps the
// written buffers queued and plays them when the test says so, on the test's thread, copying out
// the bytes it "played".

#include "platform/audio/AudioDevice.h"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kax {

class FakeAudioDevice final : public AudioDevice {
public:
    struct OpenCall {
        int32_t deviceIndex;
        AudioConversion conversion;
        bool operator==(const OpenCall&) const = default;
    };
    using OpenRule = std::function<bool(int32_t deviceIndex, AudioConversion conversion)>;

    explicit FakeAudioDevice(OpenRule rule = [](int32_t, AudioConversion) { return true; })
        : rule_(std::move(rule)) {}

    bool open(int32_t deviceIndex, const AudioFormat& format, AudioConversion conversion, DoneCallback done,
              void* context) override {
        std::lock_guard<std::mutex> hold(lock_);
        opens.push_back({deviceIndex, conversion});
        if (!rule_(deviceIndex, conversion)) return false;
        open_ = true;
        format_ = format;
        done_ = done;
        context_ = context;
        return true;
    }
    bool write(AudioBuffer* buffer) override {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back(buffer);
        ++writes_;
        changed_.notify_all();
        return true;
    }
    bool pause() override {
        std::lock_guard<std::mutex> hold(lock_);
        calls.push_back("pause");
        return true;
    }
    bool restart() override {
        std::lock_guard<std::mutex> hold(lock_);
        calls.push_back("restart");
        return true;
    }
    void reset() override {
        std::deque<AudioBuffer*> returned;
        {
            std::lock_guard<std::mutex> hold(lock_);
            calls.push_back("reset");
            returned.swap(queue_);
        }
        for (AudioBuffer* b : returned) done_(context_, b);
    }
    void close() override {
        std::lock_guard<std::mutex> hold(lock_);
        calls.push_back("close");
        open_ = false;
        queue_.clear();
    }
    bool isOpen() const override {
        std::lock_guard<std::mutex> hold(lock_);
        return open_;
    }

    // Waits until at least count buffers have been written since open; false after 5 s.
    bool waitForWrites(uint32_t count) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(5), [&] { return writes_ >= count; });
    }
    // Plays the oldest queued buffer: appends its bytes to played and hands it back. False when
    // nothing is queued.
    bool playOne() {
        AudioBuffer* b;
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (queue_.empty()) return false;
            b = queue_.front();
            queue_.pop_front();
            played.insert(played.end(), b->data, b->data + b->length);
        }
        done_(context_, b);
        return true;
    }
    size_t queued() const {
        std::lock_guard<std::mutex> hold(lock_);
        return queue_.size();
    }
    std::vector<std::string> callLog() const {
        std::lock_guard<std::mutex> hold(lock_);
        return calls;
    }
    AudioFormat format() const {
        std::lock_guard<std::mutex> hold(lock_);
        return format_;
    }

    // Read these only while no output thread runs, or through the accessors above.
    std::vector<OpenCall> opens;
    std::vector<std::string> calls;
    std::vector<uint8_t> played;

private:
    OpenRule rule_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<AudioBuffer*> queue_;
    uint32_t writes_ = 0;
    bool open_ = false;
    AudioFormat format_;
    DoneCallback done_ = nullptr;
    void* context_ = nullptr;
};

} // namespace kax
