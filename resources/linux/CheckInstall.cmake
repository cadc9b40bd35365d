# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks the result as a desktop would see it.
#   cmake -DBUILD=dir -DPREFIX=dir -DBINDIR=dir -DDATADIR=dir -DDOCDIR=dir -DLIBEXECDIR=dir -DAPP_ID=id
#         -DDESKTOP_VALIDATE=tool -DAPPSTREAMCLI=tool -DDEMO=file [-DMANUAL=converter] -P CheckInstall.cmake
# BINDIR, DATADIR, DOCDIR and LIBEXECDIR are the layout's folders below the prefix.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(expected ${BINDIR}/kax ${LIBEXECDIR}/kax-dialogs ${DATADIR}/kax.stg ${DATADIR}/kax-en.stg ${DATADIR}/kax-attract.dem
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml share/man/man6/kax.6)
list(APPEND expected share/icons/hicolor/scalable/apps/${APP_ID}.svg)
# Every archive the build made (the translations' too).
file(GLOB archives RELATIVE ${BUILD}/bin ${BUILD}/bin/*.stg)
list(TRANSFORM archives PREPEND ${DATADIR}/)
list(APPEND expected ${archives})
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
if(MANUAL)
  list(APPEND expected ${DOCDIR}/README.html)
endif()
foreach(file ${expected})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed game plays from its own place, a prefix it was not configured for: it finds its
# archive through the layout and replays a demo recorded with the built one.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                        ${PREFIX}/${BINDIR}/kax --language de --replay ${DEMO} --timedemo --settings ${PREFIX}/settings.reg
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT out MATCHES "frames [1-9]")
  message(FATAL_ERROR "the installed kax does not replay ${DEMO}:\n${out}")
endif()

foreach(check "DESKTOP_VALIDATE;${PREFIX}/share/applications/${APP_ID}.desktop"
              "APPSTREAMCLI;validate;--no-net;${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
  list(POP_FRONT check tool)
  if(NOT ${tool})
    message(WARNING "${tool} is not installed: not checked")
    continue()
  endif()
  execute_process(COMMAND ${${tool}} ${check} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR out MATCHES "error|warning")
    message(FATAL_ERROR "${tool} refuses the installed file:\n${out}")
  endif()
endforeach()
