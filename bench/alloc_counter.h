#pragma once
// Heap allocations made by this program so far: the benchmark program replaces the global
// operator new to count them (the benchmarks run on one thread).
long long AllocationCount();
