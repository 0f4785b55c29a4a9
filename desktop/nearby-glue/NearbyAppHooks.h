#pragma once
// Tells the start-up and background rule (app/NearbyHooks.h) about the game's rooms: what
// clears the service flag, what counts as a room under way and how a room is reset on return
// from the background. Called once at start-up, before the application finishes launching.
void installNearbyHooks();
