# How the Windows tree's own code is optimised, by room. The stub carries it
# all in every installer, so every room it links is built for size. The
# payload rooms were built for speed once; measured side by side
# (bench/bench_stub.sh, 64 MiB of files), -Os left launch to setup.exe and
# every expansion as fast as before and the stub 134 KB smaller: the time
# goes to the decoders' own libraries and the disk, and those keep their
# builds. bench/stub_image_map.sh shows what each room weighs.
set(KX_SIZE_FOLDERS app framework i18n skin skin/draw skin/controls skin/frame ui core platform
    archive)

# kx_optimise(FLAG FOLDER...): FLAG for the C and C++ code of every library
# and program the folders define, after the build type's own level.
function(kx_optimise flag)
  foreach(folder ${ARGN})
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
      endif()
    endforeach()
  endforeach()
endfunction()

if(WIN32 AND CMAKE_BUILD_TYPE STREQUAL "Release")
  kx_optimise(-Os ${KX_SIZE_FOLDERS})
endif()
