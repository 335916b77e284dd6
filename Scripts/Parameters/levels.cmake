# Embeds data/levels/<code>.txt into the game: one generated source per table, a byte array
# levelText::<code> named after the language code.
file(GLOB VELMORA_LEVEL_TEXTS CONFIGURE_DEPENDS ${VELMORA_DATA_DIR}/levels/*.txt)
foreach(text ${VELMORA_LEVEL_TEXTS})
  get_filename_component(code ${text} NAME_WE)
  velmora_embed_bytes(velmora_scripts ${text} ${CMAKE_CURRENT_BINARY_DIR}/levels/LevelText_${code}.cpp
                      levelText ${code} "Embedding level table ${code}")
endforeach()
