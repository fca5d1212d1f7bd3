"""The FTP peer of the tests: ftp_peer.py <folder> <user>.

The user's password is the first line of <folder>/password.txt; its login folder is
<folder>/root. The port is written to <folder>/port.txt once the server listens on
127.0.0.1.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

folder, user = sys.argv[1], sys.argv[2]
with open(os.path.join(folder, "password.txt"), encoding="utf-8") as source:
    password = source.readline().rstrip("\n")
root = os.path.join(folder, "root")
os.makedirs(root, exist_ok=True)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.permit_foreign_addresses = False
# A refused login is answered at once, not after pyftpdlib's usual pause.
handler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), handler)
with open(os.path.join(folder, "port.tmp"), "w", encoding="ascii") as out:
    out.write("%d\n" % server.socket.getsockname()[1])
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port.txt"))
server.serve_forever()
