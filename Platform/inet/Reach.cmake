# Reachability checks (ICMP echo, TCP connect) without Qt: the device search server and the
# wizard's Internet and port-forwarding checks share them.
add_library(platform_reach STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Ping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortCheck.cpp
)
target_include_directories(platform_reach PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_reach PUBLIC platform_net platform_stream)
set_target_properties(platform_reach PROPERTIES FOLDER Platform/inet)
