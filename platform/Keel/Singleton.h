#pragma once

#include <atomic>
#include <mutex>

namespace Keel {

template <class T> class CSingleton;

namespace Testing {
template <class T> void ResetSingleton();
} // namespace Testing

// Process-wide instance of T, created on first use and alive until process exit.
//
// Used either as an accessor (Keel::CSingleton<T>::Instance() for any default-constructible
// T) or as a base of T itself; a T with a non-public constructor declares
// `friend class Keel::CSingleton<T>;`.
//
// The lock is per type and only taken while the instance is missing, so a constructor may
// reach the singleton of another type. Re-entering the same type from its own constructor
// deadlocks; that is the caller's limit. T is constructed on the thread of the first call.
template <class T> class CSingleton {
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
            // The deleter comes into being only now, after every static that T's constructor
            // created, so it runs before their destructors at process exit.
            (void)ExitDeleter();
        }
        return p;
    }

protected:
    CSingleton() = default;
    ~CSingleton() = default;
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

private:
    template <class U> friend void Testing::ResetSingleton();

    // Constant-initialised, so it needs no construction order of its own.
    static std::atomic<T*>& Slot()
    {
        static std::atomic<T*> ptr{nullptr};
        return ptr;
    }
    // Deletes the instance at process exit.
    struct Deleter {
        ~Deleter() { delete Slot().exchange(nullptr); }
    };
    static Deleter& ExitDeleter()
    {
        static Deleter deleter;
        return deleter;
    }
    static std::mutex& Mutex()
    {
        static std::mutex m;
        return m;
    }
    static void DestroyInstance()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        delete Slot().exchange(nullptr, std::memory_order_acq_rel);
    }
};

} // namespace Keel
