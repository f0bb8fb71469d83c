# Commands of a router that takes the WAN and route lines and lists a routing table.
[command ip dns auto]
reply = OK
[command wan ip dynamic]
reply = OK
[command wan reload]
reply = WAN restarting
[command ip route flush]
reply = OK
[command ip route add *]
reply = OK
[command ip route show]
reply = Destination     Gateway         Genmask         Flags Iface
reply = 0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1
reply = 10.20.30.0      0.0.0.0         255.255.255.0   U     eth1
reply = 10.0.0.0        10.20.30.1      255.0.0.0       UG    eth1
