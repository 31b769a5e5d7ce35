# Every target of the project builds with the same strict warnings; with QUILLET_WERROR, as errors.
function(quillet_warnings target)
  if(QUILLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
    # GCC 12 reports impossible overlapping copies inside std::string at -O3 (a known false
    # positive of its -Wrestrict).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
