// Subscriber-list events: raising, unsubscribing by token, changes during Raise.
#include "engine/base/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(Events, RaisingWithoutSubscribersDoesNothing) {
    eng::Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(3);
    eng::Event<> none;
    none.Raise();
}

// Three raises show the list shrinking: both handlers hear 1, only the first hears 2 and none
// hears 3.
TEST(Events, SubscribersAreCalledInOrderUntilTheirTokenGoes) {
    eng::Event<int, const std::string&> e;
    std::vector<std::string> got;
    // The token has to be kept, since letting it go would end the subscription.
    auto a = e.Subscribe(
        [&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
    // The optional lets the test destroy this token early, without a scope of its own.
    std::optional<eng::Subscription> b = e.Subscribe(
        [&](int n, const std::string& s) { got.push_back("b" + std::to_string(n) + s); });
    EXPECT_TRUE(e.HasSubscribers());
    e.Raise(1, "x");
    b.reset();  // destroying the token unsubscribes
    e.Raise(2, "y");
    e.Unsubscribe(a);
    EXPECT_FALSE(a.Active());
    e.Raise(3, "z");
    EXPECT_THAT(got, ElementsAre("a1x", "b1x", "a2y"));
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Events, ChangesDuringRaiseAreSafe) {
    eng::Event<> e;
    std::vector<std::string> got;
    // Declared before the handlers, which capture them by reference, and outside them, so the
    // token stored in added outlives the handler that makes it.
    eng::Subscription self, later, added;
    self = e.Subscribe([&] {
        got.push_back("self");
        self.Unsubscribe();  // removes itself while running
    });
    eng::Subscription first = e.Subscribe([&] {
        got.push_back("first");
        later.Unsubscribe();  // a later one, not yet called in this raise
        // A handler added during a raise is not called in that same raise; it is first heard in
        // the next one.
        added = e.Subscribe([&] { got.push_back("added"); });
    });
    later = e.Subscribe([&] { got.push_back("later"); });
    e.Raise();
    EXPECT_THAT(got, ElementsAre("self", "first"));
    got.clear();
    first.Unsubscribe();
    // The first two have removed themselves or been removed and later never ran, so added is the
    // one handler left.
    e.Raise();
    EXPECT_THAT(got, ElementsAre("added"));
}

TEST(Events, AHandlerMayDestroyTheEventItIsCalledFrom) {
    auto e = std::make_unique<eng::Event<int>>();
    int calls = 0;
    eng::Subscription s = e->Subscribe([&](int) {
        ++calls;
        // Raise is still on the stack when its event is destroyed here, so it must not touch the
        // event's members once the handler returns.
        e.reset();
    });
    e->Raise(1);
    EXPECT_EQ(calls, 1);
    s.Unsubscribe();  // the event is gone: harmless
}

TEST(Events, ATokenMovedIntoAnotherKeepsTheSubscription) {
    eng::Event<> e;
    int calls = 0;
    eng::Subscription outer;
    {
        eng::Subscription inner = e.Subscribe([&] { ++calls; });
        // The scope then ends and destroys inner, which no longer holds the subscription and must
        // not end it.
        outer = std::move(inner);
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
}

}  // namespace
