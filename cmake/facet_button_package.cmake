# The FacetButton package for other Qt programs, in the install component "FacetButton": the
# shared library FacetButton::Widgets, its public header under include/FacetButton/, the
# Designer plugin, and a CMake package: find_package(FacetButton), target FacetButton::Widgets,
# #include <FacetButton/FacetButtonWidget>. The header list is explicit: a header of the inside
# never becomes part of the package by being included somewhere.
include(CMakePackageConfigHelpers)

set(facet_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/FacetButton)
set(facet_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/FacetButton)

# The header as Qt's are spelt, beside the file it names.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/installed/FacetButtonWidget
     "#include \"facet_button_widget.h\"\n")
install(FILES ${PROJECT_SOURCE_DIR}/qt/facet_button_widget.h
              ${CMAKE_CURRENT_BINARY_DIR}/installed/FacetButtonWidget
        DESTINATION ${facet_include_dir} COMPONENT FacetButton)

install(TARGETS facet_button_widgets EXPORT FacetButtonTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT FacetButton
                NAMELINK_COMPONENT FacetButton)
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

include(${PROJECT_SOURCE_DIR}/cmake/facet_button_docs.cmake)
