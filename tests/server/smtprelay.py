#!/usr/bin/python3
"""An SMTP relay on loopback for the mail tests (aiosmtpd).

    smtprelay.py DIR PORT [USER PASSWORD]

Listens on 127.0.0.1:PORT (0: a free port), prints "READY <port>" when it
listens, and answers each mail as the file DIR/mode says at that moment:
"accept" (also when there is no such file), "refuse5" (554), "refuse4"
(451), "drop" (closes the connection after the whole message, before its
answer), "stall" (never answers; adds a line to DIR/stalled). Each accepted mail is written to
DIR/mail-NNNN.json: envelope, raw header lines, the subject and the body
decoded by Python's own mail package, and the longest line. With USER and
PASSWORD it takes mail only after a login with them (on the plain
connection: the test has no certificate).
"""
import asyncio
import email
import email.header
import json
import os
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def mode(self):
        try:
            with open(os.path.join(self.folder, "mode")) as f:
                return f.read().strip() or "accept"
        except FileNotFoundError:
            return "accept"

    async def handle_DATA(self, server, session, envelope):
        mode = self.mode()
        if mode == "refuse5":
            return "554 5.7.1 refused by the test"
        if mode == "refuse4":
            return "451 4.3.0 try again later"
        if mode == "drop":
            server.transport.abort()
            await asyncio.sleep(3600)
        if mode == "stall":
            with open(os.path.join(self.folder, "stalled"), "a") as f:
                f.write("1\n")
            await asyncio.sleep(3600)
        self.record(envelope)
        return "250 OK"

    def record(self, envelope):
        raw = envelope.original_content or envelope.content
        head, _, _ = raw.partition(b"\r\n\r\n")
        headers = []
        for line in head.split(b"\r\n"):
            if line[:1] in (b" ", b"\t") and headers:
                headers[-1][1] += line.decode("latin-1")
            else:
                name, _, value = line.decode("latin-1").partition(":")
                headers.append([name, value.strip()])
        msg = email.message_from_bytes(raw)
        subject = ""
        for part, charset in email.header.decode_header(msg.get("Subject", "")):
            subject += part.decode(charset or "ascii") if isinstance(part, bytes) else part
        body = msg.get_payload(decode=True) or b""
        self.count += 1
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "headers": headers,
            "subject": subject,
            "body": body.decode("utf-8"),
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset(),
            "defects": [type(d).__name__ for d in msg.defects],
            "longest_line": max(len(line) for line in raw.split(b"\r\n")),
        }
        path = os.path.join(self.folder, "mail-%04d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)


def login(user, password):
    def check(server, session, envelope, mechanism, data):
        ok = data.login.decode() == user and data.password.decode() == password
        return AuthResult(success=ok, handled=False)
    return check


async def main(folder, port, credentials):
    recorder = Recorder(folder)
    loop = asyncio.get_running_loop()
    options = {"enable_SMTPUTF8": True}
    if credentials:
        warnings.filterwarnings("ignore", "Requiring AUTH while not requiring TLS")
        options.update(auth_required=True, auth_require_tls=False,
                       authenticator=login(*credentials))
    server = await loop.create_server(
        lambda: SMTP(recorder, **options), "127.0.0.1", port)
    print("READY %d" % server.sockets[0].getsockname()[1], flush=True)
    # Ends when the test closes our standard input or kills us.
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], int(sys.argv[2]), sys.argv[3:5]))
