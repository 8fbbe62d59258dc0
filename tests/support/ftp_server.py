"""A loopback FTP server for the tests, on a free port of 127.0.0.1.

Prints the port on its first line, then serves until it is killed. With
--mute it accepts connections and never answers, as a hung server does.
"""
import argparse
import socket
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--dir", required=True)
parser.add_argument("--user", default="station")
parser.add_argument("--password", default="secret")
parser.add_argument("--perm", default="elradfmwMT")
parser.add_argument("--mute", action="store_true")
args = parser.parse_args()

if args.mute:
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging

logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.dir, perm=args.perm)
handler = FTPHandler
handler.authorizer = authorizer
handler.passive_ports = None
# A refused login is answered at once, not after the usual 3 s.
handler.auth_failed_timeout = 0.05
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
