// SPDX-FileCopyrightText: 2026 The Kax developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an operation that can fail in the ordinary course gives back: done, with its value if it has
// one, or failed with the reason, in English, for a message ("Permission denied", "frame 3 lies
// outside its picture"). The caller tests it and carries on with the designed default or says why:
//
//     Result<Picture> loadPicture(const std::string& path);
//     ...
//     if (Result<Picture> picture = loadPicture(path))
//         show(*picture);
//     else
//         reportDiagnostic(path + ": " + picture.reason());
//
// A function returns Failure{"why"} to fail and its value (or {} for Result<>) when done.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace kax {

struct Failure {
    std::string reason;
};

template <class T = void>
class Result {
    static_assert(!std::is_same_v<T, bool>, "a Result<bool> would test as its success, not its value");

public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : reason_(std::move(failure.reason)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only when ok.
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Why not; empty when ok.
    const std::string& reason() const { return reason_; }

private:
    std::optional<T> value_;
    std::string reason_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), reason_(std::move(failure.reason)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& reason() const { return reason_; }

private:
    bool failed_ = false;
    std::string reason_;
};

} // namespace kax
