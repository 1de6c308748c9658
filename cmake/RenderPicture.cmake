# Renders one picture of pictures.map (see DoorwardPictures.cmake).
#   RSVG     rsvg-convert
#   OUT      the PNG to write
#   SIZE     WIDTHxHEIGHT
#   INPUTS   one SVG, or two to four joined by "|" that are composed into one square
#   OP       for a composition: "+" (all of them) or "/" (any of them)
#   COLOUR   optional colour that replaces the theme's text colour
#   MARK     optional "selected": the icon in a tinted, framed square with a check badge, so
#            that a chosen picture is told from its normal form by more than its colour
string(REPLACE "|" ";" inputs "${INPUTS}")
string(REGEX MATCH "^([0-9]+)x([0-9]+)$" ok "${SIZE}")
if(NOT ok)
  message(FATAL_ERROR "bad size '${SIZE}'")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})
set(themeText "#232629")

function(read_svg out file)
  file(READ ${file} text)
  if(NOT "${COLOUR}" STREQUAL "")
    string(REPLACE "${themeText}" "${COLOUR}" text "${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# An icon's drawing nested as an inner svg element at (x, y), s units wide and high; its own
# viewBox gives its scale.
function(nest_svg out text x y s)
  string(REGEX MATCH "viewBox=\"[^\"]*\"" box "${text}")
  string(REGEX REPLACE "^.*<svg[^>]*>" "" body "${text}")
  string(REGEX REPLACE "</svg>.*$" "" body "${body}")
  set(${out} "<svg x=\"${x}\" y=\"${y}\" width=\"${s}\" height=\"${s}\" ${box}>${body}</svg>\n" PARENT_SCOPE)
endfunction()

set(colour "${COLOUR}")
if(colour STREQUAL "")
  set(colour "${themeText}")
endif()

list(LENGTH inputs count)
if(count EQUAL 1 AND MARK STREQUAL "selected")
  # A square of 32 units: the tinted frame, the icon over it, the check badge in the corner.
  read_svg(text ${inputs})
  nest_svg(icon "${text}" 0 0 32)
  set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\">\n")
  string(APPEND svg "<rect x=\"0.75\" y=\"0.75\" width=\"30.5\" height=\"30.5\" rx=\"4\" fill=\"${colour}\" "
                    "fill-opacity=\"0.3\" stroke=\"${colour}\" stroke-width=\"1.5\"/>\n")
  string(APPEND svg "${icon}")
  string(APPEND svg "<circle cx=\"25\" cy=\"25\" r=\"5.5\" fill=\"${colour}\" stroke=\"#ffffff\" stroke-width=\"1\"/>\n")
  string(APPEND svg "<path d=\"M 22.3 25.2 l 2 2 l 3.6 -4\" stroke=\"#ffffff\" stroke-width=\"1.5\" fill=\"none\" "
                    "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n")
  string(APPEND svg "</svg>\n")
elseif(count EQUAL 1)
  read_svg(svg ${inputs})
else()
  # A square of 32 units: the icons in the corners, the sign between them.
  if(count EQUAL 2)
    set(places "0 0 18" "14 14 18")
    set(signAt "24 6")
  elseif(count EQUAL 3)
    set(places "0 0 15" "17 0 15" "0 17 15")
    set(signAt "24.5 24.5")
  else()
    set(places "0 0 14" "18 0 14" "0 18 14" "18 18 14")
    set(signAt "16 16")
  endif()
  set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 32 32\">\n")
  set(i 0)
  foreach(file IN LISTS inputs)
    list(GET places ${i} place)
    separate_arguments(place)
    list(GET place 0 x)
    list(GET place 1 y)
    list(GET place 2 s)
    read_svg(text ${file})
    nest_svg(icon "${text}" ${x} ${y} ${s})
    string(APPEND svg "${icon}")
    math(EXPR i "${i} + 1")
  endforeach()
  separate_arguments(signAt)
  list(GET signAt 0 cx)
  list(GET signAt 1 cy)
  if(OP STREQUAL "/")
    string(APPEND svg "<path d=\"M ${cx} ${cy} m 3 -4 l -6 8\" stroke=\"${colour}\" stroke-width=\"2\" "
                      "stroke-linecap=\"round\" fill=\"none\"/>\n")
  else()
    string(APPEND svg "<path d=\"M ${cx} ${cy} m -4 0 h 8 m -4 -4 v 8\" stroke=\"${colour}\" stroke-width=\"2\" "
                      "stroke-linecap=\"round\" fill=\"none\"/>\n")
  endif()
  string(APPEND svg "</svg>\n")
endif()

file(WRITE ${OUT}.svg "${svg}")
execute_process(COMMAND ${RSVG} -w ${width} -h ${height} -o ${OUT} ${OUT}.svg RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rsvg-convert failed for ${OUT}: ${err}")
endif()
file(REMOVE ${OUT}.svg)
