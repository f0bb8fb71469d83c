# The Ethernet router's console for the WAN set-up: the cable lives in the variable `cable`; the
# case adds the WAN status polls and the routing table.
[device]
login-style = login-password
prompt = "R-724T> "
[vars]
cable = up
[command wan cable]
when = cable=down
reply = Link: down
[command wan cable]
reply = Link: up 100M
[command sys reload]
action = close
reply = Restarting...
[command exit]
action = close
[command *]
reply = OK
