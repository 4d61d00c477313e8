# kxbuild_add_installer(<name> SOURCE <folder>
#                       [CODEC gzip|zstd|xz] [LEVEL <n>] [LANGUAGE <code> | STUB <stub.exe>]
#                       [ITEMS <item>...] [OUTPUT <file>] [DEPENDS <target or file>...]
#                       [EXCLUDE_FROM_ALL])
#
# A target <name> that builds the installer <name>.exe (in the current binary
# folder, or OUTPUT) from the files of SOURCE, setup.exe among them, and the
# packs ITEMS name (files, or NAME=PATH, in kxbuild's order), with the stub
# of the build's language unless LANGUAGE or STUB chooses another. It is
# made again when a file in the folder changes; DEPENDS names what makes the
# folder's files when they are built, not found. Relative paths are taken
# from the current source folder, OUTPUT from the current binary folder. The
# target's KXBUILD_INSTALLER property holds the installer's path.
include_guard(GLOBAL)

function(_kxbuild_installer_stub out language stub)
  if(stub AND language)
    message(FATAL_ERROR "kxbuild_add_installer: STUB and LANGUAGE both choose the stub; give one")
  endif()
  if(stub)
    get_filename_component(stub "${stub}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(${out} "${stub}" PARENT_SCOPE)
  elseif(language)
    if(NOT language IN_LIST KXBuild_LANGUAGES)
      message(FATAL_ERROR "kxbuild_add_installer: LANGUAGE ${language}: the stubs are made in "
                          "${KXBuild_LANGUAGES} only")
    endif()
    set(${out} "${KXBuild_STUB_${language}}" PARENT_SCOPE)
  else()
    set(${out} "${KXBuild_STUB}" PARENT_SCOPE)
  endif()
endfunction()

# The files the installer is made of, so that a change to one rebuilds it.
function(_kxbuild_installer_inputs out source items)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${source}/*")
  foreach(item IN LISTS items)
    if(NOT EXISTS "${item}" AND item MATCHES "^[^=]+=(.+)$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    get_filename_component(item "${item}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(IS_DIRECTORY "${item}")
      file(GLOB_RECURSE more CONFIGURE_DEPENDS LIST_DIRECTORIES false "${item}/*")
      list(APPEND files ${more})
    else()
      list(APPEND files "${item}")
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(kxbuild_add_installer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "EXCLUDE_FROM_ALL"
                        "SOURCE;CODEC;LEVEL;LANGUAGE;STUB;OUTPUT" "ITEMS;DEPENDS")
  set(call "kxbuild_add_installer(${name})")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${call}: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCE)
    message(FATAL_ERROR "${call}: SOURCE <folder> is missing: the folder of files the "
                        "installer delivers, setup.exe among them")
  endif()
  get_filename_component(source "${arg_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT IS_DIRECTORY "${source}" AND NOT arg_DEPENDS)
    message(FATAL_ERROR "${call}: SOURCE ${source} is no folder (DEPENDS names what makes it, "
                        "when it is built)")
  endif()
  if(arg_CODEC AND NOT arg_CODEC MATCHES "^(gzip|zstd|xz)$")
    message(FATAL_ERROR "${call}: CODEC ${arg_CODEC}: gzip, zstd or xz")
  endif()
  if(arg_LEVEL AND NOT arg_LEVEL MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${call}: LEVEL ${arg_LEVEL}: a whole number from 1")
  endif()
  _kxbuild_installer_stub(stub "${arg_LANGUAGE}" "${arg_STUB}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${name}.exe")
  if(arg_OUTPUT)
    get_filename_component(output "${arg_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(options --stub "${stub}")
  if(arg_CODEC)
    list(APPEND options --codec ${arg_CODEC})
  endif()
  if(arg_LEVEL)
    list(APPEND options --level ${arg_LEVEL})
  endif()
  _kxbuild_installer_inputs(inputs "${source}" "${arg_ITEMS}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND KXBuild::kxbuild build ${options} -o "${output}" "${source}" ${arg_ITEMS}
    DEPENDS ${inputs} "${stub}" "${KXBuild_EXECUTABLE}" ${arg_DEPENDS}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    COMMENT "Building the installer ${output}"
    VERBATIM)
  set(all ALL)
  if(arg_EXCLUDE_FROM_ALL)
    set(all "")
  endif()
  add_custom_target(${name} ${all} DEPENDS "${output}")
  set_target_properties(${name} PROPERTIES KXBUILD_INSTALLER "${output}")
endfunction()
