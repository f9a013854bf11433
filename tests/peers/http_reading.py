"""What the local HTTP test servers (the portal stub, the test proxy) share: a connection
handler that reads a request's head up to a marker and its body by length, from one
buffer, so that pipelined requests are kept."""
import socketserver

MAX_HEADER_BYTES = 64 * 1024


class ReadingHandler(socketserver.BaseRequestHandler):
    def setup(self):
        self.buffer = b""

    def read_until(self, marker):
        while marker not in self.buffer:
            if len(self.buffer) > MAX_HEADER_BYTES:
                return None
            data = self.request.recv(65536)
            if not data:
                return None
            self.buffer += data
        head, self.buffer = self.buffer.split(marker, 1)
        return head

    def read_exact(self, count):
        while len(self.buffer) < count:
            data = self.request.recv(65536)
            if not data:
                return None
            self.buffer += data
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data
