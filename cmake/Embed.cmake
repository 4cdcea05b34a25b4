# Files compiled into the program, so that it needs none beside it at run time. CMake reads
# them at configure time, which keeps the build free of tools like xxd, and lists them as
# configure dependencies, so that changing one regenerates the source that holds it.

# Sets out_var to the definition of a constexpr std::uint8_t array named array_name that holds
# the bytes of file (relative to the calling folder).
function(sylvaro_embed_bytes file array_name out_var)
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen_bytes)
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  set(${out_var} "constexpr std::uint8_t ${array_name}[] = {\n    ${bytes}\n};\n" PARENT_SCOPE)
endfunction()

# Sets out_var to the definition of a const char* const named name that holds the text of file
# (relative to the calling folder) as a raw string literal, readable in the generated source.
function(sylvaro_embed_text file name out_var)
  set(path ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  file(READ ${path} text)
  if(text MATCHES "\\)embedded\"")
    message(FATAL_ERROR "${file} holds )embedded\", which would end its raw string literal early")
  endif()
  set(${out_var} "const char* const ${name} = R\"embedded(${text})embedded\";\n" PARENT_SCOPE)
endfunction()

# Writes content, one argument, to path only when it differs from what is there, sparing a
# rebuild on every reconfigure.
function(sylvaro_write_generated path content)
  file(WRITE ${path}.new "${content}")
  configure_file(${path}.new ${path} COPYONLY)
endfunction()
