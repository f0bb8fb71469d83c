# The dial-code pages' gateway: its login and exit, and the dialling type of its city line (the
# console numbers it 0 auto, 1 tone, 2 pulse); a case changes the reply.
[device]
login-style = login-password
prompt = "VG-10> "
[command sys atsh]
reply = Product Model : VG-10
[command voi  co pstn getT]
reply = spVoicePSTN->dialingType = 2
[command sys quit]
action = close
