# Fails when a file of the core includes a Qt header.
separate_arguments(files NATIVE_COMMAND "${FILES}")
foreach(file IN LISTS files)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(includes)
    message(FATAL_ERROR "${file} is part of the core and must not include Qt: ${includes}")
  endif()
endforeach()
