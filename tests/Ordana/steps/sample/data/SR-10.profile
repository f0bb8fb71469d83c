# The sample family's router: its login, exit and identification, a Wi-Fi name it keeps and shows,
# and a settings save; a case adds or replaces commands.
[device]
login-style = login-password
prompt = "SR-10> "
[vars]
ssid = factory
[command sys atsh]
reply = Product Model : SR-10
[command wlan ssid *]
capture = ssid
reply = OK
[command wlan show ssid]
reply = SSID: %ssid%
[command wlan apply]
reply = OK
[command config save]
reply = Saved
[command sys quit]
action = close
