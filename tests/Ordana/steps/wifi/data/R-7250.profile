# The router's console for the survey of the air; the case adds the survey's answer.
[device]
login-style = login-password
prompt = "R-7250> "
[command exit]
action = close
[command *]
reply = OK
