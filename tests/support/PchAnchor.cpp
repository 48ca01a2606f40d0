// Gives the shared test precompiled header a translation unit to be built with.
