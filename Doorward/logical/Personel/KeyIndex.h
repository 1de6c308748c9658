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
    template <class A, class B> size_t operator()(const std::pair<A, B>& key) const
    {
        const size_t h = std::hash<A>()(key.first);
        return h ^ (std::hash<B>()(key.second) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    }
};

// A secondary index of a store: every key maps to the items filed under it, in filing order.
// Filing gives a slot that the store keeps beside the item, so taking the item out again costs
// the same however many items share the key. Not locked: the store's lock guards it.
template <class Key, class T, class Hash = std::hash<Key>> class CKeyIndex {
public:
    using Bucket = std::list<T*>;
    using Map = std::unordered_map<Key, Bucket, Hash>;

    // Where an item is filed. It points at the key's own entry of the index (entries stay in
    // place when the index grows), so a slot holds no copy of the key.
    struct Slot {
        typename Map::value_type* entry = nullptr;
        typename Bucket::iterator pos{};
        bool filed = false;
    };

    void File(Slot& slot, const Key& key, T* item)
    {
        auto& entry = *m_buckets.try_emplace(key).first;
        slot.entry = &entry;
        slot.pos = entry.second.insert(entry.second.end(), item);
        slot.filed = true;
    }

    void Remove(Slot& slot)
    {
        if (!slot.filed)
            return;
        slot.entry->second.erase(slot.pos);
        if (slot.entry->second.empty())
            m_buckets.erase(m_buckets.find(slot.entry->first));
        slot.entry = nullptr;
        slot.filed = false;
    }

    // Files the item under a new key unless it is already there; true when it moved.
    bool Refile(Slot& slot, const Key& key, T* item)
    {
        if (slot.filed && slot.entry->first == key)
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
    Map m_buckets;
};

} // namespace Doorward
