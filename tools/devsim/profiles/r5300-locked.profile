# The fictional R-5300 of the sample data after its owner changed the console password: the
# factory password is refused, so the wizard asks for the device's own one.
[device]
login-style = login-password
login = admin
password = Lock3d
factory-password = 6381
prompt = "ras> "
greeting = "R-5300 ADSL2+ Router"
unknown-reply = "Invalid command"

[command sys atsh]
reply = RAS version            : V2.0(AB.1) | 01/06/2009
reply = Product Model          : R-5300
reply = bootbase version       : V1.01 | 01/01/2008
reply = RomFile Version        : 1A
reply = RomFile Checksum       : 1a2b
reply = RAS F/W Checksum       : 3c4d

[command show version]
reply = Product model : R-5300
reply = Firmware version : V2.0(AB.1) | 01/06/2009

[command sys password *]
action = set-password
reply = OK

[command sys quit]
action = close

[command exit]
action = close

[command quit]
action = close
