// One typed event queue per event type T, with its listeners.
//
// Senders append to the queue at any time; the queue is delivered only when the system is
// dispatched (the engine's dispatch points, see EventRegistry.h). Delivery is event-major: the first
// event reaches every listener, in ascending id order, before the second reaches any.
//
// Dispatch stays correct while listeners change things under it:
// - an event sent to this system during its dispatch is delivered in the same pass, after the
//   events already queued;
// - a listener unsubscribed during the dispatch (itself or another) is not called again, and its
//   callback stays alive until its current call has returned;
// - a listener subscribed during the dispatch has a larger id than every existing one, so it gets
//   the rest of the pass, starting with the event being delivered;
// - a dispatch of this system started from inside its own dispatch returns at once; the outer pass
//   delivers everything;
// - a listener that throws ends the pass; the events after the one it failed on wait for the next.
// Main thread only: nothing here is locked.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/Core/EventRegistry.h"

template <class T>
class EventSystem final : public EventSystemInterface
{
public:
    using Callback = std::function<void(T)>;

    // The one system of T, created on first use and entered in the registry then.
    static EventSystem& Instance()
    {
        static EventSystem instance;
        return instance;
    }

    static void Send(T event) { Instance().m_queue.push_back(std::move(event)); }

    // Returns the listener id, never 0 and never given twice for this T.
    static int Subscribe(Callback callback)
    {
        EventSystem& system = Instance();
        const int id = ++s_lastListenerId;
        system.m_listeners.emplace(id, std::make_shared<Callback>(std::move(callback)));
        return id;
    }

    // Id 0 (not subscribed) and unknown ids do nothing.
    static void Unsubscribe(int listenerId)
    {
        if (listenerId == 0)
            return;
        Instance().m_listeners.erase(listenerId);
    }

    static std::size_t GetQueuedCount() { return Instance().m_queue.size(); }
    static std::size_t GetListenerCount() { return Instance().m_listeners.size(); }

    void Dispatch() override
    {
        if (m_dispatching || m_queue.empty())
            return;
        DispatchGuard guard(m_dispatching);
        // The queue's length is read again before every event, so events sent by listeners are
        // delivered in this pass. Each listener is found again by id, so that subscribing and
        // unsubscribing during a call never leaves a dangling position in the map.
        // A listener that throws ends the pass: the events delivered so far, the one it failed on
        // included, leave the queue; the rest stay queued for the next dispatch, so nothing is
        // delivered twice and nothing is lost.
        std::size_t i = 0;
        try
        {
            for (; i < m_queue.size(); ++i)
            {
                auto next = m_listeners.begin();
                while (next != m_listeners.end())
                {
                    const int id = next->first;
                    const std::shared_ptr<Callback> callback = next->second;
                    T event = m_queue[i];
                    (*callback)(std::move(event));
                    next = m_listeners.upper_bound(id);
                }
            }
        }
        catch (...)
        {
            m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(i + 1));
            throw;
        }
        m_queue.clear();
    }

    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

private:
    EventSystem() { GetEventRegistry().Register(std::type_index(typeid(T)), this); }
    ~EventSystem() { GetEventRegistry().Unregister(std::type_index(typeid(T))); }

    // Clears the dispatching flag also when a listener throws.
    struct DispatchGuard
    {
        explicit DispatchGuard(bool& flag) : flag(flag) { flag = true; }
        ~DispatchGuard() { flag = false; }
        bool& flag;
    };

    static inline int s_lastListenerId = 0;

    std::vector<T> m_queue;
    std::map<int, std::shared_ptr<Callback>> m_listeners;
    bool m_dispatching = false;
};
