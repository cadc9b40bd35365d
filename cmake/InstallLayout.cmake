# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Where an installation puts the game: GNUInstallDirs' folders, or with KAX_GAMES_LAYOUT Debian's
# games layout (the executable in games/, its data in share/games/kax/). The game finds its archive
# and manual from these folders relative to its own executable, so the same binary works under any
# prefix and unpacked anywhere.
include(GNUInstallDirs)
option(KAX_GAMES_LAYOUT "Install the executable in games/ and its data in share/games/kax/" OFF)
if(KAX_GAMES_LAYOUT)
  set(KAX_INSTALL_BINDIR games)
  set(KAX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/kax)
  set(KAX_INSTALL_LIBEXECDIR lib/games/kax)
else()
  set(KAX_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KAX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kax)
  set(KAX_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/kax)
endif()
set(KAX_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
# The game looks for its files relative to its prefix, so folders given as absolute paths must lie
# inside it.
foreach(dir BINDIR DATADIR DOCDIR LIBEXECDIR)
  if(IS_ABSOLUTE "${KAX_INSTALL_${dir}}")
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${KAX_INSTALL_${dir}}" NORMALIZE inside)
    if(NOT inside)
      message(FATAL_ERROR "${KAX_INSTALL_${dir}} lies outside the prefix ${CMAKE_INSTALL_PREFIX}")
    endif()
    cmake_path(RELATIVE_PATH KAX_INSTALL_${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
  endif()
  set(KAX_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${KAX_INSTALL_${dir}}")
endforeach()
