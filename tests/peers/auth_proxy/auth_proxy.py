#!/usr/bin/env python3
"""Local HTTP proxy that demands a login, for tests only.

Listens on 127.0.0.1 (a free port unless --port is given) and prints "PORT <n>" on its
first line of output. With --user and --password every request must carry
"Proxy-Authorization: Basic" with them; one without (or with others) is answered
"407 Proxy Authentication Required" with a Basic challenge on the same connection.
An authorised request is served as a forward proxy serves it:

  CONNECT host:port      "200 Connection established", then the bytes are relayed both
                         ways until either side closes (the tunnel of https and of the
                         proxy test);
  METHOD http://host:port/path
                         the request goes to host:port in origin form (the Proxy-*
                         headers left out) and its answer comes back as sent; the
                         connection closes after it.

With --log FILE each request adds one JSON line to FILE: {"method", "target",
"auth": "ok" | "missing" | "wrong"}.
"""
import argparse
import base64
import json
import os
import select
import socket
import socketserver
import sys
import threading

# The servers' shared reading (tests/peers/http_reading.py).
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from http_reading import ReadingHandler  # noqa: E402

MAX_BODY_BYTES = 16 * 1024 * 1024


class Settings:
    credentials = None  # "user:password", or None when no login is asked
    log_file = None
    log_lock = threading.Lock()


def note(entry):
    if not Settings.log_file:
        return
    with Settings.log_lock:
        with open(Settings.log_file, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")


def split_host_port(text, default_port):
    if text.startswith("["):
        host, _, rest = text[1:].partition("]")
        port = rest[1:] if rest.startswith(":") else ""
    else:
        host, _, port = text.rpartition(":") if ":" in text else (text, "", "")
    return host, int(port) if port else default_port


class Connection(ReadingHandler):
    def handle(self):
        try:
            while self.serve_one():
                pass
        except (ConnectionError, OSError, ValueError):
            pass

    def authorisation(self, headers):
        if Settings.credentials is None:
            return "ok"
        value = headers.get("proxy-authorization", "")
        scheme, _, token = value.partition(" ")
        if scheme.lower() != "basic":
            return "missing"
        try:
            given = base64.b64decode(token.strip(), validate=True).decode("utf-8")
        except ValueError:
            return "wrong"
        return "ok" if given == Settings.credentials else "wrong"

    def serve_one(self):
        head = self.read_until(b"\r\n\r\n")
        if head is None:
            return False
        lines = head.decode("latin-1").split("\r\n")
        method, target, _version = lines[0].split(" ", 2)
        raw_headers = []
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            raw_headers.append((name.strip(), value.strip()))
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0") or "0")
        if length > MAX_BODY_BYTES:
            return False
        body = self.read_exact(length) if length else b""
        if body is None:
            return False
        auth = self.authorisation(headers)
        note({"method": method, "target": target, "auth": auth})
        if auth != "ok":
            self.request.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                                 b"Proxy-Authenticate: Basic realm=\"test proxy\"\r\n"
                                 b"Content-Length: 0\r\n\r\n")
            return True
        if method == "CONNECT":
            return self.tunnel(target)
        return self.forward(method, target, raw_headers, body)

    def upstream(self, host, port):
        try:
            return socket.create_connection((host, port), timeout=20)
        except OSError:
            self.request.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
            return None

    def tunnel(self, target):
        host, port = split_host_port(target, 443)
        up = self.upstream(host, port)
        if up is None:
            return True
        self.request.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        with up:
            up.settimeout(None)
            if self.buffer:
                up.sendall(self.buffer)
                self.buffer = b""
            ends = [self.request, up]
            while True:
                ready, _, _ = select.select(ends, [], [])
                for end in ready:
                    data = end.recv(65536)
                    if not data:
                        return False
                    (up if end is self.request else self.request).sendall(data)

    def forward(self, method, target, raw_headers, body):
        if not target.lower().startswith("http://"):
            self.request.sendall(b"HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n")
            return False
        rest = target[len("http://"):]
        authority, slash, path = rest.partition("/")
        host, port = split_host_port(authority, 80)
        up = self.upstream(host, port)
        if up is None:
            return False
        with up:
            request = "%s /%s HTTP/1.1\r\n" % (method, path if slash else "")
            for name, value in raw_headers:
                if name.lower().startswith("proxy-"):
                    continue
                request += "%s: %s\r\n" % (name, value)
            up.sendall(request.encode("latin-1") + b"\r\n" + body)
            # The server sees the end of the requests and closes after its answer.
            up.shutdown(socket.SHUT_WR)
            while True:
                data = up.recv(65536)
                if not data:
                    break
                self.request.sendall(data)
        return False


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--user", default=None)
    parser.add_argument("--password", default="")
    parser.add_argument("--log", default="")
    args = parser.parse_args()
    if args.user is not None:
        Settings.credentials = args.user + ":" + args.password
    Settings.log_file = args.log or None
    server = Server(("127.0.0.1", args.port), Connection)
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
