# What each of the product's CMake projects (the Windows build, mkdist, the
# fuzz targets) says first, right after project(): the version, the
# language, and a release build unless one is asked for.
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
