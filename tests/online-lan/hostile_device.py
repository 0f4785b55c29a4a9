#!/usr/bin/env python3
"""A misbehaving device on loopback, for the online tests of devices that misbehave.

  hostile_device.py proxy MODE UDP_PORT ROOM_PORT [--after SECONDS] [--halma-cli HALMA_CLI]
      Stands between one real game and a room master on 127.0.0.1, as a modified device or a bad
      network would: answers that game's probes on UDP_PORT with the room master's advert (the
      master's discovery port is ROOM_PORT) pointing at its own TCP port, and carries the
      connection both ways, frame by frame (4-byte big-endian length, a type byte, the payload),
      changing what MODE says:
        flood        3,000 pause and resume frames (about 30 KB) written at once, as that
                     player's, SECONDS (default 0) into the turn of the proxied device's player
                     once the game has started
        fields       malformed moves "501:abc:def;", "501:3:5:7:9;" and "501:3\\0:5;" at the
                     same moment, as that player's, and the same to the game behind it, as the
                     room master's
        double-move  on its first 12 turns the device's move is preceded, 4 to 50 ms earlier, by
                     another legal move of the same seat (one the computer player keeps, found
                     with `HALMA_CLI ai` on the board the proxy follows from the messages);
                     later turns go through as they are, so that its seat still comes home
        pause-flood  from the start on, a pause or a resume every 20 ms
        slow         everything the device sends reaches the room master 0.5 s late
        stall        what the room master sends the device is held back for 0.6 s every 1.5 s
                     and then arrives in one burst
  hostile_device.py crowd UDP_PORT ADDRESSES ROOMS
      A crowd of adverts: ADDRESSES loopback addresses from 127.0.0.2 on, each with a TCP port
      that takes connections, advertise ROOMS rooms each; the crowd answers every probe that
      reaches 127.0.0.2:UDP_PORT and from then on sends all its adverts to that prober every
      20 ms, unasked.
  hostile_device.py late UDP_PORT ROOM_PORT SECONDS
      A slow way to the room master on 127.0.0.1 (discovery port ROOM_PORT): every probe that
      reaches 127.0.0.1:UDP_PORT is passed on and the master's answer handed back SECONDS later,
      as from a device farther away on the network than the crowd.

Prints "ready" once listening, and one line for each thing it did ("injected flood", "injected
501:3:40; before ...", "released a burst of 5 frames", ...). Runs until killed.
"""
import argparse
import sys

from hostile_adverts import crowd, late
from hostile_board import Board
from hostile_modes import DoubleMove, Fields, Flood, PauseFlood, Slow, Stall
from hostile_relay import Proxy


def carry_for(options):
    """The mode's carry for each new connection."""
    if options.mode in ("flood", "fields"):
        mode = Flood if options.mode == "flood" else Fields
        return lambda to_room, to_device: mode(to_room, to_device, options.after)
    if options.mode == "double-move":
        if not options.halma_cli:
            usage()
        return lambda to_room, to_device: DoubleMove(to_room, to_device,
                                                     Board(options.halma_cli), options.udp_port)
    return {"pause-flood": PauseFlood, "slow": Slow, "stall": Stall}[options.mode]


def usage():
    sys.stderr.write(__doc__)
    sys.exit(2)


def main():
    arguments = sys.argv[1:]
    if len(arguments) == 4 and arguments[0] == "crowd":
        crowd(int(arguments[1]), int(arguments[2]), int(arguments[3]))
    elif len(arguments) == 4 and arguments[0] == "late":
        late(int(arguments[1]), int(arguments[2]), float(arguments[3]))
    elif arguments and arguments[0] == "proxy":
        parser = argparse.ArgumentParser(add_help=False)
        parser.error = lambda message: usage()
        parser.add_argument("mode", choices=["flood", "fields", "double-move", "pause-flood",
                                             "slow", "stall"])
        parser.add_argument("udp_port", type=int)
        parser.add_argument("room_port", type=int)
        parser.add_argument("--after", type=float, default=0.0)
        parser.add_argument("--halma-cli")
        options = parser.parse_args(arguments[1:])
        Proxy(options.udp_port, options.room_port, carry_for(options)).run()
    else:
        usage()


if __name__ == "__main__":
    main()
