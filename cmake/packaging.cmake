# The Debian package: ./package.sh configures a build with KELVORA_PACKAGE=ON
# and runs CPack on it. Its dates come from SOURCE_DATE_EPOCH (the commit's
# time, set by package.sh), so the same commit gives the same package.

set(KELVORA_PAGE "" CACHE FILEPATH "The built page (kelvora.html) to install, if any")
set(package_source ${PROJECT_SOURCE_DIR}/packaging)
set(package_build ${PROJECT_BINARY_DIR}/packaging)
set(doc_dir share/doc/kelvora)

# Who answers for the package, as Debian requires (the changelog and the
# control file's Maintainer): a distributor sets it.
set(KELVORA_MAINTAINER "The Kelvora developers <developers@kelvora.org>" CACHE STRING
  "The package's maintainer, \"Name <address>\"")
string(TIMESTAMP KELVORA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KELVORA_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${package_source}/org.kelvora.Kelvora.metainfo.xml.in
  ${package_build}/org.kelvora.Kelvora.metainfo.xml @ONLY)
configure_file(${package_source}/changelog.in ${package_build}/changelog @ONLY)

find_program(GZIP gzip REQUIRED)

# Manual pages, written by hand, dated by the commit and compressed as Debian
# keeps them, without a time stamp.
set(man_pages)
foreach(program IN ITEMS kelvora kelvora-explore kelvora-batch kelvora-sweep kelvora-continue)
  configure_file(${package_source}/${program}.1.in ${package_build}/${program}.1 @ONLY)
  add_custom_command(OUTPUT ${package_build}/${program}.1.gz
    COMMAND ${GZIP} -n -9 -f -k ${package_build}/${program}.1
    DEPENDS ${package_build}/${program}.1
    VERBATIM)
  list(APPEND man_pages ${package_build}/${program}.1.gz)
endforeach()
# The project makes its own package: a native one, whose changelog is
# changelog.gz.
add_custom_command(OUTPUT ${package_build}/changelog.gz
  COMMAND ${GZIP} -n -9 -f -k ${package_build}/changelog
  DEPENDS ${package_build}/changelog
  VERBATIM)
add_custom_target(package-files ALL DEPENDS ${man_pages} ${package_build}/changelog.gz)

install(FILES ${man_pages} DESTINATION share/man/man1)
install(FILES ${package_build}/changelog.gz ${package_source}/copyright DESTINATION ${doc_dir})
install(FILES ${package_source}/lintian-overrides DESTINATION share/lintian/overrides RENAME kelvora)
install(FILES ${package_build}/org.kelvora.Kelvora.metainfo.xml DESTINATION share/metainfo)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${package_source}/icons/${size}x${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kelvora.png)
endforeach()
if(KELVORA_PAGE)
  install(FILES ${KELVORA_PAGE} DESTINATION share/kelvora)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${KELVORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study of a forced Van der Pol oscillator, digit for digit")
set(CPACK_PACKAGE_DESCRIPTION
"Kelvora integrates the forced Van der Pol oscillator with the classical
fourth-order Runge-Kutta method in extended precision, so that its listed
digits are the same on every machine. The window lists the points and draws
the displacement against time and the phase portrait; the explorer draws
orbit diagrams and locking maps. kelvora-batch and kelvora-sweep do the same
on the command line, the sweep on every processor or over an MPI job;
kelvora-continue finds the periodic orbits behind them, stable or not.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps. What it cannot see: the windows open
# through Qt's X11 platform plugin and need a sans-serif face with Cyrillic.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The package's checks (./test.sh package): run after CPack has made it.
enable_testing()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${PROJECT_BINARY_DIR}/kelvora_${PROJECT_VERSION}_${deb_arch}.deb)
set(package_tests ${PROJECT_SOURCE_DIR}/tests/package)
add_test(NAME Package.Lintian COMMAND lintian --fail-on error --info --display-level ">=warning" ${deb})
add_test(NAME Package.Metadata COMMAND ${package_tests}/metadata_test.sh ${deb})
set_tests_properties(Package.Metadata PROPERTIES ENVIRONMENT "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
add_test(NAME Package.InstallsAndWorksOnACleanDebian
  COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with_xvfb.sh ${package_tests}/clean_root_test.sh ${deb}
    $<TARGET_FILE:kelvora-batch>)
set_tests_properties(Package.InstallsAndWorksOnACleanDebian PROPERTIES TIMEOUT 1800)
