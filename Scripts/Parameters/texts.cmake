# Embeds data/texts/<code>.json, the interface texts of each language, into the game: one
# generated source per language, a byte array interfaceText::<code> named after the language code.

# The ten languages in language-index order; the game links all of them.
foreach(code de en es fr it sv pt ru nl no)
  set(text ${VELMORA_DATA_DIR}/texts/${code}.json)
  if(NOT EXISTS ${text})
    message(FATAL_ERROR "Interface texts ${text} are missing")
  endif()
  velmora_embed_bytes(velmora_scripts ${text} ${CMAKE_CURRENT_BINARY_DIR}/texts/InterfaceText_${code}.cpp
                      interfaceText ${code} "Embedding interface texts ${code}")
endforeach()
