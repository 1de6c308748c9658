#include "logical/Schedule/ScheduleTransaction.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {

namespace {
CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}
} // namespace

CScheduleTransaction::~CScheduleTransaction()
{
    // The bracket's own end then commits what is doomed, which rolls it back.
    if (m_bOpen)
        DoomStoreTransaction();
}

bool CScheduleTransaction::Begin()
{
    if (m_tx)
        return m_bOpen;
    m_tx.emplace();
    m_bOpen = m_tx->Begun();
    return m_bOpen;
}

bool CScheduleTransaction::ChangedOneRow()
{
    // The transaction holds the connection's lock, so no other thread's statement ran since.
    if (m_bOpen && Conn().GetChanges() == 1)
        return true;
    if (m_bOpen)
        DoomStoreTransaction();
    return false;
}

bool CScheduleTransaction::Commit()
{
    if (!m_bOpen)
        return false;
    m_bOpen = false;
    return m_tx->Commit();
}

} // namespace Doorward
