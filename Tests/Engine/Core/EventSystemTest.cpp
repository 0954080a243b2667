/*
 * Checks how events queue, reach their listeners and survive changes made while they are being
 * delivered. Subscribe returns an id, Send only queues, and Dispatch on one type's system, or
 * DispatchAllEvents over the registry, runs the callbacks. Systems outlive the tests while
 * callbacks capture test locals by reference, so listeners are unsubscribed before those locals
 * go. Several callbacks send, subscribe, unsubscribe or dispatch again themselves, to fix the
 * order and the number of deliveries in such cases.
 */
#include "Engine/Core/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

// Every test uses event types of its own: event systems live for the whole process.
namespace
{
struct OrderEvent
{
    int value;
};

TEST(EventSystem, DeliversEventMajorInSubscriptionOrder)
{
    std::vector<std::string> calls;
    const int first = EventSystem<OrderEvent>::Subscribe(
        [&](OrderEvent e) { calls.push_back("first " + std::to_string(e.value)); });
    const int second = EventSystem<OrderEvent>::Subscribe(
        [&](OrderEvent e) { calls.push_back("second " + std::to_string(e.value)); });
    // Ids count upwards and 0 is not handed out, so the tests can use 0 to mean no listener.
    EXPECT_NE(first, 0);
    EXPECT_EQ(second, first + 1);

    EventSystem<OrderEvent>::Send({1});
    EventSystem<OrderEvent>::Send({2});
    EXPECT_TRUE(calls.empty()) << "sending only queues";
    EventSystem<OrderEvent>::Instance().Dispatch();
    // The first event reaches both listeners before the second event reaches either.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "second 2"}));
    EXPECT_EQ(EventSystem<OrderEvent>::GetQueuedCount(), 0u);

    // The callbacks refer to the local calls vector, so they must not stay subscribed once the
    // test returns.
    EventSystem<OrderEvent>::Unsubscribe(first);
    EventSystem<OrderEvent>::Unsubscribe(second);
}

struct EchoEvent
{
    int depth;
};

TEST(EventSystem, EventSentDuringDispatchArrivesInTheSamePassAfterTheQueuedOnes)
{
    std::vector<int> first;
    std::vector<int> second;
    const int a = EventSystem<EchoEvent>::Subscribe([&](EchoEvent e) {
        first.push_back(e.depth);
        // Only depth 1 sends again; without the condition each delivery would queue another event
        // and the pass would not end.
        if (e.depth == 1)
            EventSystem<EchoEvent>::Send({10});
    });
    const int b = EventSystem<EchoEvent>::Subscribe([&](EchoEvent e) { second.push_back(e.depth); });
    EventSystem<EchoEvent>::Send({1});
    EventSystem<EchoEvent>::Send({2});
    EventSystem<EchoEvent>::Instance().Dispatch();
    // While 1 is delivered, 2 is already waiting, so 10 goes behind it. Both listeners see the
    // same order.
    EXPECT_EQ(first, (std::vector<int>{1, 2, 10}));
    EXPECT_EQ(second, (std::vector<int>{1, 2, 10}));
    EXPECT_EQ(EventSystem<EchoEvent>::GetQueuedCount(), 0u);
    EventSystem<EchoEvent>::Unsubscribe(a);
    EventSystem<EchoEvent>::Unsubscribe(b);
}

struct UnheardEvent
{
};

TEST(EventSystem, QueueWithoutListenersIsEmptiedAndUnknownIdsAreIgnored)
{
    EventSystem<UnheardEvent>::Send({});
    EventSystem<UnheardEvent>::Send({});
    // Neither id belongs to a listener. The calls do nothing, and the count of 2 below shows the
    // queue is left alone too.
    EventSystem<UnheardEvent>::Unsubscribe(0);
    EventSystem<UnheardEvent>::Unsubscribe(12345);
    EXPECT_EQ(EventSystem<UnheardEvent>::GetQueuedCount(), 2u);
    // Having no listener does not keep events back for a later subscriber; the dispatch drops
    // them.
    EventSystem<UnheardEvent>::Instance().Dispatch();
    EXPECT_EQ(EventSystem<UnheardEvent>::GetQueuedCount(), 0u);
}

struct NeverUsedEvent
{
};
struct UsedEvent
{
};

TEST(EventRegistry, TypeNeverUsedIsNotRegisteredAndStaysOut)
{
    // The type is named only through typeid, which does not create its event system.
    const std::type_index type(typeid(NeverUsedEvent));
    EXPECT_FALSE(GetEventRegistry().Contains(type));
    DispatchAllEvents();
    // Walking the registry adds nothing to it; the Send below is what brings a type in.
    EXPECT_FALSE(GetEventRegistry().Contains(type));
    EventSystem<UsedEvent>::Send({});
    EXPECT_TRUE(GetEventRegistry().Contains(std::type_index(typeid(UsedEvent))));
}

struct RemovalEvent
{
};
struct AdditionEvent
{
};
struct LateEvent
{
};

TEST(EventRegistry, DispatchesSystemsInCreationOrder)
{
    // Created in this order, as a subsystem would in its constructor.
    EventSystem<RemovalEvent>::Instance();
    // The registry is walked in order of first use, so these calls must come before the
    // subscriptions and sends that would otherwise set the order.
    EventSystem<AdditionEvent>::Instance();
    EventSystem<LateEvent>::Instance();

    std::vector<std::string> calls;
    const int removal = EventSystem<RemovalEvent>::Subscribe([&](RemovalEvent) { calls.push_back("removal"); });
    const int addition = EventSystem<AdditionEvent>::Subscribe([&](AdditionEvent) {
        calls.push_back("addition");
        // The removal system has already been walked in this pass; the late one has not.
        EventSystem<RemovalEvent>::Send({});
        EventSystem<LateEvent>::Send({});
    });
    const int late = EventSystem<LateEvent>::Subscribe([&](LateEvent) { calls.push_back("late"); });

    // Sent in the opposite order: the sending order does not matter.
    EventSystem<AdditionEvent>::Send({});
    // If sending order counted, addition would come first in the log.
    EventSystem<RemovalEvent>::Send({});
    DispatchAllEvents();
    // Late was sent from within the addition callback and still arrives in this pass, because its
    // system comes later in the walk. The removal sent beside it stays queued.
    EXPECT_EQ(calls, (std::vector<std::string>{"removal", "addition", "late"}));

    calls.clear();
    // The second pass delivers the left-over removal alone. The addition listener has no event
    // now, so it sends nothing more.
    DispatchAllEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"removal"}));

    EventSystem<RemovalEvent>::Unsubscribe(removal);
    EventSystem<AdditionEvent>::Unsubscribe(addition);
    EventSystem<LateEvent>::Unsubscribe(late);
}

struct ChurnEvent
{
    int value;
};

TEST(EventSystem, ListenersMayUnsubscribeAndSubscribeDuringDispatch)
{
    std::vector<std::string> calls;
    int self = 0;
    int victim = 0;
    int newcomer = 0;
    // The listener that removes itself owns a heap payload: under ASan a callback destroyed while
    // it runs shows up as a use after free.
    auto payload = std::make_shared<std::string>("self");
    // The callback reads payload after removing itself, so its captured state must outlive the
    // Unsubscribe call. It captures self by reference, since the id is known only once Subscribe
    // has returned.
    self = EventSystem<ChurnEvent>::Subscribe([&, payload](ChurnEvent e) {
        EventSystem<ChurnEvent>::Unsubscribe(self);
        calls.push_back(*payload + " " + std::to_string(e.value));
    });
    // Dropping the local pointer leaves the callback as the owner of the string; otherwise the
    // test itself would keep it alive and hide an early destruction.
    payload.reset();
    const int remover = EventSystem<ChurnEvent>::Subscribe([&](ChurnEvent e) {
        calls.push_back("remover " + std::to_string(e.value));
        if (e.value == 1)
        {
            // The victim sits behind the remover in the list, so it has not been called yet for
            // event 1 and must be skipped from here on.
            EventSystem<ChurnEvent>::Unsubscribe(victim);
            newcomer = EventSystem<ChurnEvent>::Subscribe(
                [&](ChurnEvent n) { calls.push_back("newcomer " + std::to_string(n.value)); });
        }
    });
    victim = EventSystem<ChurnEvent>::Subscribe(
        [&](ChurnEvent e) { calls.push_back("victim " + std::to_string(e.value)); });

    EventSystem<ChurnEvent>::Send({1});
    EventSystem<ChurnEvent>::Send({2});
    EventSystem<ChurnEvent>::Instance().Dispatch();
    // For event 1 the newcomer is called in the very round that added it. For event 2 only the
    // remover and the newcomer are left, which is the listener count of 2 checked below.
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "remover 1", "newcomer 1", "remover 2",
                                               "newcomer 2"}));
    EXPECT_GT(newcomer, victim) << "ids are never given twice";
    EXPECT_EQ(EventSystem<ChurnEvent>::GetListenerCount(), 2u);
    EventSystem<ChurnEvent>::Unsubscribe(remover);
    EventSystem<ChurnEvent>::Unsubscribe(newcomer);
}

struct ReentrantEvent
{
};

TEST(EventSystem, DispatchFromInsideADispatchDeliversNothingTwice)
{
    int calls = 0;
    const int listener = EventSystem<ReentrantEvent>::Subscribe([&](ReentrantEvent) {
        ++calls;
        // This starts a dispatch while the outer one is still on the first event, with the second
        // one queued.
        DispatchAllEvents();
    });
    EventSystem<ReentrantEvent>::Send({});
    EventSystem<ReentrantEvent>::Send({});
    DispatchAllEvents();
    // Two events give two calls. The total does not tell whether the inner or the outer dispatch
    // delivered the second event, only that none was lost or repeated.
    EXPECT_EQ(calls, 2);
    EventSystem<ReentrantEvent>::Unsubscribe(listener);
}

struct EmptyCallbackEvent
{
};

TEST(EventSystem, EmptyCallbackRaisesBadFunctionCallAndTheSystemStaysUsable)
{
    // Subscribing an empty callback succeeds and yields an id; the throw comes at delivery. It is
    // subscribed first so that it fails before the counter is reached.
    const int empty = EventSystem<EmptyCallbackEvent>::Subscribe(nullptr);
    int calls = 0;
    const int counter = EventSystem<EmptyCallbackEvent>::Subscribe([&](EmptyCallbackEvent) { ++calls; });
    for (int i = 0; i < 3; ++i)
        EventSystem<EmptyCallbackEvent>::Send({});
    EXPECT_THROW(EventSystem<EmptyCallbackEvent>::Instance().Dispatch(), std::bad_function_call);
    // The event the first listener failed on is dropped (the later listener never sees it); the
    // two after it wait for the next dispatch.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(EventSystem<EmptyCallbackEvent>::GetQueuedCount(), 2u);
    EventSystem<EmptyCallbackEvent>::Unsubscribe(empty);

    // With the empty callback gone the two waiting events arrive, so the exception did not leave
    // the system stuck in a dispatching state. One more send then checks the normal cycle, from 2
    // to 3 calls.
    EventSystem<EmptyCallbackEvent>::Instance().Dispatch();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(EventSystem<EmptyCallbackEvent>::GetQueuedCount(), 0u);
    EventSystem<EmptyCallbackEvent>::Send({});
    EventSystem<EmptyCallbackEvent>::Instance().Dispatch();
    EXPECT_EQ(calls, 3);
    EventSystem<EmptyCallbackEvent>::Unsubscribe(counter);
}
}  // namespace
