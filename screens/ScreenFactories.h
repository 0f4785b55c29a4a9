#pragma once
// Puts every screen of the game into the screen registry under its class name, so that the
// start sequence and the transitions between screens can make them. Called once at start-up,
// before the first scene.
void registerGameScreens();
