# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for arm64 Linux with Debian's cross compiler and the arm64 development packages of the
# multiarch set-up (dpkg --add-architecture arm64); the tests run under qemu-user.
#   cmake --preset arm64
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and headers of the target only; programs (python3, lame) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The built programs (the tests, and the tools the build itself runs) run under qemu-user with the
# multiarch arm64 loader and libraries in / (the cross compiler's own libc in /usr/aarch64-linux-gnu
# is another build of it, and its loader with the multiarch libc hangs in thread creation).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)
