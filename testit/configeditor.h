#pragma once
// The configuration editor: searches the current drive again for each
// external tool and for the program itself, takes the PKZIP/PKUNZIP version,
// changes the screen lines and the colour scheme, and shows all settings.
// Each change is written to TARNVEX.CFG at once, and the menu items of a tool
// are enabled or disabled as soon as it is found or missed.
namespace testit {

// Runs in window 5 ("Data Fields", the item list) and window 6 ("Edit
// Configuration", the settings) with the three panes hidden, and gives the
// panes back to the caller, in the caller's drive and directory, on leaving.
// A tool path found again is used by the commands at once, not only after the
// next start.  When the screen lines were changed, Esc is left pending so
// that the waiting pane ends and is started again at the new height.
void EditConfiguration();

}  // namespace testit
