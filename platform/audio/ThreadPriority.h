// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Raised scheduling priority for a thread that must keep a device fed.

namespace kax {

// Raises the calling thread's priority by two steps, or by one when two are refused; false when
// neither is allowed (the thread then runs on at its old priority).
bool raiseCurrentThreadPriority();

} // namespace kax
