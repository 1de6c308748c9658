#include "controller/DBOperation/DBImportOperation.h"

#include "controller/DBOperation/DBImportImpl.h"

#include <new>

namespace Doorward {

CDBImportOperation::CDBImportOperation(bool withDialog)
    : CDBBaseOperation(withDialog), m_pImpl(new (std::nothrow) CDBImportImpl())
{
}

CDBImportOperation::~CDBImportOperation()
{
    // The worker must be done with the implementation before it goes.
    wait();
    delete m_pImpl;
}

void CDBImportOperation::SetPath(const QString& path)
{
    if (m_pImpl)
        m_pImpl->SetPath(path);
}

QString CDBImportOperation::GetErrorMsg()
{
    return m_pImpl ? m_pImpl->GetErrorMsg() : QString();
}

int CDBImportOperation::Operate()
{
    return m_pImpl && m_pImpl->Run() ? 0 : -1;
}

} // namespace Doorward
