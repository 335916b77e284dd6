# Embeds data/levels/<code>.txt into the game: one generated source per table, a byte array
# named after the language code. Run with -P, this same file writes one such source.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${LEVEL_TEXT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(WRITE "${LEVEL_SOURCE}"
    "// Generated from ${LEVEL_TEXT}; do not edit.\n"
    "#include <cstddef>\n"
    "namespace levelText {\n"
    "extern const unsigned char ${LEVEL_CODE}[];\n"
    "extern const std::size_t ${LEVEL_CODE}Size;\n"
    "const unsigned char ${LEVEL_CODE}[] = {\n${bytes}0x00};\n"
    "const std::size_t ${LEVEL_CODE}Size = ${size};\n"
    "}  // namespace levelText\n")
  return()
endif()

file(GLOB VELMORA_LEVEL_TEXTS CONFIGURE_DEPENDS ${VELMORA_DATA_DIR}/levels/*.txt)
foreach(text ${VELMORA_LEVEL_TEXTS})
  get_filename_component(code ${text} NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/levels/LevelText_${code}.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DLEVEL_TEXT=${text} -DLEVEL_SOURCE=${source} -DLEVEL_CODE=${code}
            -P ${CMAKE_CURRENT_LIST_DIR}/levels.cmake
    DEPENDS ${text} ${CMAKE_CURRENT_LIST_DIR}/levels.cmake
    COMMENT "Embedding level table ${code}"
    VERBATIM)
  target_sources(velmora_scripts PRIVATE ${source})
endforeach()
