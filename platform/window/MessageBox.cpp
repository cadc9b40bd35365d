// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/MessageBox.h"

#include "platform/system/Text.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kax {
namespace {

// SDL shows the box on X11 from a child process of its own, which must not outlive the game (a
// killed game would leave its box on the screen for good): while a box is shown, a child forked
// asks to be killed with its parent, and ends at once when the parent is gone already.
std::atomic<pid_t> boxOwner{0};

void endWithParent() {
    const pid_t owner = boxOwner.load();
    if (owner == 0) return;
    (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != owner) _exit(1);
}

struct BoxChildren {
    BoxChildren() {
        static const int registered = pthread_atfork(nullptr, nullptr, &endWithParent);
        (void)registered;
        boxOwner = getpid();
    }
    ~BoxChildren() { boxOwner = 0; }
};

} // namespace

void SdlMessageBox::showError(const std::string& textCp1252) {
    const std::string text = cp1252ToUtf8(textCp1252);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // No caption of the program's own: the box carries the plain "Error" a system box would show.
    // Without a display (headless runs) SDL refuses; standard error has the text already, so the
    // refusal changes nothing.
    const BoxChildren children;
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
}

} // namespace kax
