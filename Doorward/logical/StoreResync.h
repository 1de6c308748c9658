#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace Doorward {

// How a store meets its table again after a failed batch. With the store's lock held by the
// caller, each entry of map whose key has a row goes to keep with that row; each entry without
// one goes to drop, which may erase it (the walk has moved past it); the rows no entry holds
// are appended to missing. Of rows sharing a key only the first counts, as at loading.
template <class Row, class Map, class KeyOfRow, class Keep, class Drop>
void SplitAgainstRows(const std::vector<Row>& rows, Map& map, KeyOfRow keyOfRow, Keep keep, Drop drop,
                      std::vector<const Row*>& missing)
{
    std::unordered_map<std::string, const Row*> stored;
    stored.reserve(rows.size());
    for (const Row& row : rows)
        stored.emplace(keyOfRow(row), &row);
    for (auto it = map.begin(); it != map.end();) {
        auto found = stored.find(std::string(it->first));
        if (found == stored.end()) {
            auto gone = it++;
            drop(gone);
            continue;
        }
        keep(it, *found->second);
        stored.erase(found);
        ++it;
    }
    for (const Row& row : rows) {
        auto left = stored.find(keyOfRow(row));
        if (left != stored.end() && left->second == &row)
            missing.push_back(&row);
    }
}

} // namespace Doorward
