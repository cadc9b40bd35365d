# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The newest release in NEWS and in debian/changelog: the same version and the same notes (NEWS
# is where they are written; the metainfo takes them from there at configure time).
#   cmake -DNEWS=file -DCHANGELOG=file -P CheckReleaseNotes.cmake
function(newest_notes file version_pattern item_pattern out_version out_notes)
  file(READ ${file} text)
  string(REGEX MATCH "${version_pattern}" found "${text}")
  set(version ${CMAKE_MATCH_1})
  # The first section: up to the next version line or, in the changelog, the signature.
  string(FIND "${text}" "${found}" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(LENGTH "${found}" skip)
  string(SUBSTRING "${text}" ${skip} -1 text)
  string(REGEX REPLACE "\n( -- |Kax |kax \\().*" "" text "${text}")
  string(REGEX REPLACE "${item_pattern}" "\n* " text "${text}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(REGEX REPLACE "^[= ]+" "" text "${text}")
  string(STRIP "${text}" text)
  set(${out_version} "${version}" PARENT_SCOPE)
  set(${out_notes} "${text}" PARENT_SCOPE)
endfunction()

newest_notes(${NEWS} "Kax ([0-9.]+) \\([0-9-]+\\)" "\n\\* " news_version news_notes)
newest_notes(${CHANGELOG} "kax \\(([^)]+)\\)[^\n]*" "\n  \\* " deb_version deb_notes)
if(news_version STREQUAL "" OR news_notes STREQUAL "")
  message(FATAL_ERROR "${NEWS} holds no release notes")
endif()
if(NOT news_version STREQUAL deb_version)
  message(FATAL_ERROR "NEWS is at ${news_version}, debian/changelog at ${deb_version}")
endif()
if(NOT news_notes STREQUAL deb_notes)
  message(FATAL_ERROR "The notes of ${news_version} differ:\nNEWS: ${news_notes}\ndebian/changelog: ${deb_notes}")
endif()
