# routelynx_add_step_family(NAME name [LIBS ...])
#   Every .cpp of the calling folder becomes the family's object library ordana_steps_<name>.
#   A family's table registers itself during static initialisation; linking its objects directly
#   (not through an archive) keeps the linker from dropping a table that nothing names.
function(routelynx_add_step_family)
  cmake_parse_arguments(F "" "NAME" "LIBS" ${ARGN})
  file(GLOB family_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target ordana_steps_${F_NAME})
  add_library(${target} OBJECT ${family_sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ordana_engine ${F_LIBS})
  set_property(GLOBAL APPEND PROPERTY ROUTELYNX_STEP_FAMILIES ${target})
endfunction()

# routelynx_link_step_families(target): links every step family added so far into target.
function(routelynx_link_step_families target)
  get_property(families GLOBAL PROPERTY ROUTELYNX_STEP_FAMILIES)
  target_link_libraries(${target} PRIVATE ${families})
endfunction()
