/*
 * Turns the console log off once per process, through a static initializer.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "engine/base/Log.h"

namespace fuzz {

void Quiet() {
    static const bool done = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
