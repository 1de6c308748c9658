#include "controller/DBOperation/DBExportImpl.h"

#include "controller/DBOperation/AbstractDBOperation.h"
#include "logical/Auxiliary/ZipFile.h"

#include "Keel/FileUtil.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace Doorward {

void CDBExportImpl::SetPath(const QString& path)
{
    m_strPath = path;
}

QString CDBExportImpl::GetErrorMsg()
{
    return m_strErrorMsg;
}

bool CDBExportImpl::Run()
{
    if (m_strPath.isEmpty()) {
        m_strErrorMsg = QStringLiteral("Failed to export database, no target file.");
        return false;
    }
    const QString exeDir = QString::fromStdString(Keel::FileUtil::GetCurExeDirUtf8());
    const QString tempName = QString::number(static_cast<qlonglong>(clock())) + QStringLiteral("_");
    QDir dir(exeDir);
    if (!dir.mkdir(tempName)) {
        m_strErrorMsg = QStringLiteral("Failed to export database, unable to create a temporary folder.");
        return false;
    }
    const QString tempDir = dir.filePath(tempName);

    QStringList names;
    if (QFile::exists(dir.filePath(QString::fromStdString(kAccessControllerDBName))))
        names << QString::fromStdString(kAccessControllerDBName);
    for (const QString& name : dir.entryList(QStringList(QStringLiteral("EventDB*")), QDir::Files)) {
        if (name.length() == 25)
            names << name;
    }
    for (const QString& name : dir.entryList(QStringList(QStringLiteral("FaceTable*")), QDir::Files)) {
        if (name.length() == 23)
            names << name;
    }

    bool ok = true;
    std::vector<std::string> copies;
    for (const QString& name : names) {
        const QString copy = QDir(tempDir).filePath(name);
        if (!QFile::copy(dir.filePath(name), copy)) {
            m_strErrorMsg = QStringLiteral("Failed to export database, unable to copy database.");
            ok = false;
            break;
        }
        copies.push_back(copy.toStdString());
    }
    // The archive is written beside the target and takes its name only when complete, so an
    // earlier archive survives a failed export.
    if (ok) {
        const std::string target = m_strPath.toStdString();
        const std::string part = target + ".part";
        const unsigned int rc = CompressFilesToZip(part, copies, -1, std::string());
        if (rc != 1) {
            m_strErrorMsg = QStringLiteral("Failed to export database, unable to write the archive (%1).").arg(rc);
            ok = false;
        } else if (std::rename(part.c_str(), target.c_str()) != 0) {
            std::remove(part.c_str());
            m_strErrorMsg = QStringLiteral("Failed to export database, unable to write the archive.");
            ok = false;
        }
    }
    Keel::FileUtil::DeleteDir(tempDir.toStdString());
    return ok;
}

} // namespace Doorward
