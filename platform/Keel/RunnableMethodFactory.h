#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/Task.h"
#include "Keel/WeakReference.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace Keel {

// Makes posted member-function calls on one object. Each call holds a weak reference from
// the factory's owner, so calls still queued when the object goes away (or after RevokeAll)
// do nothing. The factory is meant to be a member of the object it is bound to.
template <class T> class CScopedRunnableMethodFactory : public CNoncopyable {
public:
    // A posted call: the object, the member function and a copy of the arguments.
    template <class Method, class Params> class RunnableMethod : public CCancelableTask {
    public:
        template <class... Args>
        RunnableMethod(const details::CWeakReference& ref, T* object, Method method, const Args&... args)
            : m_ref(ref), m_pObject(object), m_method(method), m_params(args...)
        {
        }

        void Run() override
        {
            if (!m_pObject || !m_ref.IsValid())
                return;
            // The stored copies are handed on by reference: no further copy per call.
            std::apply([this](const auto&... args) { (m_pObject->*m_method)(args...); }, m_params);
        }

        void Cancel() override
        {
            m_ref = details::CWeakReference();
            m_pObject = nullptr;
        }

    private:
        details::CWeakReference m_ref;
        T* m_pObject;
        Method m_method;
        Params m_params;
    };

    explicit CScopedRunnableMethodFactory(T* object) : m_pObject(object), m_pOwner(&m_ownOwner) {}

    // Binds to an owner that the object keeps itself; RevokeAll and the destructor then
    // invalidate that owner.
    CScopedRunnableMethodFactory(T* object, details::CWeakReferenceOwner& external)
        : m_pObject(object), m_pOwner(&external)
    {
    }

    // The object is going away with its factory: no queued call may reach it.
    ~CScopedRunnableMethodFactory() { m_pOwner->Invalidate(); }

    // A new posted call of object->*method(args...). The arguments are copied once, here.
    template <class Method, class... Args>
    RunnableMethod<Method, std::tuple<std::decay_t<Args>...>>* NewRunnableMethod(Method method, const Args&... args)
    {
        using Params = std::tuple<std::decay_t<Args>...>;
        return new RunnableMethod<Method, Params>(m_pOwner->GetRef(), m_pObject, method, args...);
    }

    // Every call made so far does nothing when it runs; later calls work again.
    void RevokeAll() { m_pOwner->Invalidate(); }

private:
    T* m_pObject;
    details::CWeakReferenceOwner m_ownOwner;
    details::CWeakReferenceOwner* m_pOwner;
};

} // namespace Keel
