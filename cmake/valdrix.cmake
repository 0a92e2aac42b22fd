# Helpers shared by the folder CMakeLists.

# The sources of a library folder: every .cpp/.h below it, except program entry points
# (files ending in _main.cpp), which belong to the executables.
function(valdrix_sources out_var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc")
    list(FILTER found EXCLUDE REGEX "_main\\.cpp$")
    list(APPEND result ${found})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(valdrix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
