#!/usr/bin/env python3
"""A device that misbehaves, made of an honest one: a `halma` device finds the room through this
proxy on loopback (its discovery probes and its room connection both pass here) and the proxy
changes what goes through, as a modified device or a bad network would.

    hostile_proxy.py MODE PROXY_PORT ROOM_PORT HALMA_CLI

The device probes 127.0.0.1:PROXY_PORT; the proxy asks the room master on ROOM_PORT and answers
with the room's advert pointing at its own TCP port, then carries the connection both ways,
frame by frame (4-byte big-endian length, a type byte, the payload). MODE:

  double-move  on its first 12 turns the device's move is preceded, 4 to 50 ms earlier, by
               another legal move of the same seat (one the computer player keeps, found with
               `halma-cli ai` on the board the proxy follows from the messages); later turns go
               through as they are, so that its seat still comes home
  pause-flood  from the start on, a pause or a resume every 20 ms
  slow         everything the device sends reaches the room master 0.5 s late
  stall        what the room master sends the device is held back for 0.6 s every 1.5 s and
               then arrives in one burst

It prints one line per thing it did ("injected 501:3:40;") and runs until killed.
"""
import random
import socket
import struct
import subprocess
import sys
import threading
import time

MODE, PROXY_PORT, ROOM_PORT, HALMA_CLI = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
SEAT_POINTS = [0, 2, 4, 1, 3, 5]
MESSAGE = 4
random.seed(PROXY_PORT)
say_lock = threading.Lock()


def say(text):
    with say_lock:
        print(text, flush=True)


def frame(kind, payload):
    body = bytes([kind]) + payload
    return struct.pack(">I", len(body)) + body


class Board:
    """The game as the room's messages tell it: whose turn, and every seat's pawns."""

    def __init__(self):
        points = {}
        for line in subprocess.run([HALMA_CLI, "points"], capture_output=True, text=True,
                                   check=True).stdout.splitlines():
            fields = [int(f) for f in line.split()]
            points[fields[0]] = fields[1:]
        self.pawns = [list(points[SEAT_POINTS[s]]) for s in range(6)]
        self.seats = 0
        self.own = -1
        self.current = 0
        self.lock = threading.Lock()

    def position(self):
        cells = ["."] * 121
        for s in range(self.seats):
            for hole in self.pawns[s]:
                cells[hole] = str(SEAT_POINTS[s])
        return "".join(cells)

    def move(self, pawn, hole):
        self.pawns[self.current][pawn] = hole

    def another_move(self, pawn, hole):
        """Another good move of the seat to move than (pawn, hole): one the computer player
        would keep, so that the game still ends; else any legal one; else None."""
        position = self.position()
        seat = self.current
        pawns = ",".join(str(h) for h in self.pawns[seat])
        out = subprocess.run([HALMA_CLI, "ai", position, str(SEAT_POINTS[seat]), pawns],
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            fields = line.split()
            if fields[0] in ("pick", "kept") and (int(fields[1]), int(fields[2])) != (pawn, hole):
                return int(fields[1]), int(fields[2])
        for p in range(10):
            out = subprocess.run([HALMA_CLI, "moves", position, str(self.pawns[seat][p])],
                                 capture_output=True, text=True).stdout
            for line in out.splitlines():
                h = int(line.split()[0])
                if (p, h) != (pawn, hole):
                    return p, h
        return None


board = Board()


def messages(payload):
    return [m for m in payload.decode("ascii", "replace").split(";") if m]


def heard_from_room(text):
    """What the room master tells the device."""
    fields = text.split(":")
    with board.lock:
        if fields[0] == "10":
            board.seats += 1
        elif fields[0] == "209":
            board.own = int(fields[1])
        elif fields[0] == "510" and int(fields[1]) >= 0:
            board.current = int(fields[1])
        elif fields[0] == "501":
            board.move(int(fields[1]), int(fields[2]))


class Link:
    """One direction of the connection: frames read from `source`, written to `sink`."""

    def __init__(self, source, sink):
        self.source, self.sink = source, sink
        self.lock = threading.Lock()

    def send(self, data):
        with self.lock:
            self.sink.sendall(data)

    def frames(self):
        buffer = b""
        while True:
            chunk = self.source.recv(65536)
            if not chunk:
                return
            buffer += chunk
            while len(buffer) >= 4:
                length = struct.unpack(">I", buffer[:4])[0]
                if len(buffer) < 4 + length:
                    break
                body = buffer[4:4 + length]
                buffer = buffer[4 + length:]
                yield body[0], body[1:]


def upstream(device, room):
    """The device's frames to the room master."""
    link = Link(device, room)
    flood_started = threading.Event()
    doubled = [0]
    delayed = []
    delayed_lock = threading.Condition()

    def flood():
        flood_started.wait()
        pause = True
        while True:
            try:
                link.send(frame(MESSAGE, b"502:1;" if pause else b"503:1;"))
            except OSError:
                return
            pause = not pause
            time.sleep(0.02)

    def late_sender():
        while True:
            with delayed_lock:
                while not delayed:
                    delayed_lock.wait()
                due, data = delayed[0]
            if time.time() < due:
                time.sleep(due - time.time())
                continue
            with delayed_lock:
                delayed.pop(0)
            link.send(data)

    if MODE == "pause-flood":
        threading.Thread(target=flood, daemon=True).start()
        upstream.flood_started = flood_started
    if MODE == "slow":
        threading.Thread(target=late_sender, daemon=True).start()

    for kind, payload in link.frames():
        data = frame(kind, payload)
        if MODE == "slow":
            with delayed_lock:
                delayed.append((time.time() + 0.5, data))
                delayed_lock.notify()
            continue
        if kind == MESSAGE:
            for text in messages(payload):
                fields = text.split(":")
                with board.lock:
                    own_turn = board.current == board.own
                if MODE == "double-move" and fields[0] == "501" and own_turn and doubled[0] < 12:
                    doubled[0] += 1
                    pawn, hole = int(fields[1]), int(fields[2])
                    with board.lock:
                        other = board.another_move(pawn, hole)
                        if other:
                            board.move(*other)
                        else:
                            board.move(pawn, hole)
                    if other:
                        injected = "501:%d:%d;" % other
                        link.send(frame(MESSAGE, injected.encode()))
                        say("injected " + injected + " before 501:%d:%d;" % (pawn, hole))
                        time.sleep(random.uniform(0.004, 0.05))
                elif fields[0] == "501" and own_turn:
                    with board.lock:
                        board.move(int(fields[1]), int(fields[2]))
        link.send(data)


def downstream(room, device):
    """The room master's frames to the device."""
    link = Link(room, device)
    held = []
    next_stall = [time.time() + 1.5]
    for kind, payload in link.frames():
        if kind == MESSAGE:
            for text in messages(payload):
                heard_from_room(text)
                if text == "30:1" and MODE == "pause-flood":
                    upstream.flood_started.set()
                    say("flooding pauses")
        data = frame(kind, payload)
        if MODE == "stall" and time.time() >= next_stall[0]:
            held.append(data)
            if time.time() >= next_stall[0] + 0.6:
                link.send(b"".join(held))
                say("released a burst of %d frames" % len(held))
                held.clear()
                next_stall[0] = time.time() + 1.5
            continue
        link.send(data)


def serve_tcp(listener, room_tcp_port):
    while True:
        device, _ = listener.accept()
        room = socket.create_connection(("127.0.0.1", room_tcp_port))
        for s in (device, room):
            s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=upstream, args=(device, room), daemon=True).start()
        threading.Thread(target=downstream, args=(room, device), daemon=True).start()
        say("connected")


def main():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    proxy_tcp = listener.getsockname()[1]
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.bind(("127.0.0.1", PROXY_PORT))
    ask = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    ask.bind(("127.0.0.1", 0))
    ask.settimeout(0.5)
    started = False
    say("ready")
    while True:
        probe, device = udp.recvfrom(512)
        ask.sendto(probe, ("127.0.0.1", ROOM_PORT))
        try:
            advert, _ = ask.recvfrom(512)
        except socket.timeout:
            continue
        lines = advert.decode("ascii", "replace").split("\n")
        if len(lines) < 7 or lines[2] != "ROOM":
            continue
        room_tcp = int(lines[5])
        lines[5] = str(proxy_tcp)
        udp.sendto("\n".join(lines).encode("ascii"), device)
        if not started:
            started = True
            threading.Thread(target=serve_tcp, args=(listener, room_tcp), daemon=True).start()


main()
