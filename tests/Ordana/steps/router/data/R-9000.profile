# The ADSL router's console for the diagnostic and channel-login steps: the menu login of the
# sample models, the exit, the identification and the console idle time; a case adds its own
# commands.
[device]
login-style = menu
prompt = "ras> "
[command exit]
action = close
[command sys atsh]
reply = Product Model : R-9000
[command sys stdio]
reply = console idle timeout = 300 seconds
[command sys stdio *]
reply = OK
