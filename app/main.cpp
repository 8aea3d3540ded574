// Placeholder until the engine core lands; replaced by the real game program.
#include <cstdio>
int main() { std::puts("game"); return 0; }
