// The row functions for processors with AVX2: eight lanes where the baseline build has four.
#include "rows.h"

namespace sx::host::avx2 {
#include "rows-impl.h"
}  // namespace sx::host::avx2
