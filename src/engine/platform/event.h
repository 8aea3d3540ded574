#pragma once
// Subscriber-list events. Raising an event with no subscriber does nothing.
//   eng::Event<int> scored;  auto sub = scored.Subscribe([](int p) {...});  scored.Raise(10);
// A Subscription unsubscribes when it is destroyed (or on Unsubscribe()).
