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
    if (!m_bOpen)
        return;
    Conn().Rollback();
    Conn().Commit();
}

bool CScheduleTransaction::Begin()
{
    m_bOpen = Conn().Begin();
    return m_bOpen;
}

bool CScheduleTransaction::ChangedOneRow()
{
    // The transaction holds the connection's lock, so no other thread's statement ran since.
    if (m_bOpen && Conn().GetChanges() == 1)
        return true;
    if (m_bOpen)
        Conn().Rollback();
    return false;
}

bool CScheduleTransaction::Commit()
{
    if (!m_bOpen)
        return false;
    m_bOpen = false;
    return Conn().Commit();
}

} // namespace Doorward
