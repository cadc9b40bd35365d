// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
// kax-wayland-surface.so: what SDL's Wayland driver is handed as its Vulkan library. SDL 2.26 loads
// the whole GL stack for every Wayland window that is not marked for Vulkan, although the game
// draws through shared memory of its own; marked for Vulkan, the window needs a library that
// answers the one question SDL asks while creating it: which surface extensions there are. This
// one names the two SDL looks for and offers nothing else, so no Vulkan instance can ever be made
// with it (the GPU way makes a GL window of its own).

#include <cstdint>
#include <cstring>

namespace {

// The layout of the loader interface's extension record and result codes.
struct ExtensionProperties {
    char extensionName[256];
    uint32_t specVersion;
};
constexpr int32_t Success = 0;
constexpr int32_t Incomplete = 5;

constexpr const char* SurfaceExtensions[] = {"VK_KHR_surface", "VK_KHR_wayland_surface"};
constexpr uint32_t SurfaceExtensionCount = 2;

int32_t enumerateInstanceExtensionProperties(const char* layer, uint32_t* count, ExtensionProperties* out) {
    if (layer != nullptr) {
        *count = 0;
        return Success;
    }
    if (out == nullptr) {
        *count = SurfaceExtensionCount;
        return Success;
    }
    const uint32_t written = *count < SurfaceExtensionCount ? *count : SurfaceExtensionCount;
    for (uint32_t i = 0; i < written; ++i) {
        std::memset(&out[i], 0, sizeof out[i]);
        std::strcpy(out[i].extensionName, SurfaceExtensions[i]);
        out[i].specVersion = 1;
    }
    *count = written;
    return written < SurfaceExtensionCount ? Incomplete : Success;
}

} // namespace

extern "C"
    __attribute__((visibility("default"))) void (*vkGetInstanceProcAddr(void* instance, const char* name))() {
    if (instance == nullptr && std::strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0)
        return reinterpret_cast<void (*)()>(&enumerateInstanceExtensionProperties);
    return nullptr;
}
