"""The SMTP peer of the tests.

smtp_peer.py serve <folder> <mode>
    Listens on 127.0.0.1 (a port the system gives, written to <folder>/port.txt) and keeps
    each mail it takes as <folder>/mail/<n>.eml with its envelope in <n>.env ("MAIL FROM"
    and "RCPT TO" lines as received). <mode>: "accept" takes every mail; "refuse-rcpt"
    answers every recipient with 550; "silent" takes the connection and never answers.

smtp_peer.py split <eml> <outdir>
    Writes the mail's parts for a test to read: from.txt, to.txt, subject.txt (decoded),
    body.txt (the text part) and each attachment under its own file name, its names in
    attachments.txt, one a line.
"""
import os
import socket
import socketserver
import sys
import threading
import time


def serve(folder, mode):
    mail_dir = os.path.join(folder, "mail")
    os.makedirs(mail_dir, exist_ok=True)
    counter = {"n": 0}
    lock = threading.Lock()

    class Handler(socketserver.StreamRequestHandler):
        def reply(self, text):
            self.wfile.write((text + "\r\n").encode("ascii"))
            self.wfile.flush()

        def handle(self):
            if mode == "silent":
                time.sleep(120)
                return
            self.reply("220 peer.test ESMTP test peer")
            envelope = []
            while True:
                line = self.rfile.readline()
                if not line:
                    return
                command = line.decode("utf-8", "replace").rstrip("\r\n")
                verb = command[:4].upper()
                if verb == "EHLO":
                    self.wfile.write(b"250-peer.test\r\n250 8BITMIME\r\n")
                    self.wfile.flush()
                elif verb == "HELO":
                    self.reply("250 peer.test")
                elif verb == "MAIL":
                    envelope = [command]
                    self.reply("250 OK")
                elif verb == "RCPT":
                    if mode == "refuse-rcpt":
                        self.reply("550 5.1.1 No such mailbox here")
                    else:
                        envelope.append(command)
                        self.reply("250 OK")
                elif verb == "DATA":
                    self.reply("354 End data with <CR><LF>.<CR><LF>")
                    data = bytearray()
                    while True:
                        chunk = self.rfile.readline()
                        if not chunk or chunk == b".\r\n":
                            break
                        if chunk.startswith(b".."):
                            chunk = chunk[1:]
                        data += chunk
                    with lock:
                        counter["n"] += 1
                        n = counter["n"]
                    base = os.path.join(mail_dir, "%d" % n)
                    with open(base + ".tmp", "wb") as out:
                        out.write(bytes(data))
                    with open(base + ".env", "w", encoding="utf-8") as out:
                        out.write("\n".join(envelope) + "\n")
                    os.replace(base + ".tmp", base + ".eml")
                    self.reply("250 OK queued as %d" % n)
                elif verb == "RSET":
                    envelope = []
                    self.reply("250 OK")
                elif verb == "NOOP":
                    self.reply("250 OK")
                elif verb == "QUIT":
                    self.reply("221 Bye")
                    return
                else:
                    self.reply("502 Command not implemented")

    class Server(socketserver.ThreadingTCPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", 0), Handler)
    with open(os.path.join(folder, "port.tmp"), "w", encoding="ascii") as out:
        out.write("%d\n" % server.server_address[1])
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port.txt"))
    server.serve_forever()


def split(eml, outdir):
    import email
    from email import policy

    with open(eml, "rb") as source:
        message = email.message_from_binary_file(source, policy=policy.default)
    os.makedirs(outdir, exist_ok=True)

    def write(name, text):
        with open(os.path.join(outdir, name), "w", encoding="utf-8", newline="") as out:
            out.write(text)

    write("from.txt", str(message["From"]))
    write("to.txt", str(message["To"]))
    write("subject.txt", str(message["Subject"]))
    body = message.get_body(preferencelist=("plain",))
    write("body.txt", body.get_content() if body is not None else "")
    names = []
    for part in message.iter_attachments():
        name = part.get_filename()
        names.append(name)
        with open(os.path.join(outdir, os.path.basename(name)), "wb") as out:
            out.write(part.get_payload(decode=True))
    write("attachments.txt", "".join(n + "\n" for n in names))


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "split":
        split(sys.argv[2], sys.argv[3])
    else:
        sys.exit("unknown command " + sys.argv[1])
