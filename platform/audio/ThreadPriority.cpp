// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/ThreadPriority.h"

#include <initializer_list>
#include <sys/resource.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/syscall.h>
#endif
#include <unistd.h>

namespace kax {

bool raiseCurrentThreadPriority() {
#if defined(__EMSCRIPTEN__)
    return false; // the browser's page has one thread, whose priority is the browser's
#else
    // On Linux the nice value belongs to the thread: PRIO_PROCESS with a thread id changes just it.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, tid);
    for (int step : {10, 5}) {
        if (setpriority(PRIO_PROCESS, tid, current - step) == 0) return true;
    }
    return false;
#endif
}

} // namespace kax
