#pragma once

#include <QObject>
#include <QPointer>

#include <mutex>

namespace TesselGUIToolkit {

// One QObject-derived instance of T, created with a Qt parent. The instance is kept behind a
// guarded pointer, so an instance that its parent has deleted reads as absent. Meant for the
// GUI thread; the lock only keeps two first calls from creating two instances.
template <class T> class CObjectSingleton {
public:
    // The live instance, or a new one with that parent when there is none.
    static T* CreateInstance(QObject* parent)
    {
        std::lock_guard<std::mutex> lock(Mutex());
        QPointer<T>& p = Pointer();
        if (!p)
            p = new T(parent);
        return p.data();
    }

    // Deletes the live instance; nothing when there is none (or its parent deleted it).
    static void DestroyInstance()
    {
        T* doomed = nullptr;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            doomed = Pointer().data();
            Pointer().clear();
        }
        // Deleted outside the lock: its destructor may reach other object singletons.
        delete doomed;
    }

    // The live instance or null.
    static T* Instance()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        return Pointer().data();
    }

private:
    // Out of line, so that a library can own the storage of its own singletons: it declares
    // "extern template class CObjectSingleton<X>;" in X's header and instantiates it once, and
    // every binary of the process then reaches that library's one instance.
    static QPointer<T>& Pointer();
    static std::mutex& Mutex();
};

template <class T> QPointer<T>& CObjectSingleton<T>::Pointer()
{
    static QPointer<T> p;
    return p;
}

template <class T> std::mutex& CObjectSingleton<T>::Mutex()
{
    static std::mutex m;
    return m;
}

} // namespace TesselGUIToolkit
