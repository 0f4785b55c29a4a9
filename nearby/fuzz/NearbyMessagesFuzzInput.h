#pragma once
// One fuzz input for the nearby message handling: the first bytes set up a room as its room
// master or one of its clients (roster size, whether the game runs, whose turn, a pending target
// hole), the rest is a run of deliveries from chosen senders, each handed to
// CustomVar::checkDoubleMessages. After every delivery the online state must still hold values
// in range; a violation aborts.
#include <cstddef>
#include <cstdint>

// Deliveries are separated by a 0 byte; a delivery's first byte picks its sender (the room
// master "SERVER", a client endpoint "ep1".."ep5", a stranger or the empty id). A first byte with
// its high bit set makes the delivery a disconnection report for the index its text starts with.
int runNearbyMessagesFuzzInput(const uint8_t* data, size_t size);
