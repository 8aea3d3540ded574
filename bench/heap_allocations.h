#pragma once
// Heap allocations made so far by this program (global operator new is counted for all the
// benchmarks of it).
long long HeapAllocations();
