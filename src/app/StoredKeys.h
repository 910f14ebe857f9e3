// StoredKeys: the type of every settings-store key the game itself reads, so that a value given
// on the command line can be refused before it is stored under the wrong type.
#pragma once
#include <string>

namespace wf {

enum class StoredType { Unknown, Int, Float, String };

StoredType StoredTypeOf(const std::string& key);
const char* StoredTypeName(StoredType type);

}  // namespace wf
