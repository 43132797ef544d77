# What a Windows program says about itself: a version resource from the project's one version
# number, a manifest (no elevation, per-monitor DPI, common controls 6, Windows 10 and 11) and,
# when given, an icon made from one of our drawings.
enable_language(RC)
find_program(KWIMP_RSVG rsvg-convert REQUIRED)
find_program(KWIMP_ICOTOOL icotool REQUIRED)

set(KWIMP_PUBLISHER "The Kwimp developers")
# Windows numbers versions in four parts; the project may name fewer.
set(KWIMP_VERSION_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
list(TRANSFORM KWIMP_VERSION_PARTS REPLACE "^$" "0")
list(LENGTH KWIMP_VERSION_PARTS parts)
while(parts LESS 4)
  list(APPEND KWIMP_VERSION_PARTS 0)
  list(LENGTH KWIMP_VERSION_PARTS parts)
endwhile()
list(JOIN KWIMP_VERSION_PARTS "," KWIMP_VERSION_COMMAS)
list(JOIN KWIMP_VERSION_PARTS "." KWIMP_VERSION_QUAD)

# kwimp_windows_icon(OUT SVG): a .ico holding SVG at the sizes Windows asks for, from the small
# task-bar size to the large Explorer view (that one kept as PNG, as Windows reads it).
function(kwimp_windows_icon out svg)
  set(pictures)
  foreach(size 16 20 24 32 40 48 64 256)
    set(png ${out}.${size}.png)
    add_custom_command(OUTPUT ${png} COMMAND ${KWIMP_RSVG} -w ${size} -h ${size} -o ${png} ${svg} DEPENDS ${svg} VERBATIM)
    list(APPEND pictures ${png})
  endforeach()
  list(POP_BACK pictures large)
  add_custom_command(OUTPUT ${out} COMMAND ${KWIMP_ICOTOOL} -c -o ${out} ${pictures} -r ${large}
    DEPENDS ${pictures} ${large} VERBATIM)
endfunction()

# kwimp_windows_identity(TARGET FILE NAME DESCRIPTION TEXT [ICON SVG])
function(kwimp_windows_identity target)
  cmake_parse_arguments(I "" "FILE;NAME;DESCRIPTION;ICON" "" ${ARGN})
  set(KWIMP_PROGRAM_FILE ${I_FILE})
  set(KWIMP_PROGRAM_NAME ${I_NAME})
  set(KWIMP_PROGRAM_DESCRIPTION ${I_DESCRIPTION})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-identity)
  set(KWIMP_MANIFEST_FILE ${dir}/program.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.manifest.in ${KWIMP_MANIFEST_FILE} @ONLY)
  set(KWIMP_ICON_LINE "")
  set(depends ${KWIMP_MANIFEST_FILE})
  if(I_ICON)
    set(ico ${dir}/program.ico)
    kwimp_windows_icon(${ico} ${I_ICON})
    set(KWIMP_ICON_LINE "1 ICON \"${ico}\"")
    list(APPEND depends ${ico})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${dir}/program.rc @ONLY)
  set_source_files_properties(${dir}/program.rc PROPERTIES OBJECT_DEPENDS "${depends}")
  # The resource compiler takes none of the C++ compiler's warning options. The files the
  # resources name are listed, so their rules run before it.
  add_library(${target}_identity OBJECT ${dir}/program.rc ${depends})
  set_property(TARGET ${target}_identity PROPERTY COMPILE_OPTIONS "")
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_identity>)
endfunction()
