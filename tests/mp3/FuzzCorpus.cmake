# Lays out the fuzz target's starting corpus: the reference streams and the damaged files.
#   cmake -DSHARED=<shared dir> -DCORPUS=<folder> -P FuzzCorpus.cmake
file(MAKE_DIRECTORY ${CORPUS})
file(GLOB seeds ${SHARED}/mp3/iso11172-4/*.bit ${SHARED}/mp3/mpeg2/*.bit ${SHARED}/mp3/robustness/*)
file(COPY ${seeds} DESTINATION ${CORPUS})
