// SqliteMemory: SQLite's heap, set once before the first database opens. Blocks come from a
// BlockPool of size classes, carved from arenas and handed out again once freed, so that a
// frame's records and commits take nothing from the process heap: a class that runs dry takes a
// whole arena at once, not a block per request. What SQLite holds at its peak stays with it (its
// page caches are kept small).
#pragma once
#include <cstddef>

namespace wf::SqliteMemory {

// Installs the allocator unless SQLite has started already (then its own stays); idempotent.
// True when SQLite uses it.
bool Install();

// The size classes, for tests: a request of n bytes gets a block of BlockSize(n) bytes (requests
// above the largest class are passed to the heap as they are).
size_t BlockSize(size_t n);

}  // namespace wf::SqliteMemory
