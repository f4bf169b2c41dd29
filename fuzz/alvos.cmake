# The fuzz targets, for fuzz/CMakeLists.txt (the libFuzzer programs) and
# tests/CMakeLists.txt (the corpus replay of every ordinary build): every
# fuzz/NAME_fuzz.cpp is one, NAME in MOTOR_SIM_ALVOS_FUZZ, its corpus in
# fuzz/corpus/NAME/. scripts/fuzz.sh takes the names from the same files.
file(GLOB fontes_fuzz CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzz.cpp)
set(MOTOR_SIM_ALVOS_FUZZ "")
foreach(fonte ${fontes_fuzz})
  get_filename_component(nome ${fonte} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" nome ${nome})
  list(APPEND MOTOR_SIM_ALVOS_FUZZ ${nome})
endforeach()
