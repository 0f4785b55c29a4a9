#!/usr/bin/env python3
"""A misbehaving device on loopback, for the online tests of devices that misbehave.

  hostile_device.py proxy MODE UDP_PORT ROOM_PORT [SECONDS]
      Stands between one real game and a room master on 127.0.0.1: answers that game's probes on
      UDP_PORT with the room master's advert (the master's discovery port is ROOM_PORT) rewritten
      to its own TCP port, and carries the connection both ways, frame by frame. Once the game
      has started and the room master announces the turn of the proxied device's player, it adds
      what MODE says, once, SECONDS (default 0) into that turn:
        flood   3,000 pause and resume frames (about 30 KB) written at once, as that player's
        fields  malformed moves "501:abc:def;", "501:3:5:7:9;" and "501:3\\0:5;", as that
                player's, and the same to the game behind it, as the room master's
  hostile_device.py crowd UDP_PORT ADDRESSES ROOMS
      A crowd of adverts: ADDRESSES loopback addresses from 127.0.0.2 on, each with a TCP port
      that takes connections, advertise ROOMS rooms each; the crowd answers every probe that
      reaches 127.0.0.2:UDP_PORT and from then on sends all its adverts to that prober every
      20 ms, unasked.
  hostile_device.py late UDP_PORT ROOM_PORT SECONDS
      A slow way to the room master on 127.0.0.1 (discovery port ROOM_PORT): every probe that
      reaches 127.0.0.1:UDP_PORT is passed on and the master's answer handed back SECONDS later,
      as from a device farther away on the network than the crowd.

Prints "ready" once listening, and one line for each thing it did ("injected flood", ...). Runs
until killed.
"""
import socket
import struct
import sys
import threading
import time

MESSAGE = 4
MAGIC = b"HALMA-NEARBY\n1\n"


def frame(payload: bytes, kind: int = MESSAGE) -> bytes:
    return struct.pack(">I", len(payload) + 1) + bytes([kind]) + payload


def say(line: str) -> None:
    print(line, flush=True)


class Frames:
    """Cuts a byte stream into (type, payload) frames."""

    def __init__(self):
        self.buffer = b""

    def feed(self, data: bytes):
        self.buffer += data
        while len(self.buffer) >= 4:
            (length,) = struct.unpack(">I", self.buffer[:4])
            if len(self.buffer) < 4 + length:
                return
            body, self.buffer = self.buffer[4:4 + length], self.buffer[4 + length:]
            yield body[0], body[1:]


class Proxy:
    def __init__(self, mode: str, udp_port: int, room_port: int, delay: float):
        self.mode = mode
        self.delay = delay
        self.room_port = room_port
        self.tcp = socket.socket()
        self.tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.tcp.bind(("127.0.0.1", 0))
        self.tcp.listen(4)
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind(("127.0.0.1", udp_port))
        self.upstream = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.upstream.bind(("127.0.0.1", 0))
        self.upstream.settimeout(0.3)

    def run(self):
        threading.Thread(target=self.answer_probes, daemon=True).start()
        say("ready")
        while True:
            game, _ = self.tcp.accept()
            master = socket.create_connection(("127.0.0.1", self.master_tcp_port))
            for s in (game, master):
                s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            self.carry(game, master)

    master_tcp_port = 0

    def answer_probes(self):
        while True:
            probe, prober = self.udp.recvfrom(2048)
            self.upstream.sendto(probe, ("127.0.0.1", self.room_port))
            try:
                advert, _ = self.upstream.recvfrom(2048)
            except socket.timeout:
                continue
            lines = advert.split(b"\n")
            if len(lines) < 7 or lines[2] != b"ROOM":
                continue
            self.master_tcp_port = int(lines[5])
            lines[5] = str(self.tcp.getsockname()[1]).encode()
            self.udp.sendto(b"\n".join(lines), prober)

    def carry(self, game: socket.socket, master: socket.socket):
        to_master = threading.Lock()
        to_game = threading.Lock()
        state = {"index": None, "started": False, "done": False}

        def send(sock, lock, data):
            with lock:
                sock.sendall(data)

        # Either side closing (a finder's check closes at once) ends both directions.
        def game_to_master():
            try:
                while True:
                    data = game.recv(65536)
                    if not data:
                        break
                    send(master, to_master, data)
            except OSError:
                pass
            master.close()

        def master_to_game():
            frames = Frames()
            try:
                while True:
                    data = master.recv(65536)
                    if not data:
                        break
                    send(game, to_game, data)
                    for kind, payload in frames.feed(data):
                        if kind == MESSAGE:
                            self.watch(payload, state, lambda d: send(master, to_master, d),
                                       lambda d: send(game, to_game, d))
            except OSError:
                pass
            game.close()

        threading.Thread(target=game_to_master, daemon=True).start()
        threading.Thread(target=master_to_game, daemon=True).start()

    def watch(self, payload: bytes, state, to_master, to_game):
        for message in payload.split(b";"):
            fields = message.split(b":")
            if len(fields) != 2 or not fields[1].lstrip(b"-").isdigit():
                continue
            code, value = fields[0], int(fields[1])
            if code == b"209":
                state["index"] = value
            elif code == b"30":
                state["started"] = True
            elif code == b"510" and state["started"] and value == state["index"]:
                if state["done"]:
                    continue
                state["done"] = True
                threading.Timer(self.delay, self.inject, (to_master, to_game)).start()

    def inject(self, to_master, to_game):
        if self.mode == "flood":
            burst = b"".join(frame(b"502:1;" if i % 2 == 0 else b"503:1;") for i in range(3000))
            to_master(burst)
            say("injected flood of %d bytes" % len(burst))
            return
        bad = [b"501:abc:def;", b"501:3:5:7:9;", b"501:3\0:5;"]
        to_master(b"".join(frame(text) for text in bad))
        to_game(b"".join(frame(text) for text in bad))
        say("injected malformed moves")


def crowd(udp_port: int, addresses: int, rooms: int):
    ear = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    ear.bind(("127.0.0.2", udp_port))
    senders = []
    listeners = []
    for a in range(addresses):
        address = "127.0.0.%d" % (2 + a)
        listener = socket.socket()
        listener.bind((address, 0))
        listener.listen(64)
        listeners.append(listener)
        sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sender.bind((address, 0))
        senders.append(sender)

    def accept_all(listener):
        while True:
            connection, _ = listener.accept()
            connection.close()

    for listener in listeners:
        threading.Thread(target=accept_all, args=(listener,), daemon=True).start()
    say("ready")
    probe, prober = ear.recvfrom(2048)
    lines = probe.split(b"\n")
    service = lines[3]
    adverts = []
    for a in range(addresses):
        port = listeners[a].getsockname()[1]
        for r in range(rooms):
            room_id = b"%016x" % (0xC0000 + a * rooms + r)
            name = b"crowd%d" % (a * rooms + r)
            adverts.append((a, MAGIC + b"ROOM\n" + service + b"\n" + room_id + b"\n" +
                            str(port).encode() + b"\n" + name + b"\n"))
    say("heard a probe; advertising %d rooms" % len(adverts))
    ear.setblocking(False)
    while True:
        for a, advert in adverts:
            senders[a].sendto(advert, prober)
        try:
            while True:
                _, prober = ear.recvfrom(2048)
        except BlockingIOError:
            pass
        time.sleep(0.02)


def late(udp_port: int, room_port: int, seconds: float):
    near = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    near.bind(("127.0.0.1", udp_port))
    upstream = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    upstream.bind(("127.0.0.1", 0))
    upstream.settimeout(0.3)
    say("ready")
    while True:
        probe, prober = near.recvfrom(2048)
        upstream.sendto(probe, ("127.0.0.1", room_port))
        try:
            advert, _ = upstream.recvfrom(2048)
        except socket.timeout:
            continue
        threading.Timer(seconds, near.sendto, (advert, prober)).start()


def main():
    if len(sys.argv) in (5, 6) and sys.argv[1] == "proxy" and sys.argv[2] in ("flood", "fields"):
        delay = float(sys.argv[5]) if len(sys.argv) == 6 else 0.0
        Proxy(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), delay).run()
    elif len(sys.argv) == 5 and sys.argv[1] == "late":
        late(int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]))
    elif len(sys.argv) == 5 and sys.argv[1] == "crowd":
        crowd(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.stderr.write(__doc__)
        sys.exit(2)


if __name__ == "__main__":
    main()
