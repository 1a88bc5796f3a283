# The product's shipped Windows programs (Install.exe, Purgel.exe, mkdist.exe
# and the programs to come): one place for how they are linked, and the size
# each may reach, which the size test checks (scripts/sizes.sh).
if(NOT IS_DIRECTORY "${MINGW_WIN32_RUNTIME_DIR}")
  message(FATAL_ERROR "no win32 thread-model runtime (MINGW_WIN32_RUNTIME_DIR) from the toolchain")
endif()
set(PROGRAM_SIZES_FILE ${CMAKE_BINARY_DIR}/program-sizes.txt)
file(WRITE ${PROGRAM_SIZES_FILE} "")

# Linked into each of them as an object: a library member would come too
# late to stand in for the runtime's.
add_library(terminate OBJECT ${CMAKE_CURRENT_LIST_DIR}/../src/common/terminate.cpp)

# product_program(target bound): links target as shipped, with its link map
# in BUILD/maps, and records its file and its bound in bytes.
function(product_program target bound)
  # -B takes the start files and libgcc/libstdc++ from the win32 thread
  # model's folder; -no-pthread drops the -posix driver's -lpthread.
  # --gc-sections drops the sections nothing reaches.
  target_link_options(${target} PRIVATE -s -B${MINGW_WIN32_RUNTIME_DIR}/ -no-pthread
    LINKER:--gc-sections
    "LINKER:-Map=${CMAKE_BINARY_DIR}/maps/$<TARGET_FILE_BASE_NAME:${target}>.map")
  target_link_libraries(${target} PRIVATE terminate)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/maps)
  file(APPEND ${PROGRAM_SIZES_FILE} "${target} ${bound}\n")
endfunction()
