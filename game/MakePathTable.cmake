# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns content/art/paths.py, where the layer pictures take the walkers' paths from, into the game's
# path table (a header of constant arrays), so both read the same points.
#   cmake -DPATHS=paths.py -DOUT=PathTable.h -P MakePathTable.cmake
# Every name of the file must be one the table knows; a missing or unknown name stops the build.

cmake_policy(VERSION 3.20)
set(known_names "LAYER1=Layer1;LAYER2_BRIDGE=Layer2Bridge;LAYER2_UNDER=Layer2Under;LAYER2_MAIN=Layer2Main"
                "LAYER2_HILL=Layer2Hill;LAYER2_KNOLL=Layer2Knoll;PENALTY=Penalty;LANE_Y=LaneY")

file(READ "${PATHS}" text)
string(REGEX REPLACE "\"\"\"[^\"]*\"\"\"" "" text "${text}")
string(REGEX REPLACE "#[^\n]*" "" text "${text}")
# One list item per assignment: "@NAME=value".
string(REGEX REPLACE "(^|\n)([A-Z][A-Z0-9_]*) *= *" "\n@\\2=" text "${text}")
string(REGEX MATCHALL "@[A-Z][A-Z0-9_]*=[^@]*" assignments "${text}")

set(body "")
set(seen "")
foreach(assignment IN LISTS assignments)
  string(REGEX MATCH "^@([A-Z0-9_]+)=(.*)$" _ "${assignment}")
  set(name "${CMAKE_MATCH_1}")
  set(value "${CMAKE_MATCH_2}")
  set(cxx "")
  foreach(pair IN LISTS known_names)
    if(pair MATCHES "^${name}=(.*)$")
      set(cxx "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(cxx STREQUAL "")
    message(FATAL_ERROR "${PATHS}: ${name} is no name the path table knows")
  endif()
  list(APPEND seen ${name})
  if(name STREQUAL "LANE_Y")
    string(STRIP "${value}" value)
    string(APPEND body "inline constexpr uint16_t ${cxx} = ${value};\n")
    continue()
  endif()
  # Each innermost list of points becomes <...>.
  string(REPLACE "[(" "<" value "${value}")
  string(REPLACE ")]" ">" value "${value}")
  string(REGEX MATCHALL "<[^>]*>" runs "${value}")
  list(LENGTH runs run_count)
  set(index 0)
  foreach(run IN LISTS runs)
    string(REGEX MATCHALL "-?[0-9]+, *-?[0-9]+" points "${run}")
    set(forward "")
    set(backward "")
    foreach(point IN LISTS points)
      string(REGEX REPLACE " " "" point "${point}")
      string(APPEND forward "{${point}}, ")
      set(backward "{${point}}, ${backward}")
    endforeach()
    set(id "${cxx}")
    if(run_count GREATER 1)
      set(id "${cxx}Run${index}")
    endif()
    if(name STREQUAL "PENALTY")
      string(REGEX MATCHALL "(True|False)" flags "${run}")
      list(TRANSFORM flags REPLACE "True" "1")
      list(TRANSFORM flags REPLACE "False" "0")
      list(JOIN flags ", " flags)
      string(APPEND body "inline constexpr PathPoint PenaltyPlaces[] = {${forward}};\n")
      string(APPEND body "inline constexpr uint8_t PenaltyInFront[] = {${flags}};\n")
    else()
      string(APPEND body "inline constexpr PathPoint ${id}[] = {${forward}};\n")
      string(APPEND body "inline constexpr PathPoint ${id}Reversed[] = {${backward}};\n")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endforeach()

foreach(pair IN LISTS known_names)
  string(REGEX MATCH "^[^=]+" name "${pair}")
  if(NOT name IN_LIST seen)
    message(FATAL_ERROR "${PATHS}: ${name} is missing")
  endif()
endforeach()

file(WRITE "${OUT}.tmp" "// Made by game/MakePathTable.cmake from content/art/paths.py; do not edit.
#pragma once

#include \"game/ObjectDesc.h\"

#include <cstdint>

namespace kax::paths {

${body}
} // namespace kax::paths
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
