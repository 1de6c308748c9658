#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Doorward {

// Builds a store's entities from table rows while the rows are still being read: rows are
// gathered in batches, and each full batch is built on a worker thread of its own, so making
// the objects (allocation, first touch of their memory) overlaps the reading. Items come back
// in row order. Loads smaller than one batch are built on the calling thread alone.
//
// make must be safe to run on several threads at once and must not use the database
// connection (the reader may be holding it).
template <class Row, class Item> class CBatchBuilder {
public:
    explicit CBatchBuilder(std::function<Item(const Row&)> make, size_t batchSize = 2048)
        : m_make(std::move(make)), m_batchSize(batchSize > 0 ? batchSize : 1)
    {
        m_rows.reserve(m_batchSize);
    }

    ~CBatchBuilder()
    {
        // Workers refer to this object: never leave one running.
        for (auto& pending : m_pending)
            if (pending.valid())
                pending.wait();
    }

    CBatchBuilder(const CBatchBuilder&) = delete;
    CBatchBuilder& operator=(const CBatchBuilder&) = delete;

    void Add(const Row& row)
    {
        m_rows.push_back(row);
        if (m_rows.size() < m_batchSize)
            return;
        // Keep the number of batches in the works bounded, oldest first.
        if (m_pending.size() - m_collected >= MaxWorkers())
            m_built.push_back(m_pending[m_collected++].get());
        auto batch = std::make_shared<std::vector<Row>>();
        batch->reserve(m_batchSize);
        batch->swap(m_rows);
        try {
            m_pending.push_back(std::async(std::launch::async, [this, batch] { return Build(*batch); }));
        } catch (const std::system_error&) {
            // No thread to be had: build here, after the batches before it.
            while (m_collected < m_pending.size())
                m_built.push_back(m_pending[m_collected++].get());
            m_built.push_back(Build(*batch));
        }
    }

    // Every item, in the order the rows were added. Rethrows what a worker threw.
    std::vector<Item> Finish()
    {
        std::vector<Item> tail = Build(m_rows);
        m_rows.clear();
        while (m_collected < m_pending.size())
            m_built.push_back(m_pending[m_collected++].get());
        m_pending.clear();
        m_collected = 0;
        size_t total = tail.size();
        for (const auto& batch : m_built)
            total += batch.size();
        std::vector<Item> items;
        items.reserve(total);
        for (auto& batch : m_built)
            std::move(batch.begin(), batch.end(), std::back_inserter(items));
        std::move(tail.begin(), tail.end(), std::back_inserter(items));
        m_built.clear();
        return items;
    }

private:
    static size_t MaxWorkers()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        return std::max<size_t>(1, std::min<size_t>(4, cores > 1 ? cores - 1 : 1));
    }

    std::vector<Item> Build(const std::vector<Row>& rows) const
    {
        std::vector<Item> items;
        items.reserve(rows.size());
        for (const Row& row : rows)
            items.push_back(m_make(row));
        return items;
    }

    std::function<Item(const Row&)> m_make;
    size_t m_batchSize;
    std::vector<Row> m_rows;
    std::vector<std::future<std::vector<Item>>> m_pending;
    size_t m_collected = 0; // pending batches whose items are already in m_built
    std::vector<std::vector<Item>> m_built;
};

} // namespace Doorward
