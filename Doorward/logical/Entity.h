#pragma once

#include "Keel/RefCounted.h"

#include <atomic>
#include <string>

namespace Doorward {

// Base of the stored data objects (access groups, organisations, cards, persons). An entity
// is shared through counted references (CRefPtr) and deleted through its virtual destructor
// on the last release; it is never created on the stack.
//
// A store that removes an entity invalidates it and lets a CDestroyEntityTask release it on
// the notification loop, so holders keep a complete object that merely reports itself
// invalid.
class CEntity : public Keel::CRefCountedThreadSafe<CEntity> {
public:
    explicit CEntity(const std::string& key);
    CEntity(const CEntity&) = delete;
    CEntity& operator=(const CEntity&) = delete;

    // Clears the valid flag for good: the entity has left its store.
    virtual void Invalidate();
    bool IsValid() const { return m_nValid.load(std::memory_order_acquire) != 0; }

    // The entity's identifier (the group's, card's, organisation's or person's GUID). It never
    // changes, so it is read without a lock.
    const std::string& GetKey() const { return m_strKey; }

    // An integer row id, for entities whose table has one; -1 otherwise.
    int GetRowNumber() const { return m_nRowNumber.load(std::memory_order_relaxed); }
    void SetRowNumber(int rowNumber) { m_nRowNumber.store(rowNumber, std::memory_order_relaxed); }

protected:
    virtual ~CEntity();

private:
    friend class Keel::CRefCountedThreadSafe<CEntity>;

    std::atomic<int> m_nValid{1};
    const std::string m_strKey;
    std::atomic<int> m_nRowNumber{-1};
};

} // namespace Doorward
