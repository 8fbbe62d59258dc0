"""A loopback FTP server for the tests, on FTP's own port 21 of a loopback
address of its own (127.X.Y.Z), as the upload script reaches a server only
there. Needs the right to open port 21 (root).

Prints the address on its first line, then serves until it is killed. With
--mute it accepts connections and never answers, as a hung server does; with
--reply-delay each reply comes that many milliseconds late, as from a slow
server.
"""
import argparse
import errno
import os
import random
import socket
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--dir", required=True)
parser.add_argument("--user", default="station")
parser.add_argument("--password", default="secret")
parser.add_argument("--perm", default="elradfmwMT")
parser.add_argument("--mute", action="store_true")
parser.add_argument("--reply-delay", type=int, default=0, help="milliseconds before each reply")
parser.add_argument("--log", help="a file for the server's log of each command and transfer")
args = parser.parse_args()


def free_address():
    """A socket listening on port 21 of a loopback address that no other
    test's server holds."""
    draw = random.Random(os.getpid() ^ int(time.time() * 1000))
    for _ in range(200):
        address = "127.%d.%d.%d" % (draw.randint(1, 254), draw.randint(0, 255), draw.randint(1, 254))
        listener = socket.socket()
        try:
            listener.bind((address, 21))
        except OSError as error:
            listener.close()
            if error.errno == errno.EACCES:
                sys.exit("port 21 needs root: " + str(error))
            continue
        listener.listen(16)
        return listener
    sys.exit("no loopback address with port 21 free")


listener = free_address()
if args.mute:
    print(listener.getsockname()[0], flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging

if args.log:
    logging.basicConfig(filename=args.log, level=logging.INFO)
else:
    logging.basicConfig(level=logging.ERROR)
authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.dir, perm=args.perm)
handler = FTPHandler
if args.reply_delay:
    class SlowHandler(FTPHandler):
        def respond(self, *respond_args, **kwargs):
            time.sleep(args.reply_delay / 1000)
            FTPHandler.respond(self, *respond_args, **kwargs)

    handler = SlowHandler
handler.authorizer = authorizer
handler.passive_ports = None
# A refused login is answered at once, not after the usual 3 s.
handler.auth_failed_timeout = 0.05
server = FTPServer(listener, handler)
print(listener.getsockname()[0], flush=True)
server.serve_forever()
