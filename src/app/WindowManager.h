#pragma once

// Whether a window manager runs on the X display the game uses. Without
// one, nothing answers a window's request to fill the screen, and Allegro's
// fullscreen flag waits about a second for a resize that never comes, on
// the calling thread, at every toggle. A window manager that follows the
// desktop conventions (EWMH) says it runs by a window named in the root
// window's _NET_SUPPORTING_WM_CHECK that names itself the same way; one
// that died leaves the property naming a window that is gone, which counts
// as none. False when the display cannot be reached.
bool windowManagerRunning();
