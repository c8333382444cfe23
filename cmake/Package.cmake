# `make package`: a Debian package of what `cmake --install` puts in place,
# installed under /usr. Its dependencies are worked out by dpkg-shlibdeps from
# the libraries the executables link (dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VENDOR "Morvane Software")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clean up text copied out of e-mail")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tidewell cleans up text copied out of e-mail: quote markers removed, a chosen\n"
    "sequence replaced, runs of spaces collapsed and hard-wrapped lines rejoined\n"
    "into paragraphs. It has a character case changer, a paragraph formatter, a\n"
    "revert history, skins and a tray icon, and works as a command-line filter too.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Morvane Software <support@morvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://morvane.example/tidewell/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
