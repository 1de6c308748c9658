#pragma once

#include <boost/thread/locks.hpp>
#include <boost/thread/shared_mutex.hpp>
#include <string>

namespace Doorward {

// Brackets one change of a store or entity in a transaction of the access-control
// connection, taken BEFORE any store or entity lock. A thread inside a batch (a
// BatchOperate) holds the connection and then takes store and entity locks; so a thread that
// holds such a lock must never be the one waiting for the connection. Taking the connection
// first keeps every writer in one order: connection, store, entity. Inside a caller's batch it
// joins that batch (begins nest), so the batch stays one transaction.
//
// When the bracket cannot begin, this thread's writes are refused while it lives and Commit
// reports false: nothing is written in autocommit that the bracket was meant to hold.
// Declare it before the locks it guards: a failed batch that ends with the outermost bracket
// has the stores re-read their tables in the destructor, which needs those locks free.
// Dooms this thread's open transaction: its outermost commit rolls it back.
void DoomStoreTransaction();

class CStoreTransaction {
public:
    CStoreTransaction();
    // Ends the bracket when Commit was not called.
    ~CStoreTransaction();
    CStoreTransaction(const CStoreTransaction&) = delete;
    CStoreTransaction& operator=(const CStoreTransaction&) = delete;

    // Ends the bracket once: true when what was written in it stands (the outermost commit
    // succeeded, or the enclosing batch is still sound). Later calls repeat the answer.
    bool Commit();
    // False when the bracket could not begin (its writes are refused).
    bool Begun() const { return m_bBegun; }

private:
    bool m_bOpen = false;
    const bool m_bBegun;
    bool m_bResult = false;
};

// Runs body (returning bool) in one store transaction: nothing runs when the bracket cannot
// begin; a failing body dooms the transaction. True only when the body and the commit succeeded.
template <class Body> bool InStoreTransaction(Body body)
{
    CStoreTransaction tx;
    if (!tx.Begun())
        return false;
    const bool done = body();
    if (!done)
        DoomStoreTransaction();
    const bool committed = tx.Commit();
    return done && committed;
}

// Changes one stored field of an entity: an unchanged value writes nothing; otherwise the row
// is written first, inside a store transaction taken before the field's lock, and memory
// changes only when the write and the bracket succeeded. False when nothing was changed.
template <class T, class Write>
bool WriteFirstSetField(boost::shared_mutex& mutex, T& field, const T& value, Write write, const std::string& key)
{
    {
        boost::shared_lock<boost::shared_mutex> lock(mutex);
        if (field == value)
            return false;
    }
    CStoreTransaction tx;
    boost::unique_lock<boost::shared_mutex> lock(mutex);
    if (field == value)
        return false;
    if (!write(value, key) || !tx.Commit())
        return false;
    field = value;
    return true;
}

} // namespace Doorward
