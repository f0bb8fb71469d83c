# The router's console for the console step base's tests: lines it takes, drops, refuses.
[device]
login-style = login-password
[command ok *]
reply = OK
[command route show]
reply = default via 10.0.0.1
[command flaky]
reply = TAKEN
drop-on-call = 1
[command refused]
reply = Invalid command
[command lost *]
action = drop
[command exit]
action = close
