#include "controller/DBOperation/DBCheckImpl.h"

#include "Keel/FileUtil.h"
#include "Keel/Singleton.h"
#include "Schemalift/DBUpdate.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "Viewhub/DBParser.h"
#include "krt/krt.h"

#include <algorithm>

namespace Doorward {

CDBCheckImpl::CDBCheckImpl(const std::string& dbName) : m_strDBName(dbName)
{
}

CDBCheckImpl::~CDBCheckImpl() = default;

bool CDBCheckImpl::CheckDBExisted()
{
    return CheckSingleDBExisted(m_strMsg, m_strDBName);
}

QString CDBCheckImpl::GetErrorMsg()
{
    return m_strMsg;
}

bool CDBCheckImpl::ImportData(QString& msg, const std::string& first, const std::string& second)
{
    Schemalift::CDBUpdate update;
    const bool ok = update.ImportData(first, second);
    if (!ok)
        msg = QString::fromStdString(update.GetLastErrorMsg());
    return ok;
}

std::string CDBCheckImpl::GetMaintainDBVersion()
{
    // Existence is tested on the local-code-page paths, the files are opened by UTF-8 paths.
    const std::string dir8 = Keel::FileUtil::GetCurExeDirUtf8();
    const std::string dirLocal = Keel::FileUtil::GetCurExeDir();
    const std::string p8 = dir8 + m_strDBName;
    const std::string pl = dirLocal + m_strDBName;
    const std::string m8 = dir8 + "maintain/" + m_strDBName;
    const std::string ml = dirLocal + "maintain/" + m_strDBName;

    std::string secret = Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetMaintainDBSecret();
    Viewhub::CDBVersion version;
    if (KRT_AccessFile(ml.c_str(), 0) == 0)
        version = Viewhub::CDBParser::GetVersion(m8, !secret.empty(), secret);
    else if (KRT_AccessFile(pl.c_str(), 0) == 0)
        version = Viewhub::CDBParser::GetVersion(p8, Viewhub::CDBParser::IsDBEncrypt(p8) != 0, std::string());
    std::fill(secret.begin(), secret.end(), '\0');
    return version.ToString();
}

} // namespace Doorward
