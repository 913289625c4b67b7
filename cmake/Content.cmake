# The default resource package is built from content/ by our own tools.
#
# The game runs from build/bin: the executable build/bin/velmora, the package
# folder build/bin/data/ and the same package zipped as build/bin/data.dat.
# A content step writes its files under VELMORA_PACKAGE_DIR and declares what
# it produces with velmora_add_content; the packager runs after every step
# (velmora_finish_package, called once at the end of the top-level CMakeLists)
# and writes package.json and data.dat from what the folder holds.

set(VELMORA_RUNTIME_DIR ${CMAKE_BINARY_DIR}/bin)
set(VELMORA_PACKAGE_DIR ${VELMORA_RUNTIME_DIR}/data)
set(VELMORA_CONTENT_DIR ${PROJECT_SOURCE_DIR}/content)

# velmora_add_content(<name>
#   OUTPUTS <files it writes, or one stamp file for a whole folder>
#   COMMAND <command and arguments>
#   DEPENDS <source files and tool targets it reads>)
function(velmora_add_content name)
  cmake_parse_arguments(ARG "" "" "OUTPUTS;COMMAND;DEPENDS" ${ARGN})
  add_custom_command(
    OUTPUT ${ARG_OUTPUTS}
    COMMAND ${ARG_COMMAND}
    DEPENDS ${ARG_DEPENDS}
    COMMENT "Building content: ${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY VELMORA_PACKAGE_OUTPUTS ${ARG_OUTPUTS})
  # A target per step in the step's own folder, so that the packager (made in
  # the top-level folder) can depend on outputs declared anywhere.
  add_custom_target(content_${name} DEPENDS ${ARG_OUTPUTS})
  set_property(GLOBAL APPEND PROPERTY VELMORA_CONTENT_TARGETS content_${name})
endfunction()

# velmora_finish_package(): the packager step after every declared content
# output. It lists the package folder as package.json and zips the folder into
# data.dat (entries under "data/"); the target is part of ALL, so a plain
# `ninja` builds the package.
function(velmora_finish_package)
  get_property(outputs GLOBAL PROPERTY VELMORA_PACKAGE_OUTPUTS)
  get_property(steps GLOBAL PROPERTY VELMORA_CONTENT_TARGETS)
  add_custom_command(
    OUTPUT ${VELMORA_PACKAGE_DIR}/package.json ${VELMORA_RUNTIME_DIR}/data.dat
    COMMAND velmora_packager ${VELMORA_PACKAGE_DIR} ${VELMORA_RUNTIME_DIR}/data.dat
    DEPENDS ${outputs} velmora_packager
    COMMENT "Building content: package.json and data.dat"
    VERBATIM)
  add_custom_target(velmora_package ALL
    DEPENDS ${VELMORA_PACKAGE_DIR}/package.json ${VELMORA_RUNTIME_DIR}/data.dat)
  if(steps)
    add_dependencies(velmora_package ${steps})
  endif()
endfunction()
