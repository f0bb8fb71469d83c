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

# routelynx_step_device_test(target): a step test that runs the steps against the real components
# and the simulated device. Links every step family, reaches the step test helpers and builds the
# programs the test starts; the test finds them and the device profiles in tests/BuildPaths.h.
function(routelynx_step_device_test target)
  routelynx_link_step_families(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/tests/Ordana/engine ${CMAKE_SOURCE_DIR}/tests/Ordana/steps)
  add_dependencies(${target} Kestrum regsvr32 program_data devsim_model_profiles)
  if(TARGET Pelix)
    add_dependencies(${target} Pelix)
  endif()
  if(TARGET devsim_program)
    add_dependencies(${target} devsim_program)
  endif()
endfunction()

# routelynx_step_unit_test(NAME name SOURCES ...): a family's step tests over the sample stores
# and the device profiles, with the step test helpers (StepRig) and every family linked.
function(routelynx_step_unit_test)
  cmake_parse_arguments(U "" "NAME" "SOURCES" ${ARGN})
  if(NOT TARGET ordana_shell)
    return()
  endif()
  routelynx_add_test(NAME ${U_NAME}
    SOURCES ${U_SOURCES}
    LIBS step_test_rig ordana_shell devsim Qt6::Test PkgConfig::MINIZIP GUI)
  target_include_directories(${U_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/Ordana/engine)
  routelynx_link_step_families(${U_NAME})
  add_dependencies(${U_NAME} program_data devsim_model_profiles)
endfunction()
