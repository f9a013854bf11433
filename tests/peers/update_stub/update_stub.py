#!/usr/bin/env python3
"""Local stand-in for the update servers, for tests only.

Serves the files below --root on one or more loopback ports (--ports N) and, with
--tls-cert and --tls-key, on one https port. Prints "PORT <n>" for each plain port and
"HTTPS <n>" for the https one, then "READY". It ends when its standard input closes,
or, with --detached, only when it is killed. Scripting and recording are the portal
stub's (/__stub/script, /__stub/requests with the "port" each request came in on and the
time it came "at",
/__stub/reset); a scripted rule without "fault" answers as the portal stub does, which
is how POST answers are scripted.

Files: GET answers 200 with the whole file, or 206 with Content-Range for a
"Range: bytes=a-b" request. --throttle B limits every connection to B bytes per second
across its keep-alive requests. A rule with "fault" changes how a file is served:
  "drop"         head for the whole answer, half the body, then the connection closes
  "wrong-range"  Content-Range and body start one byte after the asked start
  "no-space"     Content-Range without its space ("bytes5-9/10")
  "ignore-range" Range is ignored: 200 with the whole file
  "extra"        100 bytes more body than the file, announced in Content-Length
  "404"          not found
  "stall"        the head, then nothing for "stallMs" (default 30,000)
  "redirect"     302 to "location" (also for a path without a file, a POST say)
Answers that break their own head, each until the client gives up on it:
  "over-range"   206 with the Content-Range asked for (the whole file for a request
                 without Range), no Content-Length, the range and 64 KiB more, then a close
  "range-200"    a Range request gets 200 with the whole file; one without Range the head
                 for the whole answer, half the body, then a close
  "past-size"    206 with a Content-Range that ends 100 bytes past the file's size, and
                 that much body
  "endless"      200 with a chunked body that never ends (the file, then more and more)
  "drip"         the right head, then the body a byte every "dripMs" (default 1,000)
  "half-head"    half a head ("HTTP/1.1 200 OK" and half a header line), then a close
"""
import argparse
import os
import signal
import socket
import socketserver
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "portal_stub"))
import portal_stub as base  # noqa: E402

LOCAL = threading.local()
OPTIONS = argparse.Namespace(root=".", throttle=0)


class State(base.State):
    def record(self, entry):
        entry["port"] = getattr(LOCAL, "port", 0)
        # When the request came, in seconds of the stub's steady clock.
        entry["at"] = time.monotonic()
        super().record(entry)


base.STATE = State()


class Connection(base.Connection):
    tls = None

    def setup(self):
        super().setup()
        # Head and body leave in separate writes: without this the body waits for the
        # client's delayed acknowledgement of the head.
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.sent_total = 0
        self.started = time.monotonic()

    def handle(self):
        LOCAL.port = self.server.server_address[1]
        if self.tls is not None:
            try:
                self.request = self.tls.wrap_socket(self.request, server_side=True)
            except (ssl.SSLError, OSError):
                return
        super().handle()

    def throttled_send(self, data):
        if not OPTIONS.throttle:
            self.request.sendall(data)
            return
        for i in range(0, len(data), 4096):
            piece = data[i:i + 4096]
            self.sent_total += len(piece)
            due = self.sent_total / float(OPTIONS.throttle)
            wait = due - (time.monotonic() - self.started)
            if wait > 0:
                time.sleep(wait)
            self.request.sendall(piece)

    def head(self, status, headers):
        text = "HTTP/1.1 %d %s\r\n" % (status, "OK" if status in (200, 206) else "Status")
        for name, value in headers:
            text += "%s: %s\r\n" % (name, value)
        self.request.sendall((text + "\r\n").encode("latin-1"))

    def answer(self, rule):
        fault = rule.get("fault")
        if not fault and (not rule.get("unscripted") or self.method != "GET"):
            return super().answer(rule)
        return self.serve_file(fault, rule)

    def serve_file(self, fault, rule):
        relative = os.path.normpath(self.path.lstrip("/"))
        full = os.path.join(OPTIONS.root, relative)
        if fault == "redirect":
            self.head(302, [("Location", rule.get("location", "/")), ("Content-Length", "0")])
            return True
        if fault == "404" or relative.startswith("..") or not os.path.isfile(full):
            return self.send(404, b"not found")
        with open(full, "rb") as handle:
            data = handle.read()
        total = len(data)
        first, last = 0, total - 1
        ranged = False
        asked = self.headers.get("range", "")
        if asked.startswith("bytes=") and fault != "ignore-range":
            low, _, high = asked[6:].partition("-")
            first = int(low or 0)
            last = min(int(high), total - 1) if high else total - 1
            ranged = True
        if fault == "wrong-range":
            first += 1
        if fault == "half-head":
            self.request.sendall(b"HTTP/1.1 200 OK\r\nContent-Len")
            return False
        if fault == "range-200":
            if ranged:
                first, last, ranged = 0, total - 1, False
            else:
                fault = "drop"
        if fault == "endless":
            return self.endless(data)
        body = data[first:last + 1]
        headers = [("Content-Length", str(len(body)))]
        if ranged:
            spacer = "" if fault == "no-space" else " "
            headers.append(("Content-Range", "bytes%s%d-%d/%d" % (spacer, first, last, total)))
        if fault == "extra":
            body += b"\0" * 100
            headers[0] = ("Content-Length", str(len(body)))
        if fault == "over-range":
            self.head(206, [("Content-Range", "bytes %d-%d/%d" % (first, last, total))])
            self.throttled_send(body + b"\xee" * 65536)
            return False
        if fault == "past-size":
            body = data[first:] + b"\xee" * (100 + last + 1 - total)
            self.head(206, [("Content-Length", str(len(body))),
                            ("Content-Range", "bytes %d-%d/%d" % (first, first + len(body) - 1, total))])
            self.throttled_send(body)
            return False
        self.head(206 if ranged else 200, headers)
        if fault == "stall":
            time.sleep(rule.get("stallMs", 30000) / 1000.0)
            return False
        if fault == "drop":
            self.throttled_send(body[:len(body) // 2])
            return False
        if fault == "drip":
            pause = rule.get("dripMs", 1000) / 1000.0
            for i in range(len(body)):
                self.request.sendall(body[i:i + 1])
                time.sleep(pause)
            return True
        self.throttled_send(body)
        return True

    def endless(self, data):
        # Stops when the client closes, or at a bound no test reaches.
        self.head(200, [("Transfer-Encoding", "chunked")])
        chunk = data or b"x"
        deadline = time.monotonic() + 300
        while time.monotonic() < deadline:
            self.request.sendall(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            chunk = b"\xee" * 16384
        return False


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--ports", type=int, default=1)
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--detached", action="store_true")
    args = parser.parse_args()
    OPTIONS.root = os.path.abspath(args.root)
    OPTIONS.throttle = args.throttle
    servers = [Server(("127.0.0.1", 0), Connection) for _ in range(args.ports)]
    for server in servers:
        sys.stdout.write("PORT %d\n" % server.server_address[1])
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        secure = type("SecureConnection", (Connection,), {"tls": context})
        servers.append(Server(("127.0.0.1", 0), secure))
        sys.stdout.write("HTTPS %d\n" % servers[-1].server_address[1])
    sys.stdout.write("READY\n")
    sys.stdout.flush()
    threads = [threading.Thread(target=s.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
               for s in servers]
    for thread in threads:
        thread.start()
    try:
        if args.detached:
            signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
            while True:
                signal.pause()
        # Ends with its parent: the test closes our standard input.
        sys.stdin.read()
    except (KeyboardInterrupt, SystemExit):
        pass
    for server in servers:
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    main()
