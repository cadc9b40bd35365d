# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the pictures and fonts in the packed archive.
kax_add_test(content-pictures-tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp
  DEPS contentview graphics storage
  LABELS content
)
add_dependencies(content-pictures-tests archive)
