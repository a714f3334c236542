# quillane_add_library(<name> LAYER <layer> SOURCES <files...> [PUBLIC <targets...>]
#                      [PRIVATE <targets...>])
#
# One static library per folder. Includes are rooted at the project's folder
# ("button/render/facet_painter.h"), so every library exports that root. LAYER names the layer
# the library belongs to (platform, rom, button, editor, qt, app); scripts/check-layers reads it
# here and states the rule: a library includes only libraries of its own layer or below, and links
# exactly the libraries whose headers it includes, PUBLIC when one of its own headers includes
# them, PRIVATE otherwise.
set(QUILLANE_LAYERS platform rom button editor qt app)

function(quillane_add_library name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT ARG_LAYER IN_LIST QUILLANE_LAYERS)
    message(FATAL_ERROR "quillane_add_library(${name}): LAYER must be one of ${QUILLANE_LAYERS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES QUILLANE_LAYER ${ARG_LAYER})
  # The Qt Designer plugin, a shared module, links the button's libraries too.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
