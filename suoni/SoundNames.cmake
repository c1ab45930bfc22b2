# The twelve sounds the game plays: the keys 1 to 11 and the jingle.
set(QUINTAVO_SOUND_NAMES)
foreach(key RANGE 1 11)
    list(APPEND QUINTAVO_SOUND_NAMES "${key}.wav")
endforeach()
list(APPEND QUINTAVO_SOUND_NAMES "(note).wav")
