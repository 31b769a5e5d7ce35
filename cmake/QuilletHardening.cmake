# The hardening Debian builds its packages with: fortified libc calls, stack protector, read-only
# relocations bound at start-up, position-independent executables. The sanitizer build goes
# without: _FORTIFY_SOURCE and the sanitizers wrap the same libc calls, and fortify needs an
# optimised build.
option(QUILLET_HARDENING "Build with the hardening flags Debian uses" ON)

if(QUILLET_HARDENING AND NOT QUILLET_SANITIZE)
  add_compile_options(
    -fstack-protector-strong
    -Wformat -Werror=format-security
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
