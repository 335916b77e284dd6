# Embeds data/texts/<code>.json, the interface texts of each language, into the game: one
# generated source per language, a byte array named after the language code. Run with -P, this
# same file writes one such source.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${TEXTS_JSON}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(WRITE "${TEXTS_SOURCE}"
    "// Generated from ${TEXTS_JSON}; do not edit.\n"
    "#include <cstddef>\n"
    "namespace interfaceText {\n"
    "extern const unsigned char ${TEXTS_CODE}[];\n"
    "extern const std::size_t ${TEXTS_CODE}Size;\n"
    "const unsigned char ${TEXTS_CODE}[] = {\n${bytes}0x00};\n"
    "const std::size_t ${TEXTS_CODE}Size = ${size};\n"
    "}  // namespace interfaceText\n")
  return()
endif()

# The ten languages in language-index order; the game links all of them.
foreach(code de en es fr it sv pt ru nl no)
  set(text ${VELMORA_DATA_DIR}/texts/${code}.json)
  if(NOT EXISTS ${text})
    message(FATAL_ERROR "Interface texts ${text} are missing")
  endif()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/texts/InterfaceText_${code}.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DTEXTS_JSON=${text} -DTEXTS_SOURCE=${source} -DTEXTS_CODE=${code}
            -P ${CMAKE_CURRENT_LIST_DIR}/texts.cmake
    DEPENDS ${text} ${CMAKE_CURRENT_LIST_DIR}/texts.cmake
    COMMENT "Embedding interface texts ${code}"
    VERBATIM)
  target_sources(velmora_scripts PRIVATE ${source})
endforeach()
