# sx_add_module(<deliverable> GROUP <filters|companions|host|probes> SOURCES <files...> [NO_FRAME])
#
# Builds one GEGL module named after its deliverable into build/modules/<group>/ and installs
# it: filters and companions into SX_PLUGIN_DIR (where GIMP loads them), the host substitute
# into SX_HOST_DIR (never where GIMP loads plug-ins).
function(sx_add_module name)
  cmake_parse_arguments(ARG "NO_FRAME" "GROUP" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${SX_MODULE_ROOT}/${ARG_GROUP}")
  if(NOT ARG_NO_FRAME)
    target_link_libraries(${name} PRIVATE sx_frame)
  endif()
  target_link_libraries(${name} PRIVATE PkgConfig::GEGL)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Keep the static frame's symbols out of the dynamic symbol table.
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  if(ARG_GROUP STREQUAL "host")
    install(TARGETS ${name} LIBRARY DESTINATION "${SX_HOST_DIR}")
  elseif(ARG_GROUP STREQUAL "filters" OR ARG_GROUP STREQUAL "companions")
    install(TARGETS ${name} LIBRARY DESTINATION "${SX_PLUGIN_DIR}")
  endif()  # test probes are never installed
  set_property(GLOBAL APPEND PROPERTY SX_MODULES ${name})
endfunction()

# Every .cc file in the calling folder is one module, named after the file.
function(sx_add_modules_here group)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cc")
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    sx_add_module(${name} GROUP ${group} SOURCES ${source})
  endforeach()
endfunction()
