# The Ethernet router's console for the route steps: its login, its exits and its identification;
# a case adds its own commands.
[device]
login-style = login-password
prompt = "ER-100> "
[command sys atsh]
reply = Product Model : ER-100
[command exit]
action = close
[command sys quit]
action = close
