#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace Doorward {

// Builds a store's entities from table rows while the rows are still being read. Rows are
// gathered in batches; each full batch is made on a worker thread of its own and then handed
// to place, so making the objects (allocation, first touch of their memory) and filing them
// overlap the reading. place sees the batches in row order, one at a time, each after the one
// before it; after a failure no later batch is placed. Loads smaller than one batch are made
// and placed on the calling thread alone.
//
// make must be safe to run on several threads at once; neither make nor place may use the
// database connection (the reader may be holding it).
template <class Row, class Item> class CBatchBuilder {
public:
    using Make = std::function<Item(const Row&)>;
    using Place = std::function<void(std::vector<Item>&)>;

    CBatchBuilder(Make make, Place place, size_t batchSize = 1024)
        : m_make(std::move(make)), m_place(std::move(place)), m_batchSize(batchSize > 0 ? batchSize : 1)
    {
        m_rows.reserve(m_batchSize);
    }

    ~CBatchBuilder()
    {
        // Workers refer to this object: never leave one running. The newest ends last.
        if (m_last.valid())
            m_last.wait();
    }

    CBatchBuilder(const CBatchBuilder&) = delete;
    CBatchBuilder& operator=(const CBatchBuilder&) = delete;

    void Add(const Row& row)
    {
        m_rows.push_back(row);
        if (m_rows.size() < m_batchSize)
            return;
        // Keep the number of batches in the works bounded, oldest first.
        while (m_pending.size() >= MaxWorkers()) {
            m_pending.front().wait();
            m_pending.erase(m_pending.begin());
        }
        auto batch = std::make_shared<std::vector<Row>>();
        batch->reserve(m_batchSize);
        batch->swap(m_rows);
        std::shared_future<void> before = m_last;
        try {
            m_last = std::async(std::launch::async, [this, batch, before] {
                         std::vector<Item> items;
                         std::exception_ptr failure;
                         try {
                             items = MakeAll(*batch);
                         } catch (...) {
                             failure = std::current_exception();
                         }
                         // Never end before the batch before this one, so that waiting for
                         // the newest batch waits for them all. An earlier failure is
                         // rethrown here: nothing more is placed.
                         if (before.valid())
                             before.get();
                         if (failure)
                             std::rethrow_exception(failure);
                         m_place(items);
                     }).share();
        } catch (const std::system_error&) {
            // No thread to be had: this batch is made here, after the ones before it.
            if (before.valid())
                before.get();
            std::vector<Item> items = MakeAll(*batch);
            m_place(items);
            return;
        }
        m_pending.push_back(m_last);
    }

    // Makes and places the last rows, then waits until every batch is placed. Rethrows what
    // make or place threw. The builder can then be used again.
    void Finish()
    {
        std::shared_future<void> last = std::move(m_last);
        m_last = std::shared_future<void>();
        m_pending.clear();
        std::vector<Row> rows;
        rows.swap(m_rows);
        m_rows.reserve(m_batchSize);
        std::vector<Item> items = MakeAll(rows);
        if (last.valid())
            last.get();
        m_place(items);
    }

    // Gives up a load whose reading failed: the rows not yet handed out are dropped, and every
    // batch already handed out is waited for (it may have been placed; failures are dropped).
    void Abandon() noexcept
    {
        m_rows.clear();
        std::shared_future<void> last = std::move(m_last);
        m_last = std::shared_future<void>();
        m_pending.clear();
        if (!last.valid())
            return;
        try {
            last.get();
        } catch (...) {
        }
    }

private:
    static size_t MaxWorkers()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        return std::max<size_t>(1, std::min<size_t>(4, cores > 1 ? cores - 1 : 1));
    }

    std::vector<Item> MakeAll(const std::vector<Row>& rows) const
    {
        std::vector<Item> items;
        items.reserve(rows.size());
        for (const Row& row : rows)
            items.push_back(m_make(row));
        return items;
    }

    Make m_make;
    Place m_place;
    size_t m_batchSize;
    std::vector<Row> m_rows;
    // The placement of the newest batch handed to a worker; each waits for the one before.
    std::shared_future<void> m_last;
    std::vector<std::shared_future<void>> m_pending;
};

} // namespace Doorward
