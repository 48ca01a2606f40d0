#pragma once
// Declarations of the content reader's types (ContentReader.h), for headers that only declare the
// ReadContent of their own types.

namespace engine {

class ContentValue;
class ContentObject;

}  // namespace engine
