// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value shared between threads together with the lock that guards it: the value is reached only
// through lock(), whose result holds the lock for as long as it lives.

#include <mutex>

namespace kax {

template <class T>
class Guarded {
public:
    template <class U>
    class Access {
    public:
        U* operator->() const { return &value_; }
        U& operator*() const { return value_; }

    private:
        friend Guarded;
        Access(std::mutex& lock, U& value) : hold_(lock), value_(value) {}
        std::unique_lock<std::mutex> hold_;
        U& value_;
    };

    Access<T> lock() { return Access<T>(lock_, value_); }
    Access<const T> lock() const { return Access<const T>(lock_, value_); }

private:
    mutable std::mutex lock_;
    T value_{};
};

} // namespace kax
