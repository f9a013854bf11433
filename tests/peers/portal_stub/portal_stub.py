#!/usr/bin/env python3
"""Local stand-in for the operator's web portal, for tests only.

Listens on 127.0.0.1 (a free port unless --port is given) and prints "PORT <n>" on
its first line of output. Every path answers with scripted replies; the control
paths under /__stub/ script the replies and read back what was received:

  POST /__stub/script    {"path": "/servlet/ClientLogin", "status": 200, "body": "...",
                          "delayMs": 0, "mode": "normal", "times": 1, "headers": {}}
                         "times" absent: the rule stays; otherwise it answers that many
                         requests. Rules of one path answer in the order scripted.
  GET  /__stub/requests  JSON array of the requests received (control paths left out):
                         {"method", "path", "headers" (lower-case names), "body",
                          "bodyBase64" (the bytes as sent)}
  POST /__stub/reset     forgets every rule and every recorded request

Modes: "normal" (Content-Length), "chunked" (7-byte chunks), "short" (Content-Length
larger than the body, then the connection closes), "chunked-cut" (chunked, closed
before the last chunk), "close" (closes without any answer).
"gapMs" pauses between the chunks of the chunked modes.
Unscripted paths answer 200 with {"RspCode":0,"RspDesc":"success"}; an unscripted
"/servlet/ClientLogin" also names the account that logged in ("Test user", role 1) and an
empty meeting list, as the portal's login answers do.

Address book: with --address-book <file> (a JSON object whose "groups", "his" and "add"
members are the replies' contents), unscripted GET "/groups", GET "/his" and POST
"/add" answer from it with "errCode" 0 ("/add" echoes the posted contact).
  POST /__stub/addressbook {"status": 500, "errCode": -2} answers them with that
                         HTTP status and "errCode" from then on ({} restores 200 and 0).
Recorded requests carry their query text as "query".
"""
import argparse
import base64
import json
import os
import socket
import socketserver
import sys
import threading
import time

# The servers' shared reading (tests/peers/http_reading.py).
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from http_reading import ReadingHandler  # noqa: E402

DEFAULT_BODY = '{"RspCode":0,"RspDesc":"success"}'
DEFAULT_LOGIN_BODY = ('{"RspCode":0,"RspDesc":"success","AccountInfo":{"MemberID":1,"MemberType":1,'
                      '"NickName":"Test user","Role":1,"PhoneNumber":""},"MeetList":[]}')
MAX_BODY_BYTES = 16 * 1024 * 1024


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.rules = {}
        self.requests = []
        self.address_book = {}
        self.book_answer = {}

    def reset(self):
        with self.lock:
            self.rules.clear()
            self.requests.clear()
            self.book_answer = {}

    def add_rule(self, rule):
        with self.lock:
            self.rules.setdefault(rule.get("path", ""), []).append(dict(rule))

    def take_rule(self, path):
        with self.lock:
            rules = self.rules.get(path)
            if not rules:
                body = DEFAULT_LOGIN_BODY if path == "/servlet/ClientLogin" else DEFAULT_BODY
                return {"status": 200, "body": body, "unscripted": True}
            rule = rules[0]
            if "times" in rule:
                rule["times"] -= 1
                if rule["times"] <= 0:
                    rules.pop(0)
            return dict(rule)

    def record(self, entry):
        with self.lock:
            self.requests.append(entry)

    def recorded(self):
        with self.lock:
            return list(self.requests)


STATE = State()


class Connection(ReadingHandler):
    def read_chunked(self):
        body = b""
        while True:
            line = self.read_until(b"\r\n")
            if line is None:
                return None
            size = int(line.split(b";")[0].strip() or b"0", 16)
            if size == 0:
                self.read_until(b"\r\n")
                return body
            chunk = self.read_exact(size + 2)
            if chunk is None or len(body) + size > MAX_BODY_BYTES:
                return None
            body += chunk[:size]

    def handle(self):
        try:
            while self.serve_one():
                pass
        except (ConnectionError, OSError, ValueError):
            pass

    def serve_one(self):
        if not self.buffer:
            data = self.request.recv(65536)
            if not data:
                return False
            self.buffer = data
        if not self.buffer[:1].isalpha():
            # Not HTTP (a TLS hand-shake, say): refuse it the way a plain HTTP server does.
            self.request.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
            return False
        head = self.read_until(b"\r\n\r\n")
        if head is None:
            return False
        lines = head.decode("latin-1").split("\r\n")
        method, target, _version = lines[0].split(" ", 2)
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        if headers.get("transfer-encoding", "").lower() == "chunked":
            body = self.read_chunked()
        else:
            length = int(headers.get("content-length", "0") or "0")
            if length > MAX_BODY_BYTES:
                return False
            body = self.read_exact(length) if length else b""
        if body is None:
            return False
        path, _, query = target.partition("?")
        if path.startswith("/__stub/"):
            return self.control(method, path, body)
        STATE.record({"method": method, "path": path, "query": query, "headers": headers,
                      "body": body.decode("utf-8", "replace"),
                      "bodyBase64": base64.b64encode(body).decode("ascii")})
        self.method, self.path, self.headers = method, path, headers
        rule = STATE.take_rule(path)
        if rule.get("unscripted") and path in ("/groups", "/his", "/add") and STATE.address_book:
            rule = self.address_book_rule(path, body)
        delay = rule.get("delayMs", 0)
        if delay:
            time.sleep(delay / 1000.0)
        return self.answer(rule)

    def control(self, method, path, body):
        if path == "/__stub/script" and method == "POST":
            STATE.add_rule(json.loads(body.decode("utf-8")))
            return self.send(200, b"{}")
        if path == "/__stub/reset" and method == "POST":
            STATE.reset()
            return self.send(200, b"{}")
        if path == "/__stub/addressbook" and method == "POST":
            with STATE.lock:
                STATE.book_answer = json.loads(body.decode("utf-8") or "{}")
            return self.send(200, b"{}")
        if path == "/__stub/requests":
            return self.send(200, json.dumps(STATE.recorded()).encode("utf-8"))
        return self.send(404, b"{}")

    def address_book_rule(self, path, body):
        with STATE.lock:
            book = STATE.address_book
            answer = dict(STATE.book_answer)
        reply = {"errCode": answer.get("errCode", 0)}
        if path == "/groups":
            reply["data"] = book.get("groups", [])
        elif path == "/his":
            reply["meetList"] = book.get("his", [])
        else:
            try:
                reply.update(json.loads(body.decode("utf-8")))
            except ValueError:
                reply["errCode"] = 1
        return {"status": answer.get("status", 200), "body": json.dumps(reply, ensure_ascii=False)}

    def send(self, status, body, extra=None, length=None):
        head = "HTTP/1.1 %d %s\r\n" % (status, "OK" if status == 200 else "Status")
        head += "Content-Length: %d\r\n" % (len(body) if length is None else length)
        for name, value in (extra or {}).items():
            head += "%s: %s\r\n" % (name, value)
        head += "\r\n"
        self.request.sendall(head.encode("latin-1") + body)
        return True

    def answer(self, rule):
        status = int(rule.get("status", 200))
        body = rule.get("body", DEFAULT_BODY).encode("utf-8")
        extra = rule.get("headers", {})
        mode = rule.get("mode", "normal")
        if mode == "close":
            return False
        if mode == "short":
            self.send(status, body, extra, length=len(body) + 20)
            return False
        if mode in ("chunked", "chunked-cut"):
            head = "HTTP/1.1 %d Status\r\nTransfer-Encoding: chunked\r\n" % status
            for name, value in extra.items():
                head += "%s: %s\r\n" % (name, value)
            self.request.sendall((head + "\r\n").encode("latin-1"))
            gap = rule.get("gapMs", 0)
            for i in range(0, len(body), 7):
                if gap and i:
                    time.sleep(gap / 1000.0)
                piece = body[i:i + 7]
                self.request.sendall(b"%x\r\n" % len(piece) + piece + b"\r\n")
                if mode == "chunked-cut" and i + 7 >= len(body) // 2:
                    return False
            self.request.sendall(b"0\r\n\r\n")
            return True
        return self.send(status, body, extra)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--address-book", default="")
    # https with this certificate and key instead of plain http.
    parser.add_argument("--tls-cert", default="")
    parser.add_argument("--tls-key", default="")
    args = parser.parse_args()
    if args.address_book:
        with open(args.address_book, encoding="utf-8") as data:
            STATE.address_book = json.load(data)
    server = Server(("127.0.0.1", args.port), Connection)
    if args.tls_cert:
        import ssl
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        # A client that refuses the certificate fails its own accept, not the server.
        server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
