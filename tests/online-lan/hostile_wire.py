"""What a misbehaving device says on loopback: the room connection's frames and messages, the
discovery adverts, and the lines it prints for the test scripts."""
import socket
import struct
import threading

MESSAGE = 4  # the frame type of a payload of game messages
MAGIC = b"HALMA-NEARBY\n1\n"
ADVERT_PORT_LINE = 5  # an advert's lines: magic (2), ROOM, service, room id, TCP port, name

say_lock = threading.Lock()


def say(line: str) -> None:
    """One line for the test script's checks, whole even when threads say things at once."""
    with say_lock:
        print(line, flush=True)


def frame(payload: bytes, kind: int = MESSAGE) -> bytes:
    """A frame: 4-byte big-endian length of what follows, the type byte, the payload."""
    return struct.pack(">I", len(payload) + 1) + bytes([kind]) + payload


def pause_frame(pause: bool) -> bytes:
    """A player's pause (or resume) of the game."""
    return frame(b"502:1;" if pause else b"503:1;")


def messages(payload: bytes) -> list:
    """The messages of a payload ("CODE:FIELD:...;" each), each as its list of fields."""
    return [m.split(":") for m in payload.decode("ascii", "replace").split(";") if m]


def whole(field: str):
    """The field as a whole number, or None when it is not one."""
    return int(field) if field.lstrip("-").isdigit() else None


class Link:
    """One direction of a connection: frames read from `source`, written to `sink` whole (what
    the misbehaving device adds never lands inside a frame going the same way)."""

    def __init__(self, source: socket.socket, sink: socket.socket):
        self.source, self.sink = source, sink
        self.lock = threading.Lock()

    def send(self, data: bytes) -> None:
        with self.lock:
            self.sink.sendall(data)

    def frames(self):
        """Yields (type, payload) until the source ends."""
        buffer = b""
        while True:
            chunk = self.source.recv(65536)
            if not chunk:
                return
            buffer += chunk
            while len(buffer) >= 4:
                (length,) = struct.unpack(">I", buffer[:4])
                if len(buffer) < 4 + length:
                    break
                body, buffer = buffer[4:4 + length], buffer[4 + length:]
                yield body[0], body[1:]


def udp_socket(address: str, port: int = 0) -> socket.socket:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((address, port))
    return s


def advert_port(advert: bytes):
    """The TCP port a room advert points at, or None when it is no room advert."""
    lines = advert.split(b"\n")
    if len(lines) < 7 or lines[2] != b"ROOM":
        return None
    return int(lines[ADVERT_PORT_LINE])


def with_port(advert: bytes, port: int) -> bytes:
    """The same room advert, pointing at another TCP port."""
    lines = advert.split(b"\n")
    lines[ADVERT_PORT_LINE] = str(port).encode()
    return b"\n".join(lines)


def room_advert(service: bytes, room_id: bytes, port: int, name: bytes) -> bytes:
    return (MAGIC + b"ROOM\n" + service + b"\n" + room_id + b"\n" + str(port).encode() + b"\n" +
            name + b"\n")


def probe_service(probe: bytes) -> bytes:
    """The service a discovery probe looks for (rooms of the same game)."""
    return probe.split(b"\n")[3]
