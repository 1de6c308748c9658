#include "logical/StoreTransaction.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {

CStoreTransaction::CStoreTransaction() : m_bOpen(CAccessControllerDBConn::Instance()->Begin()) {}

CStoreTransaction::~CStoreTransaction()
{
    Commit();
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
