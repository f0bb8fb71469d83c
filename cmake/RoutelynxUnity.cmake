# Unity builds (ROUTELYNX_UNITY_BUILD): every target compiles its sources in batches of
# ROUTELYNX_UNITY_BATCH_SIZE files, each batch one translation unit. Files of one batch share
# their file-local names: two files of a target that define the same name in an unnamed namespace
# (a layout constant, a fixture, a helper) fail to compile side by side. Such a file is listed
# below and compiled on its own, wherever a target compiles it. When a new file collides, the
# compiler names both files: list one of them here (or give its helper a more specific name).

set(ROUTELYNX_UNITY_SKIP
  Libraries/Pelix/capture/Frames.cpp
  Ordana/device/console/ConsoleScope.cpp
  Ordana/device/console/TFTP.cpp
  Ordana/device/console/TTelnet3.cpp
  Ordana/device/search/TDev.cpp
  Ordana/steps/adsl/TADSL_CHECK_ADSL.cpp
  Ordana/steps/adsl/TS_GET_VPI_VCI.cpp
  Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES.cpp
  Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES_MANUAL.cpp
  Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI.cpp
  Ordana/steps/dialplan/TVOG_SIP_DIAL_MODE.cpp
  Ordana/steps/gateway/TSPVC_VOIP.cpp
  Ordana/steps/gateway/TVOG_SA_SetBridge.cpp
  Ordana/steps/gateway/TVOG_SIP_CODEC.cpp
  Ordana/steps/hql/THQL_SA_InternetInit.cpp
  Ordana/steps/iptv/THQL_SA_PortMapping_SETUP.cpp
  Ordana/steps/line720/T720_SA_INTERNET_SETUP.cpp
  Ordana/steps/line720/T720_SA_WLAN_INIT.cpp
  Ordana/steps/line720/T720_SA_WLAN_SETUP.cpp
  Ordana/steps/portforwarding/RuleReplies.cpp
  Ordana/steps/portforwarding/TPFS_RULES_LIST.cpp
  Ordana/steps/powerline/PowerlineConsole.cpp
  Ordana/steps/powerline/THQL_PW_S_MAC_LIST.cpp
  Ordana/steps/powerline/TPW_A_Setup.cpp
  Ordana/steps/powerline/TPW_ListDAK.cpp
  Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.cpp
  Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.cpp
  Ordana/steps/powerline/TfmHQL_PW3_DAK_LIST.cpp
  Ordana/steps/router/TSPVC.cpp
  Ordana/steps/router/TStepMIPaddresses.cpp
  Ordana/steps/routes/TS_WAN_SROUTE.cpp
  Ordana/steps/shared/AccountPage.cpp
  Ordana/steps/wancheck/TStepDMZ.cpp
  Ordana/steps/wifi/TSAWLANsetup.cpp
  Ordana/steps/wifi/TS_WAN_WLAN_AP_NUM.cpp
  Ordana/steps/wifi/TS_WAN_WLAN_IP.cpp
  Ordana/steps/wifi/TS_WAN_WLAN_Key.cpp
  Ordana/steps/wifi/TS_WAN_WLAN_List.cpp
  Ordana/steps/wifi/TStepSelectSSID.cpp
  tools/xmlcodec/XmlCodecTree.cpp
)

# Puts every target's sources in batches, once every target exists. A batch is a generated file
# that includes its sources by their path from the source tree (never an absolute path), so the
# compiler cache serves a clone in another folder; the batched sources stay in the target's
# sources, marked as not compiled on their own.
function(routelynx_unity_batches)
  if(NOT ROUTELYNX_UNITY_BUILD)
    return()
  endif()
  routelynx_compiled_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    # A test program's sources share their heavy headers (GoogleTest, Qt's widgets, the wizard)
    # and compile without optimisation, so the headers are most of a batch's time: its
    # batches are twice as large.
    set(size ${ROUTELYNX_UNITY_BATCH_SIZE})
    file(RELATIVE_PATH targetDir ${CMAKE_SOURCE_DIR} ${dir})
    if(targetDir MATCHES "^tests(/|$)")
      math(EXPR size "${size} * 2")
    endif()
    set(batch "")
    set(count 0)
    set(index 0)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      file(RELATIVE_PATH inBuild ${CMAKE_BINARY_DIR} ${path})
      if(relative MATCHES "^\\.\\." OR NOT inBuild MATCHES "^\\.\\."
         OR relative IN_LIST ROUTELYNX_UNITY_SKIP)
        continue()
      endif()
      set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                  PROPERTIES HEADER_FILE_ONLY ON)
      string(APPEND batch "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
      if(count EQUAL size)
        routelynx_unity_write_batch(${target} ${index} "${batch}")
        math(EXPR index "${index} + 1")
        set(batch "")
        set(count 0)
      endif()
    endforeach()
    if(count GREATER 0)
      routelynx_unity_write_batch(${target} ${index} "${batch}")
    endif()
  endforeach()
endfunction()

# Writes one batch (only when its text changed, so a new configure rebuilds nothing) and adds it.
function(routelynx_unity_write_batch target index text)
  set(file ${CMAKE_BINARY_DIR}/unity/${target}_${index}.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT "// Made by cmake/RoutelynxUnity.cmake.\n${text}" @ONLY)
  target_sources(${target} PRIVATE ${file})
endfunction()
