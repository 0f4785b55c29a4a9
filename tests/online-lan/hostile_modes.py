"""What a misbehaving proxy changes between its device and the room master, by mode: each mode is
a `Carry` made anew for every connection."""
import random
import threading
import time

from hostile_board import Board, Turns
from hostile_relay import Carry
from hostile_wire import MESSAGE, frame, messages, pause_frame, say, whole


class AtOwnTurn(Carry):
    """Once the game has started and the room master announces the device's turn, does `inject`
    once, `after` seconds into that turn."""

    def __init__(self, to_room, to_device, after: float):
        super().__init__(to_room, to_device)
        self.after = after
        self.turns = Turns()
        self.done = False

    def from_room(self, kind, payload):
        super().from_room(kind, payload)
        if kind != MESSAGE:
            return
        for fields in messages(payload):
            if self.turns.hear(fields) and not self.done:
                self.done = True
                threading.Timer(self.after, self.inject).start()


class Flood(AtOwnTurn):
    """3,000 pause and resume frames (about 30 KB) written at once, as the device's player."""

    def inject(self):
        burst = b"".join(pause_frame(i % 2 == 0) for i in range(3000))
        self.to_room.send(burst)
        say("injected flood of %d bytes" % len(burst))


class Fields(AtOwnTurn):
    """Malformed moves as the device's player, and the same to the device, as the room master's."""

    def inject(self):
        bad = b"".join(frame(text) for text in [b"501:abc:def;", b"501:3:5:7:9;", b"501:3\0:5;"])
        self.to_room.send(bad)
        self.to_device.send(bad)
        say("injected malformed moves")


class DoubleMove(Carry):
    """On its first 12 turns the device's move is preceded, 4 to 50 ms earlier, by another legal
    move of the same seat; later turns go through as they are, so that its seat still comes
    home. The board follows the moves the room master takes: the first of the two."""

    TURNS = 12

    def __init__(self, to_room, to_device, board: Board, seed: int):
        super().__init__(to_room, to_device)
        self.board = board
        self.turns = Turns()
        self.lock = threading.Lock()
        self.random = random.Random(seed)
        self.doubled = 0

    def from_room(self, kind, payload):
        if kind == MESSAGE:
            with self.lock:
                for fields in messages(payload):
                    self.turns.hear(fields)
                    if fields[0] == "10":
                        self.board.seats += 1
                    elif fields[0] == "501":
                        self.board.move(self.turns.current, int(fields[1]), int(fields[2]))
        super().from_room(kind, payload)

    def from_device(self, kind, payload):
        if kind == MESSAGE:
            for fields in messages(payload):
                if fields[0] != "501":
                    continue
                with self.lock:
                    if not self.turns.own_turn():
                        continue
                    seat, pawn, hole = self.turns.current, int(fields[1]), int(fields[2])
                    other = None
                    if self.doubled < self.TURNS:
                        self.doubled += 1
                        other = self.board.another_move(seat, pawn, hole)
                    self.board.move(seat, *(other or (pawn, hole)))
                if other:
                    injected = "501:%d:%d;" % other
                    self.to_room.send(frame(injected.encode()))
                    say("injected " + injected + " before 501:%d:%d;" % (pawn, hole))
                    time.sleep(self.random.uniform(0.004, 0.05))
        super().from_device(kind, payload)


class PauseFlood(Carry):
    """From the start of the game on, a pause or a resume every 20 ms as the device's player."""

    def __init__(self, to_room, to_device):
        super().__init__(to_room, to_device)
        self.started = threading.Event()
        threading.Thread(target=self.flood, daemon=True).start()

    def flood(self):
        self.started.wait()
        pause = True
        while True:
            try:
                self.to_room.send(pause_frame(pause))
            except OSError:
                return
            pause = not pause
            time.sleep(0.02)

    def from_room(self, kind, payload):
        if kind == MESSAGE and ["30", "1"] in messages(payload) and not self.started.is_set():
            self.started.set()
            say("flooding pauses")
        super().from_room(kind, payload)


class Slow(Carry):
    """Everything the device sends reaches the room master half a second late, in order."""

    DELAY = 0.5

    def __init__(self, to_room, to_device):
        super().__init__(to_room, to_device)
        self.delayed = []
        self.queue = threading.Condition()
        threading.Thread(target=self.send_late, daemon=True).start()

    def from_device(self, kind, payload):
        with self.queue:
            self.delayed.append((time.time() + self.DELAY, frame(payload, kind)))
            self.queue.notify()

    def send_late(self):
        while True:
            with self.queue:
                while not self.delayed:
                    self.queue.wait()
                due, data = self.delayed[0]
            if time.time() < due:
                time.sleep(due - time.time())
                continue
            with self.queue:
                self.delayed.pop(0)
            try:
                self.to_room.send(data)
            except OSError:
                return


class Stall(Carry):
    """What the room master sends is held back for 0.6 s every 1.5 s, then arrives in one burst
    (with the frame that comes once the 0.6 s are over)."""

    EVERY, HOLD = 1.5, 0.6

    def __init__(self, to_room, to_device):
        super().__init__(to_room, to_device)
        self.held = []
        self.next_stall = time.time() + self.EVERY

    def from_room(self, kind, payload):
        if time.time() < self.next_stall:
            super().from_room(kind, payload)
            return
        self.held.append(frame(payload, kind))
        if time.time() >= self.next_stall + self.HOLD:
            self.to_device.send(b"".join(self.held))
            say("released a burst of %d frames" % len(self.held))
            self.held.clear()
            self.next_stall = time.time() + self.EVERY
