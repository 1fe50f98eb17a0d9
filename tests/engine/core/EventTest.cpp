/*
 * Checks that an event calls its subscribers in the order they joined and tolerates changes to the
 * list while it is being raised. Each test logs the calls it receives and compares the whole log,
 * so a missing, extra or misplaced call shows.
 */
#include "engine/core/Event.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Event;
using engine::SubscriptionId;

namespace {

TEST(EventTest, SubscribersRunInOrderAndCanBeRemoved) {
    Event<int> e;
    std::vector<std::string> calls;
    SubscriptionId a = e.subscribe([&](int v) { calls.push_back(fmt::format("a{}", v)); });
    e.subscribe([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    e.raise(1);
    e.unsubscribe(a);
    // An id that was never handed out is ignored.
    e.unsubscribe(999);
    e.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(EventTest, ChangesDuringARaiseAreSafe) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared ahead of the subscriptions because the first handler captures both ids by
    // reference, and second is only assigned after that handler exists.
    SubscriptionId second = 0;
    SubscriptionId self = 0;
    self = e.subscribe([&] {
        calls.push_back("first");
        e.unsubscribe(self);    // removes itself while running
        e.unsubscribe(second);  // and a later one, which must not run now
        e.subscribe([&] { calls.push_back("added"); });
    });
    second = e.subscribe([&] { calls.push_back("second"); });
    e.raise();
    e.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(e.size(), 1u);
}

TEST(EventTest, RaisingWithoutSubscribersDoesNothing) {
    Event<int, bool> e;
    e.raise(3, true);
    EXPECT_EQ(e.size(), 0u);
}

}  // namespace
