#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace Doorward {

// Hash of a pair of keys, for the stores' two-part indexes.
struct CKeyPairHash {
    template <class A, class B>
    size_t operator()(const std::pair<A, B>& key) const
    {
        const size_t h = std::hash<A>()(key.first);
        return h ^ (std::hash<B>()(key.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

// A secondary index of a store: every key maps to the items filed under it, in filing order.
// Filing gives a slot that the store keeps beside the item, so taking the item out again costs
// the same however many items share the key. Not locked: the store's lock guards it.
template <class Key, class T, class Hash = std::hash<Key>>
class CKeyIndex {
public:
    using Bucket = std::list<T*>;

    struct Slot {
        Key key{};
        typename Bucket::iterator pos{};
        bool filed = false;
    };

    void File(Slot& slot, const Key& key, T* item)
    {
        Bucket& bucket = m_buckets[key];
        slot.key = key;
        slot.pos = bucket.insert(bucket.end(), item);
        slot.filed = true;
    }

    void Remove(Slot& slot)
    {
        if (!slot.filed)
            return;
        auto it = m_buckets.find(slot.key);
        if (it != m_buckets.end()) {
            it->second.erase(slot.pos);
            if (it->second.empty())
                m_buckets.erase(it);
        }
        slot.filed = false;
    }

    // Files the item under a new key unless it is already there; true when it moved.
    bool Refile(Slot& slot, const Key& key, T* item)
    {
        if (slot.filed && slot.key == key)
            return false;
        Remove(slot);
        File(slot, key, item);
        return true;
    }

    // The items filed under the key, or null.
    const Bucket* Find(const Key& key) const
    {
        auto it = m_buckets.find(key);
        return it == m_buckets.end() ? nullptr : &it->second;
    }

    void Clear() { m_buckets.clear(); }
    void Reserve(size_t count) { m_buckets.reserve(count); }

private:
    std::unordered_map<Key, Bucket, Hash> m_buckets;
};

} // namespace Doorward
