// The X11 keysym of a Qt key, as the X server names the key that types it.
#pragma once

#include <Qt>

#include <cstdint>

// The keysym for key, letters in their lower-case form (the keysym of a key's
// unshifted level); 0 for a key without one.
std::uint32_t x11KeySym(Qt::Key key);
