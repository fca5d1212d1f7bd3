"""The HTTPS peer of the tests: https_peer.py <folder>.

<folder> holds cert.pem and key.pem (the server's certificate and key) and script.txt, one
reply per line: "answer <status> <body as hexadecimal>", "drop" or "silent". Request n
(0, 1, ...) gets line n, later requests the last line (no lines: 200, empty body). Each
request is recorded as requests/<n>.meta (method, path, Host, Content-Type,
Authorization, one a line)
and requests/<n>.body before it is answered. The port is written to port.txt once the
server listens on 127.0.0.1. When <folder> holds sitekey.txt, a form post is answered only
when its md5hash is the gateway signature made with that site string: the MD5 of
"https://" + host + ":443" + path + site string + batchcount + batchid + every <i>_TRANSID
value in order; any other post gets "batchsuccess=0" and "error=md5hash" in place of its
scripted reply.
"""
import hashlib
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

folder = sys.argv[1]
lock = threading.Lock()
count = [0]


def write_file(name, data):
    path = os.path.join(folder, "requests", name)
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


def script_line(n):
    with open(os.path.join(folder, "script.txt"), encoding="ascii") as script:
        lines = [line.split() for line in script if line.strip()]
    if not lines:
        return ["answer", "200", ""]
    return lines[min(n, len(lines) - 1)]


def signature_refused(host, path, body):
    key_file = os.path.join(folder, "sitekey.txt")
    if not os.path.exists(key_file):
        return False
    with open(key_file, encoding="utf-8") as key:
        site = key.read()
    fields = urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True)
    values = dict(fields)
    text = ("https://" + host.split(":")[0] + ":443" + path + site +
            values.get("batchcount", "") + values.get("batchid", ""))
    for name, value in fields:
        if name.endswith("_TRANSID") and name.split("_")[0].isdigit():
            text += value
    expected = hashlib.md5(text.encode("latin-1")).hexdigest()
    return values.get("md5hash", "").lower() != expected


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        sys.stderr.write(format % args + "\n")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        with lock:
            n = count[0]
            count[0] += 1
            meta = "\n".join([self.command, self.path, self.headers.get("Host", ""),
                              self.headers.get("Content-Type", ""),
                              self.headers.get("Authorization", "")]) + "\n"
            write_file("%d.body" % n, body)
            write_file("%d.meta" % n, meta.encode("utf-8"))
        line = script_line(n)
        if signature_refused(self.headers.get("Host", ""), self.path, body):
            line = ["answer", "200", b"batchsuccess=0\r\nerror=md5hash\r\n".hex()]
        if line[0] == "drop":
            self.close_connection = True
            return
        if line[0] == "silent":
            while True:
                time.sleep(60)
        status = int(line[1])
        reply = bytes.fromhex(line[2]) if len(line) > 2 else b""
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    do_GET = do_POST


os.makedirs(os.path.join(folder, "requests"), exist_ok=True)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.minimum_version = ssl.TLSVersion.TLSv1_2
context.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(os.path.join(folder, "port.tmp"), "w", encoding="ascii") as out:
    out.write("%d\n" % server.server_address[1])
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port.txt"))
server.serve_forever()
