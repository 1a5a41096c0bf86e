# Packs the Windows build as the zip a player downloads: one folder, and in it what the build
# installs, stripped. The same build gives the same bytes: the members in the order of their names,
# each with the time of the last commit (SOURCE_DATE_EPOCH where it is set), which a zip keeps in
# local time, so read in universal time, and none of the owners and extra times Info-ZIP would add.
#
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DFOLDER=NAME -DOUT_DIR=... -DZIP=zip -P windows-zip.cmake

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No time for the zip's files: set SOURCE_DATE_EPOCH, or build from a git "
                      "checkout, whose last commit gives it")
endif()

set(stage ${OUT_DIR}/${FOLDER}.stage)
set(zip ${OUT_DIR}/${FOLDER}.zip)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${zip})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${FOLDER} --strip
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Installing ${BUILD_DIR} into ${stage} failed")
endif()
file(GLOB_RECURSE members LIST_DIRECTORIES true RELATIVE ${stage} ${stage}/*)
list(SORT members)
execute_process(COMMAND touch -h -d @${epoch} ${members} WORKING_DIRECTORY ${stage}
                RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -q -9 -X ${zip} ${members}
                  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
endif()
file(REMOVE_RECURSE ${stage})
if(failed)
  message(FATAL_ERROR "Packing ${zip} failed")
endif()
message(STATUS "Packed ${zip}")
