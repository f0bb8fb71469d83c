# The router's console for the Wi-Fi uplink and gateway set-ups: the reload hangs up, as a router
# restarting does; the case adds its route lists and commands of its own.
[device]
login-style = login-password
prompt = "R-7260> "
[command exit]
action = close
[command sys reload]
action = close
reply = Restarting...
[command *]
reply = OK
