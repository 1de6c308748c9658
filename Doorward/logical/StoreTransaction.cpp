#include "logical/StoreTransaction.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {

CStoreTransaction::CStoreTransaction() : m_bOpen(CAccessControllerDBConn::Instance()->Begin()), m_bBegun(m_bOpen)
{
    CAccessControllerDBConn::EnterBracket(m_bBegun);
}

CStoreTransaction::~CStoreTransaction()
{
    Commit();
    // Last: the bracket's locks are released by now, so stores may read their tables again.
    CAccessControllerDBConn::Instance()->LeaveBracket(m_bBegun);
}

void DoomStoreTransaction()
{
    CAccessControllerDBConn::Instance()->Rollback();
}

bool CStoreTransaction::Commit()
{
    if (m_bOpen) {
        m_bOpen = false;
        m_bResult = CAccessControllerDBConn::Instance()->Commit();
    }
    return m_bResult;
}

} // namespace Doorward
