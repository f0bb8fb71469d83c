"""A real FTP server (Debian's pyftpdlib) on 127.0.0.1 and a free port, for the client tests.

Usage: ftp_server.py DIR USER PASSWORD
Prints the port on the first line of standard output, then serves until killed. Every command the
server receives is logged on standard error.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    folder, user, password = sys.argv[1:4]
    logging.basicConfig(stream=sys.stderr, level=logging.DEBUG)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, folder, perm="elradfmw")
    handler = FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
