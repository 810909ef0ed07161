#pragma once

// Where a tap would cut the beam, for the players that tap by themselves (autoplay, the
// script's cut verbs, tests) and for the browser test's probe. Pure readings of the
// controller's state; nothing here changes it.

// Whether a tap now would cut: the run is on, the hero is on the beam (not falling, the
// run not over) and he has risen to his height.
bool tapWouldCut();

// How far (world units) the drill is from the end of the beam the hero walks to: the right
// end while he walks right, the left end while he walks left. Negative once it is past it.
float drillToBeamEnd();

// The same distance where a tap in a frame of dt seconds is judged: the cut is measured
// after that frame's walk, so one walk step (at full speed) ahead of the drill now.
float drillToBeamEndAfterStep(float dt);
