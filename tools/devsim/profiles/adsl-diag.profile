# An ADSL router whose line trains only with the T1.413 modulation and whose provider refuses
# the PPP login: the console texts of the diagnostic steps (the model R-9000 of the step tests).
#
# - the line stays down until "wan adsl opencmd t1.413" came in (the modulation is a variable);
# - the bare "wan adsl opencmd" lists the modulations the firmware knows;
# - the PPP channel state changes from poll to poll (connecting, then idle);
# - dialling and the drop show the CHAP refusal of the system log;
# - the WAN address stays 0.0.0.0, as no PPP session comes up.

[device]
login-style = menu
prompt = "ras> "
greeting = "R-9000 ADSL2+ Router"

[vars]
modulation = multimode

[command exit]
action = close

[command sys atsh]
reply = Product Model : R-9000

[command sys stdio]
reply = console idle timeout = 300 seconds

[command sys stdio *]
reply = OK

[command wan adsl open]
reply = OK

[command wan adsl close]
reply = OK

[command wan adsl opencmd]
reply = usage: wan adsl opencmd multimode|gdmt|t1.413|adsl2|adsl2plus

[command wan adsl opencmd *]
capture = modulation
reply = OK

[command wan adsl status]
when = modulation=t1.413
reply = current modem status: ADSL line is up

[command wan adsl status]
reply = current modem status: ADSL line is down

[command wan node status *]
reply-1 = ADSL state: 2 (connecting)
reply-2 = ADSL state: 3 (authenticating)
reply = ADSL state: 0 (idle)

[command poe dial *]
reply = remote node is connecting
reply = CHAP login to remote failed

[command wan pppoe drop]
reply = CHAP login to remote failed

[command ip ifconf *]
reply = inet 0.0.0.0

[command sys syslog *]
reply = OK

[command wan node *]
reply = OK

[command ip dns query *]
reply = Dial no answer
