"""Misbehaving discovery: a crowd of forged adverts, and a slow way to the real room."""
import socket
import threading
import time

from hostile_relay import MasterAsker
from hostile_wire import probe_service, room_advert, say, udp_socket


def crowd(udp_port: int, addresses: int, rooms: int) -> None:
    """ADDRESSES loopback addresses from 127.0.0.2 on, each with a TCP port that takes
    connections, advertise ROOMS rooms each: every probe that reaches 127.0.0.2:UDP_PORT is
    answered, and from then on all the adverts go to the last prober every 20 ms, unasked."""
    ear = udp_socket("127.0.0.2", udp_port)
    senders = []
    listeners = []
    for a in range(addresses):
        address = "127.0.0.%d" % (2 + a)
        listener = socket.socket()
        listener.bind((address, 0))
        listener.listen(64)
        listeners.append(listener)
        senders.append(udp_socket(address))

    def accept_all(listener):
        while True:
            connection, _ = listener.accept()
            connection.close()

    for listener in listeners:
        threading.Thread(target=accept_all, args=(listener,), daemon=True).start()
    say("ready")
    probe, prober = ear.recvfrom(2048)
    service = probe_service(probe)
    adverts = []
    for a in range(addresses):
        port = listeners[a].getsockname()[1]
        for r in range(rooms):
            room = a * rooms + r
            adverts.append((a, room_advert(service, b"%016x" % (0xC0000 + room), port,
                                           b"crowd%d" % room)))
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


def late(udp_port: int, room_port: int, seconds: float) -> None:
    """Every probe that reaches 127.0.0.1:UDP_PORT goes on to the room master, and its answer
    comes back SECONDS later, as from a device farther away on the network than the crowd."""
    near = udp_socket("127.0.0.1", udp_port)
    master = MasterAsker(room_port)
    say("ready")
    while True:
        probe, prober = near.recvfrom(2048)
        advert = master.ask(probe)
        if advert is not None:
            threading.Timer(seconds, near.sendto, (advert, prober)).start()
