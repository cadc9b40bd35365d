# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build with Debian's emscripten. SDL 2, libpng and zlib come from KAX_WEB_DEPS, where
# web/build-deps builds them from Debian's source packages.
#   cmake --preset web
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(KAX_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps" CACHE PATH "The libraries built for the browser")
list(APPEND CMAKE_FIND_ROOT_PATH "${KAX_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${KAX_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Exceptions are how a failed start-up reaches the player's message (CMyException); emscripten
# leaves them out unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# The linker's JavaScript passes need Debian's node modules (node-acorn), which a Node.js from
# elsewhere does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs)
