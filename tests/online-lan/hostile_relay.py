"""The way between one real device and the room master on 127.0.0.1 that a misbehaving device
stands in: discovery answers pointing at its own TCP port, and the room connection carried both
ways frame by frame, through a `Carry` that may change what passes."""
import socket
import threading

from hostile_wire import Link, advert_port, frame, say, udp_socket, with_port


class MasterAsker:
    """Passes a probe on to the room master's discovery port and waits a moment for its advert."""

    def __init__(self, room_port: int):
        self.room_port = room_port
        self.socket = udp_socket("127.0.0.1")
        self.socket.settimeout(0.5)

    def ask(self, probe: bytes):
        """The master's answer, or None when it did not answer in time."""
        self.socket.sendto(probe, ("127.0.0.1", self.room_port))
        try:
            advert, _ = self.socket.recvfrom(2048)
        except socket.timeout:
            return None
        return advert


class Carry:
    """What passes between the device and the room master: everything, as it is. A misbehaving
    mode overrides a side and sends what it likes on either link."""

    def __init__(self, to_room: Link, to_device: Link):
        self.to_room, self.to_device = to_room, to_device

    def from_device(self, kind: int, payload: bytes) -> None:
        self.to_room.send(frame(payload, kind))

    def from_room(self, kind: int, payload: bytes) -> None:
        self.to_device.send(frame(payload, kind))


class Proxy:
    """Answers the device's probes on 127.0.0.1:UDP_PORT with the room master's advert rewritten
    to the proxy's own TCP port, and carries every connection to it through a new `carry`."""

    def __init__(self, udp_port: int, room_port: int, carry):
        self.carry = carry
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.ear = udp_socket("127.0.0.1", udp_port)
        self.master = MasterAsker(room_port)
        self.master_tcp_port = None

    def run(self):
        threading.Thread(target=self.answer_probes, daemon=True).start()
        say("ready")
        while True:
            device, _ = self.listener.accept()
            room = socket.create_connection(("127.0.0.1", self.master_tcp_port))
            for s in (device, room):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            carry = self.carry(Link(device, room), Link(room, device))
            for link, heard in ((carry.to_room, carry.from_device),
                                (carry.to_device, carry.from_room)):
                threading.Thread(target=pump, args=(link, heard), daemon=True).start()
            say("connected")

    def answer_probes(self):
        while True:
            probe, prober = self.ear.recvfrom(2048)
            advert = self.master.ask(probe)
            port = advert_port(advert) if advert else None
            if port is None:
                continue
            self.master_tcp_port = port
            self.ear.sendto(with_port(advert, self.listener.getsockname()[1]), prober)


def pump(link: Link, heard) -> None:
    """Hands every frame from the link's source to `heard`. Either side ending (a finder's check
    closes at once) ends both directions: the other side is shut down, which also wakes the
    other direction's read."""
    try:
        for kind, payload in link.frames():
            heard(kind, payload)
    except OSError:
        pass
    try:
        link.sink.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    link.source.close()

