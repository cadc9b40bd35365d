# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the archive's sounds and texts and of the compiled word table, on the packed bin/kax.stg.
kax_add_test(content-sound-tests
  SOURCES
    PackedArchive.h
    SoundsTest.cpp
    TextsTest.cpp
    WordTableTest.cpp
  DEPS storage graphics mp3 mp3-test-media sound game hub_rules
)
# The checks read the archive the build packs.
add_dependencies(content-sound-tests archive)
