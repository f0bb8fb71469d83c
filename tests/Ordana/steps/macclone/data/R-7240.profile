# The Ethernet router's console for the clone steps. The case gives the variables `cable` (up or
# down) and `clone-mac` ("none" answers the query as an unknown command); "ip addr" moves the
# device to that address once the session that gave it is left.
[device]
login-style = login-password
prompt = "R-7240> "
[command exit]
when = lan-address!=
set = address %lan-address%
action = close
[command exit]
action = close
[command wan link ?]
when = cable=down
reply = Link: down
[command wan link ?]
reply = Link: up
[command wan clone ?]
when = clone-mac=none
reply = Invalid command
[command wan clone ?]
reply = "Cloned MAC: %clone-mac%"
[command wan clone *]
capture = clone-mac
reply = OK
[command wan reload]
reply = OK
[command ip addr *]
capture = lan-address
reply = OK
[command ip dhcp client *]
capture = dhcp-pool
reply = OK
[command sys reload]
reply = OK
