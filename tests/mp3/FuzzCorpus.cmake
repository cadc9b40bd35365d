# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the fuzz target's starting corpus: the reference streams and the damaged files.
#   cmake -DDATA=<the decoder's test data folder> -DCORPUS=<folder> -P FuzzCorpus.cmake
file(MAKE_DIRECTORY ${CORPUS})
file(GLOB seeds ${DATA}/iso11172-4/*.bit ${DATA}/mpeg2/*.bit ${DATA}/robustness/*)
# Source packages come without the streams (tests/data/mp3/README.md): the corpus then starts empty.
if(seeds)
  file(COPY ${seeds} DESTINATION ${CORPUS})
endif()
