# Embeds a data file into a target: a generated source holding its bytes as an array
# `<namespace>::<name>[]` (with a 0 after the last byte) and their count `<namespace>::<name>Size`.
# Included, it defines velmora_embed_bytes(); run with -P, this same file writes one such source.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${EMBED_INPUT}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  file(WRITE "${EMBED_SOURCE}"
    "// Generated from ${EMBED_INPUT}; do not edit.\n"
    "#include <cstddef>\n"
    "namespace ${EMBED_NAMESPACE} {\n"
    "extern const unsigned char ${EMBED_NAME}[];\n"
    "extern const std::size_t ${EMBED_NAME}Size;\n"
    "const unsigned char ${EMBED_NAME}[] = {\n${bytes}0x00};\n"
    "const std::size_t ${EMBED_NAME}Size = ${size};\n"
    "}  // namespace ${EMBED_NAMESPACE}\n")
  return()
endif()

set(VELMORA_EMBED_BYTES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Adds to `target` a source `source` generated from `input`, rebuilt when either changes.
function(velmora_embed_bytes target input source namespace name comment)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DEMBED_INPUT=${input} -DEMBED_SOURCE=${source}
            -DEMBED_NAMESPACE=${namespace} -DEMBED_NAME=${name}
            -P ${VELMORA_EMBED_BYTES_SCRIPT}
    DEPENDS ${input} ${VELMORA_EMBED_BYTES_SCRIPT}
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
