#pragma once
// Injectable seeded random source. The engine's global one is reseeded from EngineConfig.
//   eng::Random& r = eng::GlobalRandom();  r.Range(0, n) (int, exclusive max); r.Value() in [0,1)
