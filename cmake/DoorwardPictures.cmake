# Pictures of the host and the toolkit, built from one list: resources/pictures/pictures.map.
#
# Each line of the list names a resource path and where its picture comes from:
#   <resource path>  theme:<icon name>[@<size>]  [<size>]  [<colour>]  [selected]
#       an icon of the Debian icon theme (breeze-icon-theme), rendered from its SVG; <colour>
#       replaces the theme's text colour (#232629), so selected, disabled and light variants
#       come from the same drawing; "selected" also puts the icon in a tinted frame of that
#       colour with a check badge, for pictures that show which of several is chosen
#   <resource path>  compose:<icon>+<icon>...  or  compose:<icon>/<icon>...  [<size>]  [<colour>]
#       two to four theme icons in one square, with "+" (all of them) or "/" (any of them)
#   <resource path>  svg:<file under resources/pictures/drawn>  [<size>]
#       our own drawing, rendered the same way
#   <resource path>  file:<file under the source tree>
#       a finished picture kept in git (animations, the call window's pictures)
# <size> is WIDTH or WIDTHxHEIGHT in pixels (default 22); the file: pictures keep their own. Lines starting with # are comments.
#
# doorward_add_pictures(NAME PREFIXES p1 p2 ...) renders the entries whose resource path starts
# with one of the prefixes and compiles them, with the theme's licence, into the OBJECT library
# NAME; a target that links NAME carries the pictures.

set(DOORWARD_PICTURE_MAP ${PROJECT_SOURCE_DIR}/resources/pictures/pictures.map)
set(DOORWARD_ICON_THEME_DIR /usr/share/icons/breeze)
set(DOORWARD_ICON_THEME_LICENCE /usr/share/doc/breeze-icon-theme/copyright)
find_program(DOORWARD_RSVG_CONVERT rsvg-convert REQUIRED)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${DOORWARD_PICTURE_MAP})

# The SVG of a theme icon: the folder of the size asked for (NAME@SIZE), else of the size it is
# drawn at, then the others; the theme draws each size for its own pixel grid.
function(doorward_theme_icon out name preferred)
  set(size ${preferred})
  if(name MATCHES "^(.*)@([0-9]+)$")
    set(name ${CMAKE_MATCH_1})
    set(size ${CMAKE_MATCH_2})
  endif()
  foreach(s ${size} 22 16 32 48 64)
    file(GLOB found LIST_DIRECTORIES false "${DOORWARD_ICON_THEME_DIR}/*/${s}/${name}.svg")
    if(found)
      list(SORT found)
      list(GET found 0 first)
      set(${out} ${first} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "pictures.map: no icon '${name}' in ${DOORWARD_ICON_THEME_DIR} (install breeze-icon-theme)")
endfunction()

function(doorward_add_pictures name)
  cmake_parse_arguments(arg "" "" "PREFIXES" ${ARGN})
  if(NOT EXISTS ${DOORWARD_ICON_THEME_LICENCE})
    message(FATAL_ERROR "${DOORWARD_ICON_THEME_LICENCE} is missing (install breeze-icon-theme)")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(script ${PROJECT_SOURCE_DIR}/cmake/RenderPicture.cmake)
  set(qrc "<RCC>\n  <qresource prefix=\"/\">\n")
  string(APPEND qrc "    <file alias=\"Licences/breeze-icon-theme.copyright\">breeze-icon-theme.copyright</file>\n")
  set(outputs ${dir}/breeze-icon-theme.copyright)
  add_custom_command(OUTPUT ${dir}/breeze-icon-theme.copyright
    COMMAND ${CMAKE_COMMAND} -E copy ${DOORWARD_ICON_THEME_LICENCE} ${dir}/breeze-icon-theme.copyright
    DEPENDS ${DOORWARD_ICON_THEME_LICENCE} VERBATIM)
  file(STRINGS ${DOORWARD_PICTURE_MAP} lines)
  set(index 0)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    list(GET fields 0 path)
    list(GET fields 1 source)
    set(matched FALSE)
    foreach(prefix IN LISTS arg_PREFIXES)
      string(FIND "${path}" "${prefix}" at)
      if(at EQUAL 0)
        set(matched TRUE)
      endif()
    endforeach()
    if(NOT matched)
      continue()
    endif()
    set(size 22)
    set(colour "")
    if(count GREATER 2)
      list(GET fields 2 size)
    endif()
    if(count GREATER 3)
      list(GET fields 3 colour)
    endif()
    set(mark "")
    if(count GREATER 4)
      list(GET fields 4 mark)
      if(NOT mark STREQUAL "selected" OR NOT source MATCHES "^theme:")
        message(FATAL_ERROR "pictures.map: only a theme icon can be marked \"selected\" (${path})")
      endif()
    endif()
    if(NOT size MATCHES "x")
      set(size "${size}x${size}")
    endif()
    string(REGEX MATCH "^[0-9]+" width "${size}")
    string(REGEX REPLACE "^:/" "" alias "${path}")
    get_filename_component(ext "${path}" EXT)
    math(EXPR index "${index} + 1")
    set(out ${dir}/p${index}${ext})
    if(source MATCHES "^file:(.*)$")
      set(in ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1})
      add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out} DEPENDS ${in} VERBATIM)
    elseif(source MATCHES "^svg:(.*)$")
      set(in ${PROJECT_SOURCE_DIR}/resources/pictures/drawn/${CMAKE_MATCH_1})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DRSVG=${DOORWARD_RSVG_CONVERT} -DOUT=${out} -DSIZE=${size} -DINPUTS=${in}
                -P ${script}
        DEPENDS ${in} ${script} VERBATIM)
    elseif(source MATCHES "^theme:(.*)$")
      doorward_theme_icon(in ${CMAKE_MATCH_1} ${width})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DRSVG=${DOORWARD_RSVG_CONVERT} -DOUT=${out} -DSIZE=${size} -DINPUTS=${in}
                "-DCOLOUR=${colour}" "-DMARK=${mark}" -P ${script}
        DEPENDS ${in} ${script} VERBATIM)
    elseif(source MATCHES "^compose:(.*)$")
      set(parts ${CMAKE_MATCH_1})
      set(op "+")
      if(parts MATCHES "/")
        set(op "/")
      endif()
      string(REPLACE "${op}" ";" names "${parts}")
      set(ins "")
      foreach(n IN LISTS names)
        doorward_theme_icon(f ${n} 22)
        list(APPEND ins ${f})
      endforeach()
      string(REPLACE ";" "|" insArg "${ins}")
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DRSVG=${DOORWARD_RSVG_CONVERT} -DOUT=${out} -DSIZE=${size} -DINPUTS=${insArg}
                "-DOP=${op}" "-DCOLOUR=${colour}" -P ${script}
        DEPENDS ${ins} ${script} VERBATIM)
    else()
      message(FATAL_ERROR "pictures.map: unknown source '${source}' for ${path}")
    endif()
    list(APPEND outputs ${out})
    string(APPEND qrc "    <file alias=\"${alias}\">p${index}${ext}</file>\n")
  endforeach()
  string(APPEND qrc "  </qresource>\n</RCC>\n")
  file(MAKE_DIRECTORY ${dir})
  # Written only when it changes, so that a new configure does not recompile the pictures.
  file(WRITE ${dir}/${name}.qrc.new "${qrc}")
  configure_file(${dir}/${name}.qrc.new ${dir}/${name}.qrc COPYONLY)
  qt5_add_resources(rcc_sources ${dir}/${name}.qrc)
  add_library(${name} OBJECT ${rcc_sources})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name} PRIVATE Qt5::Core)
endfunction()
