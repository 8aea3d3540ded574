/*
 * Passes on the running allocation count that HeapAllocations returns.
 */
#include "alloc_counter.h"

#include "support/counting_new.h"

long long AllocationCount() { return test_support::HeapAllocations(); }
