# The FacetButton package for other Qt programs, in the install component "FacetButton":
# the widget library with the static libraries it is built from (in lib/FacetButton/, whose
# generic names, such as libplatform.a, stay out of lib/), their public headers under
# include/FacetButton/ on the rooted paths they are included by ("qt/facet_button_widget.h"),
# the Designer plugin, and a CMake package: find_package(FacetButton), target FacetButton::Widgets.
include(CMakePackageConfigHelpers)

set(facet_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/FacetButton)
set(facet_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/FacetButton)

# facet_header_closure(<out> <headers...>): the headers named and every header of ours they
# include, directly or not, as paths from the project's folder.
function(facet_header_closure out)
  set(pending ${ARGN})
  set(found)
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found)
      continue()
    endif()
    list(APPEND found ${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
        list(APPEND pending ${included})
      endif()
    endforeach()
  endwhile()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The binding's headers, less the widget's private ones, and what they include.
file(GLOB qt_headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/qt/*.h)
list(REMOVE_ITEM qt_headers qt/facet_button_widget_observed.h qt/button_drawing.h)
facet_header_closure(facet_public_headers ${qt_headers})
foreach(header ${facet_public_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${facet_include_dir}/${folder}
          COMPONENT FacetButton)
endforeach()

set_target_properties(facet_widgets PROPERTIES EXPORT_NAME Widgets)
install(TARGETS facet_widgets button_input button_render button_content button_model platform
        EXPORT FacetButtonTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/FacetButton COMPONENT FacetButton
        INCLUDES DESTINATION ${facet_include_dir})
install(EXPORT FacetButtonTargets NAMESPACE FacetButton:: DESTINATION ${facet_package_dir}
        COMPONENT FacetButton)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/FacetButtonConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/FacetButtonConfig.cmake
                              INSTALL_DESTINATION ${facet_package_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/FacetButtonConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/FacetButtonConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/FacetButtonConfigVersion.cmake
        DESTINATION ${facet_package_dir} COMPONENT FacetButton)

# Where Qt looks for Designer plugins below its plugin folder; set QT_PLUGIN_PATH to
# <prefix>/lib/qt6/plugins for a prefix other than Qt's own.
install(TARGETS facet_button_designer
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/qt6/plugins/designer COMPONENT FacetButton)
