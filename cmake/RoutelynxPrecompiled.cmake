# Precompiled headers (ROUTELYNX_PRECOMPILED_HEADERS): the standard library, Qt and GoogleTest
# headers that most sources include are compiled once per kind of target, and every source of
# that kind starts from them instead of parsing them again (most of a source's compile time).
#
# GCC takes a precompiled header only where the source is compiled with the same options and
# macros; where they differ it says so (-Winvalid-pch, an error under ROUTELYNX_WERROR). So the
# targets are put in kinds that share their options: a library or a test program, and which of
# Qt's modules it reaches through its links. The first target of a kind compiles the header,
# the others of that kind reuse it. A kind with a single small target goes without.
#
# The header is put before every source of the target (-include), so the names it declares are
# there in every source: a source includes what it uses all the same, which only a build without
# them shows (cmake -DROUTELYNX_PRECOMPILED_HEADERS=OFF).

set(ROUTELYNX_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string>
  <string_view> <thread> <utility> <vector>)
set(ROUTELYNX_PCH_QT_CORE <QDir> <QFile> <QObject> <QString> <QStringList> <QTimer>)
set(ROUTELYNX_PCH_QT_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QPushButton> <QRadioButton>
  <QTableWidget> <QTextBrowser> <QWidget>)
set(ROUTELYNX_PCH_GTEST <gtest/gtest.h>)
set(ROUTELYNX_PCH_QT_TEST <QSignalSpy> <QTemporaryDir> <QTest>)

# A kind with one target takes its own precompiled header only from this many sources on.
set(ROUTELYNX_PCH_ALONE_FROM 6)

# GCC 12 loses, in a precompiled header, which code comes from the system headers, and then
# reports the standard library's own string copies, inlined into our code, as reads and writes
# out of bounds (a std::string moved out of a function, say, "forming offset 32 is out of the
# bounds [0, 32]" in char_traits.h); the same source compiled without the precompiled header
# says nothing. These targets are where it does so in the test build (found by building every
# target with the warnings on): they go without the three warnings, and every other target keeps
# them. A target that starts to trip over them joins the list.
set(ROUTELYNX_PCH_WITHOUT_BOUNDS_WARNINGS ordana_steps_gateway bench_report)

# Sets out_var to the targets whose options reach target's compiler: itself, those it links and
# those each of them passes on.
function(routelynx_pch_reached target out_var)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND todo ${aliased})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    set(links "")
    if(NOT imported)
      get_target_property(type ${current} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(own ${current} LINK_LIBRARIES)
        if(own)
          list(APPEND links ${own})
        endif()
      endif()
    endif()
    get_target_property(passed ${current} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND links ${passed})
    endif()
    # A library linked only ($<LINK_ONLY:...>, a static library's private link) passes on
    # nothing that reaches the compiler.
    foreach(link IN LISTS links)
      if(NOT link MATCHES "\\$<" AND NOT link STREQUAL "")
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# Gives every target that compiles C++ sources its kind's precompiled header, once every target
# exists.
function(routelynx_precompiled_headers)
  if(NOT ROUTELYNX_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(test_programs GLOBAL PROPERTY ROUTELYNX_TEST_PROGRAMS)
  set(kinds "")
  routelynx_compiled_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(sources ${target} SOURCES)
    # Its own sources, each compiled once in a batch and once more on its own by the check
    # (tests/CheckSourcesAlone.py), or on its own without batches; not the batches themselves.
    set(count 0)
    set(compiled 0)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      string(FIND "${source}" "${CMAKE_BINARY_DIR}/unity/" batchAt)
      if(NOT batchAt EQUAL 0)
        math(EXPR count "${count} + 1")
      endif()
      get_source_file_property(only ${source} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
      if(NOT only)
        math(EXPR compiled "${compiled} + 1")
      endif()
    endforeach()
    if(compiled EQUAL 0)
      continue()
    endif()
    # The kind: what the target is (a test program compiles without optimisation, a program
    # as position-independent executable code, a library as position-independent code), the
    # options and macros of its own that reach every source, and Qt's modules it reaches.
    if(target IN_LIST test_programs)
      set(kind test)
    elseif(type STREQUAL "EXECUTABLE")
      set(kind program)
    else()
      set(kind library)
    endif()
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS CXX_VISIBILITY_PRESET)
      get_target_property(value ${target} ${property})
      if(value)
        string(APPEND kind "-${value}")
      endif()
    endforeach()
    # The options the libraries it links pass on (-pthread defines a macro, for one).
    routelynx_pch_reached(${target} reached)
    # An imported library made in a folder of its own is not seen from here: its name stands
    # for its options.
    set(passed "")
    foreach(link IN LISTS reached)
      if(link STREQUAL target)
        continue()
      elseif(TARGET ${link})
        get_target_property(value ${link} INTERFACE_COMPILE_OPTIONS)
        if(value)
          list(APPEND passed "${value}")
        endif()
      elseif(link MATCHES "::")
        list(APPEND passed ${link})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES passed)
    list(SORT passed)
    string(APPEND kind "-${passed}")
    set(headers ${ROUTELYNX_PCH_STANDARD})
    if(Qt6::Core IN_LIST reached)
      string(APPEND kind "-Qt")
      foreach(module Network Gui Widgets Test)
        if(Qt6::${module} IN_LIST reached)
          string(APPEND kind "-${module}")
        endif()
      endforeach()
      list(APPEND headers ${ROUTELYNX_PCH_QT_CORE})
      if(kind MATCHES "-Widgets")
        list(APPEND headers ${ROUTELYNX_PCH_QT_WIDGETS})
      endif()
    endif()
    if(GTest::gtest IN_LIST reached)
      string(APPEND kind "-gtest")
      list(APPEND headers ${ROUTELYNX_PCH_GTEST})
      if(kind MATCHES "-Widgets-Test")
        list(APPEND headers ${ROUTELYNX_PCH_QT_TEST})
      endif()
    endif()
    string(MD5 kind "${kind}")
    list(APPEND kinds ${kind})
    set_property(GLOBAL APPEND PROPERTY ROUTELYNX_PCH_${kind}_TARGETS ${target})
    set_property(GLOBAL APPEND PROPERTY ROUTELYNX_PCH_${kind}_SOURCES ${count})
    set_property(GLOBAL PROPERTY ROUTELYNX_PCH_${kind}_HEADERS "${headers}")
  endforeach()
  list(REMOVE_DUPLICATES kinds)
  foreach(kind IN LISTS kinds)
    get_property(members GLOBAL PROPERTY ROUTELYNX_PCH_${kind}_TARGETS)
    get_property(counts GLOBAL PROPERTY ROUTELYNX_PCH_${kind}_SOURCES)
    get_property(headers GLOBAL PROPERTY ROUTELYNX_PCH_${kind}_HEADERS)
    list(LENGTH members size)
    if(size EQUAL 1 AND counts LESS ROUTELYNX_PCH_ALONE_FROM)
      continue()
    endif()
    list(POP_FRONT members donor)
    target_precompile_headers(${donor} PRIVATE ${headers})
    foreach(member IN LISTS members)
      target_precompile_headers(${member} REUSE_FROM ${donor})
    endforeach()
    foreach(member IN ITEMS ${donor} ${members})
      if(member IN_LIST ROUTELYNX_PCH_WITHOUT_BOUNDS_WARNINGS)
        target_compile_options(${member} PRIVATE
          -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
      endif()
    endforeach()
  endforeach()
endfunction()
