#include "Viewhub/DBCheckImplHelper.h"

#include "Keel/FileUtil.h"
#include "krt/krt.h"

namespace Viewhub {

bool CDBCheckImplHelper::CheckSingleDBExisted(QString& msg, const std::string& dbName)
{
    m_strCheckedDBName = dbName;
    m_pCheckMsg = &msg;
    const std::string dir = Keel::FileUtil::GetCurExeDir();
    if (KRT_AccessFile((dir + dbName).c_str(), 0) == 0 || KRT_AccessFile((dir + "maintain/" + dbName).c_str(), 0) == 0)
        return true;
    msg = QStringLiteral("The database %1 does not exist.").arg(QString::fromStdString(dbName));
    return false;
}

} // namespace Viewhub
