"""The game as the room's messages tell a proxy: whose turn it is and every seat's pawns, and
the moves halma-cli finds on it."""
import functools
import subprocess

from hostile_wire import whole

SEAT_POINTS = [0, 2, 4, 1, 3, 5]  # the star point of each seat, in the order seats fill


class Turns:
    """The proxied device's own seat and whose turn it is, from what the room master says."""

    def __init__(self):
        self.own = None
        self.current = 0
        self.started = False

    def hear(self, fields: list) -> bool:
        """Takes one message's fields; True when it announces the own seat's turn."""
        value = whole(fields[1]) if len(fields) > 1 else None
        if value is None:
            return False
        if fields[0] == "209":
            self.own = value
        elif fields[0] == "30":
            self.started = True
        elif fields[0] == "510" and value >= 0:
            self.current = value
            return self.started and value == self.own
        return False

    def own_turn(self) -> bool:
        return self.current == self.own


@functools.cache
def start_holes(halma_cli: str) -> dict:
    """Each star point's holes, where its pawns start."""
    points = {}
    for line in subprocess.run([halma_cli, "points"], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        fields = [int(f) for f in line.split()]
        points[fields[0]] = fields[1:]
    return points


class Board:
    def __init__(self, halma_cli: str):
        self.halma_cli = halma_cli
        points = start_holes(halma_cli)
        self.pawns = [list(points[SEAT_POINTS[s]]) for s in range(6)]
        self.seats = 0

    def cli(self, *args: str) -> str:
        return subprocess.run([self.halma_cli, *args], capture_output=True, text=True).stdout

    def position(self) -> str:
        cells = ["."] * 121
        for s in range(self.seats):
            for hole in self.pawns[s]:
                cells[hole] = str(SEAT_POINTS[s])
        return "".join(cells)

    def move(self, seat: int, pawn: int, hole: int) -> None:
        self.pawns[seat][pawn] = hole

    def another_move(self, seat: int, pawn: int, hole: int):
        """Another good move of the seat than (pawn, hole): one the computer player would keep,
        so that the game still ends; else any legal one; else None."""
        position = self.position()
        pawns = ",".join(str(h) for h in self.pawns[seat])
        for line in self.cli("ai", position, str(SEAT_POINTS[seat]), pawns).splitlines():
            fields = line.split()
            if fields[0] in ("pick", "kept") and (int(fields[1]), int(fields[2])) != (pawn, hole):
                return int(fields[1]), int(fields[2])
        for p in range(10):
            for line in self.cli("moves", position, str(self.pawns[seat][p])).splitlines():
                h = int(line.split()[0])
                if (p, h) != (pawn, hole):
                    return p, h
        return None
