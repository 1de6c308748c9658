#pragma once

#include <typeinfo>

namespace TesselGUIToolkit {

namespace detail {
// The one store of all lazily created singletons, inside the toolkit library, so that the host,
// the module and the tests (each instantiating the template) reach the same instance of a type.
// Keyed by the type's name. Create runs under the store's (recursive) lock.
void* UiSingletonInstance(const char* key, void* (*create)(), void (*destroy)(void*));
} // namespace detail

// A process-wide instance of T, created with T's default constructor on the first call. It lives
// until the process ends (tests reset it through Testing::ResetSingletons).
template <class T> class CUiSingleton {
public:
    virtual ~CUiSingleton() = default;

    static T* Instance() { return static_cast<T*>(detail::UiSingletonInstance(typeid(T).name(), &Create, &Destroy)); }

private:
    static void* Create() { return new T(); }
    static void Destroy(void* p) { delete static_cast<T*>(p); }
};

} // namespace TesselGUIToolkit
