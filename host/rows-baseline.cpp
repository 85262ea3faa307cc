// The row functions for every x86-64 (or other) processor.
#include "rows.h"

namespace sx::host::baseline {
#include "rows-impl.h"
}  // namespace sx::host::baseline
