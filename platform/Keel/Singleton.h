#pragma once

#include <atomic>
#include <mutex>

namespace Keel {

// Process-wide instance of T, created on first use and alive until process exit.
// The lock is per type, so a constructor may reach the singleton of another type.
template <class T>
class CSingleton {
public:
    static T* Instance()
    {
        T* p = Slot().load(std::memory_order_acquire);
        if (p)
            return p;
        std::lock_guard<std::mutex> lock(Mutex());
        p = Slot().load(std::memory_order_relaxed);
        if (!p) {
            p = new T();
            Slot().store(p, std::memory_order_release);
        }
        return p;
    }

protected:
    CSingleton() = default;
    ~CSingleton() = default;
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

private:
    template <class U>
    friend void ResetSingletonForTesting();

    struct Holder {
        std::atomic<T*> ptr{nullptr};
        ~Holder() { delete ptr.exchange(nullptr); }
    };
    static std::atomic<T*>& Slot()
    {
        static Holder holder;
        return holder.ptr;
    }
    static std::mutex& Mutex()
    {
        static std::mutex m;
        return m;
    }
};

template <class U>
void ResetSingletonForTesting()
{
    std::lock_guard<std::mutex> lock(CSingleton<U>::Mutex());
    delete CSingleton<U>::Slot().exchange(nullptr);
}

} // namespace Keel
