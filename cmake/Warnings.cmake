# The warnings every target of ours is built with: link vantrel_warnings.
# VANTREL_WERROR turns them into errors.
include(CheckCXXCompilerFlag)

option(VANTREL_WERROR "Treat warnings as errors" OFF)

add_library(vantrel_warnings INTERFACE)
foreach(flag -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
             -Wmissing-declarations -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
             -Wnull-dereference)
  string(MAKE_C_IDENTIFIER "HAVE_CXX_FLAG${flag}" have_flag)
  check_cxx_compiler_flag(${flag} ${have_flag})
  if(${have_flag})
    target_compile_options(vantrel_warnings INTERFACE ${flag})
  endif()
endforeach()
if(VANTREL_WERROR)
  target_compile_options(vantrel_warnings INTERFACE -Werror)
endif()
