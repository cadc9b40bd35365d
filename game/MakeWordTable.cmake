# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Turns the word lists content/text/words.txt (German) and words-en.txt (English), UTF-8, into the
# compiled word table (code page 1252), the lists in the order of the Language values.
#   cmake "-DWORDS=words.txt|words-en.txt" -DOUT=WordTable.cpp -P MakeWordTable.cmake
# Stops with an error when a list does not give every letter the number of words that WordTable.h
# promises in WordTableCounts.

file(READ "${CMAKE_CURRENT_LIST_DIR}/WordTable.h" header)
if(NOT header MATCHES "WordTableCounts\\[[A-Za-z]*\\] = {([0-9, ]+)}")
  message(FATAL_ERROR "WordTable.h: no WordTableCounts list")
endif()
string(REPLACE "," ";" expected_counts "${CMAKE_MATCH_1}")
string(REPLACE " " "" expected_counts "${expected_counts}")
set(max_length 24)
# The letter on each plaque (content/art/objects.py draws them): every word of a letter begins with it.
set(plaques "S;L;M;K;A;R;B;F;G;E;H;T")
# The German letters beyond ASCII and their code page 1252 bytes, as octal escapes: a hex escape would
# swallow a following letter a-f.
set(umlauts "ä;ö;ü;Ä;Ö;Ü;ß")
set(octal "\\344;\\366;\\374;\\304;\\326;\\334;\\337")

string(REPLACE "|" ";" WORDS "${WORDS}")
list(LENGTH expected_counts letters)
math(EXPR last "${letters} - 1")
set(lang 0)
foreach(words_file IN LISTS WORDS)
  file(STRINGS "${words_file}" lines ENCODING UTF-8)
  set(letter -1)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^\\[([0-9]+)\\]$")
      set(next ${CMAKE_MATCH_1})
      math(EXPR wanted "${letter} + 1")
      if(NOT next EQUAL wanted)
        message(FATAL_ERROR "${words_file}:${line_number}: letter ${next} follows letter ${letter}")
      endif()
      set(letter ${next})
      set(words_${lang}_${letter} "")
      set(count_${lang}_${letter} 0)
      continue()
    endif()
    if(letter LESS 0)
      message(FATAL_ERROR "${words_file}:${line_number}: a word before the first [k] line")
    endif()
    set(plain "${line}")
    set(escaped "${line}")
    foreach(i RANGE 6)
      list(GET umlauts ${i} u)
      list(GET octal ${i} o)
      string(REPLACE "${u}" "#" plain "${plain}")
      string(REPLACE "${u}" "${o}" escaped "${escaped}")
    endforeach()
    if(NOT plain MATCHES "^[-A-Za-z0-9 .!#]+$")
      message(FATAL_ERROR "${words_file}:${line_number}: \"${line}\" holds a character the word fonts lack")
    endif()
    string(LENGTH "${plain}" length)
    if(length GREATER max_length)
      message(FATAL_ERROR "${words_file}:${line_number}: \"${line}\" is longer than ${max_length} characters")
    endif()
    list(GET plaques ${letter} plaque)
    string(SUBSTRING "${line}" 0 1 initial)
    if(NOT initial STREQUAL plaque)
      message(FATAL_ERROR "${words_file}:${line_number}: \"${line}\" does not begin with ${plaque}, its plaque's letter")
    endif()
    string(APPEND words_${lang}_${letter} "\"${escaped}\", ")
    math(EXPR count_${lang}_${letter} "${count_${lang}_${letter}} + 1")
  endforeach()

  if(NOT letter EQUAL last)
    message(FATAL_ERROR "${words_file}: ${letters} letters wanted, the file ends after letter ${letter}")
  endif()
  foreach(k RANGE ${last})
    list(GET expected_counts ${k} wanted)
    if(NOT count_${lang}_${k} EQUAL wanted)
      message(FATAL_ERROR "${words_file}: letter ${k} has ${count_${lang}_${k}} words, ${wanted} wanted")
    endif()
  endforeach()
  math(EXPR lang "${lang} + 1")
endforeach()
list(LENGTH WORDS languages)

set(arrays "")
set(checks "")
set(records "")
foreach(k RANGE ${last})
  set(lists "")
  math(EXPR last_language "${languages} - 1")
  foreach(lang RANGE ${last_language})
    string(APPEND arrays "const char* const letter${k}_${lang}[] = {${words_${lang}_${k}}};\n")
    string(APPEND checks "static_assert(std::size(letter${k}_${lang}) == WordTableCounts[${k}]);\n")
    string(APPEND lists "letter${k}_${lang}, ")
  endforeach()
  string(APPEND records "    {{${lists}}, ${count_0_${k}}},\n")
endforeach()
string(APPEND checks "static_assert(${languages} == LanguageCount);\n")

file(WRITE "${OUT}.tmp" "// Made by game/MakeWordTable.cmake from content/text/words*.txt; do not edit.

#include \"game/WordTable.h\"

#include <iterator>

namespace kax {
namespace {

${arrays}
${checks}
} // namespace

const LetterWords WordTableLetters[WordTableLetterCount] = {
${records}};

} // namespace kax
")
# Only a changed table touches the source, so an edit of the comments rebuilds nothing.
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
