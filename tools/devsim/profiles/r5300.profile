# R-5300: a fictional ADSL2+ router of the sample data, as its console answers over telnet.
# Format: tools/devsim/README.md.

[device]
login-style = login-password
login = admin
password = 6381
prompt = "ras> "
greeting = "R-5300 ADSL2+ Router"
welcome = "Copyright (c) Routelynx sample devices"
unknown-reply = "Invalid command, type ? for help"

[command sys atsh]
reply = RAS version            : V2.0(AB.1) | 01/06/2009
reply = Product Model          : R-5300
reply = bootbase version       : V1.01 | 01/01/2008
reply = RomFile Version        : 1A
reply = RomFile Checksum       : 1a2b
reply = RAS F/W Checksum       : 3c4d
reply = Default Country Code   : FF
reply = MAC Address            : 0002CF112233

[command show version]
reply = Product model : R-5300
reply = Firmware version : V2.0(AB.1)

[command sys stdio]
reply = console idle timeout = 300 seconds

[command sys stdio *]
reply = OK

[command ip dhcp ?]
reply = usage: ip dhcp lan [on|off]
reply = Now: LAN dhcp server on

[command sys password *]
action = set-password
reply = OK

[command sys reboot]
reply = Rebooting...
action = close

[command sys quit]
action = close

[command quit]
action = close

[command exit]
action = close
