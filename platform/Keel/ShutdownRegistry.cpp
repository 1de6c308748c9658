#include "Keel/ShutdownRegistry.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace Keel {
namespace details {
namespace {

struct Entry {
    CStoppable* object = nullptr;
    int rank = 0;
    int busy = 0; // a shutdown is stopping it right now
};

struct Registry {
    std::mutex mutex;
    std::condition_variable idle;
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, Entry> entries;
};

// Never destroyed: thread owners that are statics themselves unregister during static
// destruction, in an order nobody controls.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

void RegisterStoppable(CStoppable* object, int rank)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.entries.emplace(r.nextId++, Entry{object, rank, 0});
}

void UnregisterStoppable(CStoppable* object)
{
    Registry& r = TheRegistry();
    std::unique_lock<std::mutex> lock(r.mutex);
    for (;;) {
        auto it = std::find_if(r.entries.begin(), r.entries.end(),
                               [object](const auto& e) { return e.second.object == object; });
        if (it == r.entries.end())
            return;
        if (it->second.busy == 0) {
            r.entries.erase(it);
            return;
        }
        r.idle.wait(lock);
    }
}

void StopAllStoppables()
{
    Registry& r = TheRegistry();
    std::vector<std::tuple<int, std::uint64_t>> order;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        for (const auto& e : r.entries)
            order.emplace_back(e.second.rank, e.first);
    }
    std::sort(order.begin(), order.end());
    for (const auto& item : order) {
        const std::uint64_t id = std::get<1>(item);
        CStoppable* object = nullptr;
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            auto it = r.entries.find(id);
            if (it == r.entries.end())
                continue; // destroyed in the meantime
            ++it->second.busy;
            object = it->second.object;
        }
        // No registry lock while stopping: the stopped thread may create or destroy
        // other thread owners on its way out.
        object->StopForShutdown();
        {
            std::lock_guard<std::mutex> lock(r.mutex);
            auto it = r.entries.find(id);
            if (it != r.entries.end())
                --it->second.busy;
        }
        r.idle.notify_all();
    }
}

} // namespace details
} // namespace Keel
