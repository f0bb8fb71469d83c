# Commands of a console that takes the node, system log and drop commands.
[command wan node *]
reply = OK
[command sys syslog *]
reply = OK
[command wan pppoe drop]
reply = OK
[command wan pppoa drop]
reply = OK
