# xprobe: the X-side timing helper of bench/startup.sh and bench/keys.sh (Xlib,
# DAMAGE, XTEST). Built only when their development files are there.
find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(XPROBE_X11 IMPORTED_TARGET x11 xdamage xtst xfixes)
endif()
if(XPROBE_X11_FOUND)
  add_executable(xprobe xprobe.cpp)
  target_link_libraries(xprobe PRIVATE PkgConfig::XPROBE_X11)
  pelko_warnings(xprobe)
else()
  message(STATUS "xprobe not built: libx11-dev, libxdamage-dev and libxtst-dev are missing")
endif()
