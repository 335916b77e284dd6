# Targets that start the game binary itself: its path as VELMORA_GAME_BINARY, built first.
# Does nothing when either target is not in this build. Further definitions go in ARGN.
function(velmora_use_game_binary target)
  if(TARGET ${target} AND TARGET velmora-cup)
    target_compile_definitions(${target} PRIVATE VELMORA_GAME_BINARY="$<TARGET_FILE:velmora-cup>" ${ARGN})
    add_dependencies(${target} velmora-cup)
  endif()
endfunction()
