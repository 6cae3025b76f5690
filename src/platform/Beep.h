#pragma once

// The system's default beep.
void Signalton();

// How many beeps were given since the start (for tests of refused keys).
int SignaltonAnzahl();
