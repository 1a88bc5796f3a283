# The product's shipped Windows programs (Install.exe, Purgel.exe, mkdist.exe
# and the programs to come): one place for how they are linked, and the list
# of their files beside their size bounds for scripts/sizes.sh.
if(NOT IS_DIRECTORY "${MINGW_WIN32_RUNTIME_DIR}")
  message(FATAL_ERROR "no win32 thread-model runtime (MINGW_WIN32_RUNTIME_DIR) from the toolchain")
endif()

# Linked into each of them as an object: a library member would come too
# late to stand in for the runtime's handler.
add_library(terminate OBJECT ${CMAKE_CURRENT_LIST_DIR}/../src/common/terminate.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../src/common/relocs.cpp)

# product_program(target): links target as shipped, with its link map in
# BUILD/maps.
function(product_program target)
  # -B takes the start files and libgcc/libstdc++ from the win32 thread
  # model's folder; -no-pthread drops the -posix driver's -lpthread.
  # --gc-sections drops the sections nothing reaches.
  target_link_options(${target} PRIVATE -s -B${MINGW_WIN32_RUNTIME_DIR}/ -no-pthread
    LINKER:--gc-sections
    "LINKER:-Map=${CMAKE_BINARY_DIR}/maps/$<TARGET_FILE_BASE_NAME:${target}>.map")
  target_link_libraries(${target} PRIVATE terminate)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/maps)
endfunction()

# Once every folder is read: BUILD/program-sizes.txt, one line per entry of
# PROGRAM_SIZE_BOUNDS (pairs of target and bound in bytes): the target, its
# bound and its file, "-" for a target this build does not define.
function(write_program_sizes)
  set(lines "")
  set(pairs ${PROGRAM_SIZE_BOUNDS})
  while(pairs)
    list(POP_FRONT pairs target bound)
    if(TARGET ${target})
      string(APPEND lines "${target} ${bound} $<TARGET_FILE:${target}>\n")
    else()
      string(APPEND lines "${target} ${bound} -\n")
    endif()
  endwhile()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/program-sizes.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL write_program_sizes)
