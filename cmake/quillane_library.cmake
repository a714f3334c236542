# quillane_add_library(<name> SOURCES <files...> [PUBLIC <targets...>] [PRIVATE <targets...>])
#
# One static library per folder. Includes are rooted at the project's folder
# ("button/render/facet_painter.h"), so every library exports that root; which folders
# a layer may include is checked by scripts/check-layers, and each library links
# exactly the libraries whose headers it includes: PUBLIC when one of its own
# headers includes them, PRIVATE otherwise.
function(quillane_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # The Qt Designer plugin, a shared module, links the button's libraries too.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
