#include "controller/DBOperation/DBExportOperation.h"

#include "controller/DBOperation/DBExportImpl.h"

#include <new>

namespace Doorward {

CDBExportOperation::CDBExportOperation(bool withDialog)
    : CDBBaseOperation(withDialog), m_pImpl(new (std::nothrow) CDBExportImpl())
{
}

CDBExportOperation::~CDBExportOperation()
{
    // The worker must be done with the implementation before it goes.
    wait();
    delete m_pImpl;
}

void CDBExportOperation::SetPath(const QString& path)
{
    if (m_pImpl)
        m_pImpl->SetPath(path);
}

QString CDBExportOperation::GetErrorMsg()
{
    return m_pImpl ? m_pImpl->GetErrorMsg() : QString();
}

int CDBExportOperation::Operate()
{
    return m_pImpl && m_pImpl->Run() ? 0 : -1;
}

} // namespace Doorward
