#pragma once
// Both sides of a save slot.
#include "ISaveIoReader.h"
#include "ISaveIoWriter.h"

namespace corvela {

/// A save slot's reader and writer; bound once per slot, with the slot's SaveOriginId as identifier.
class ISaveIoWorker : public ISaveIoReader, public ISaveIoWriter {};

}  // namespace corvela
