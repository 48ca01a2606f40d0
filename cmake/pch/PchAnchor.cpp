// Gives the libraries' shared precompiled header a translation unit to be built with.
