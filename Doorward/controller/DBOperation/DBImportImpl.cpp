#include "controller/DBOperation/DBImportImpl.h"

#include "controller/DBOperation/AbstractDBOperation.h"
#include "logical/Database/DBParser.h"
#include "logical/Auxiliary/ZipFile.h"

#include "Keel/FileUtil.h"
#include "krt/krt.h"

#include <QDir>
#include <QFileInfo>

#include <ctime>

namespace Doorward {

namespace {

// A weekly event file, a face-template file, or the access-control database by its Unit name.
bool IsModuleDatabase(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.length() == 25 && name.startsWith(QStringLiteral("EventDB")))
        return true;
    if (name.length() == 23 && name.startsWith(QStringLiteral("FaceTable")))
        return true;
    return CDBParser::GetDBName(path.toStdString()) == kAccessControllerDBName;
}

// An archive of the module's databases holds the access-control file, the weekly event files
// and the face files; every file is then copied once more into "maintain/" on the same disk.
ZipExtractLimits DatabaseArchiveLimits()
{
    ZipExtractLimits limits;
    limits.maxEntries = 4096;
    limits.maxBytes = 32ull * 1024 * 1024 * 1024;
    limits.diskCopies = 2;
    return limits;
}

} // namespace

void CDBImportImpl::SetPath(const QString& path)
{
    m_strPath = path;
}

QString CDBImportImpl::GetErrorMsg()
{
    return m_strErrorMsg;
}

bool CDBImportImpl::Run()
{
    const QString exeDir = QString::fromStdString(Keel::FileUtil::GetCurExeDirUtf8());
    QString tempDir;
    QStringList files;
    if (m_strPath.endsWith(QStringLiteral(".zip"))) {
        const QString tempName = QString::number(static_cast<qlonglong>(clock())) + QStringLiteral("_");
        if (QDir(exeDir).mkdir(tempName)) {
            tempDir = QDir(exeDir).filePath(tempName);
            // An archive with an entry that would leave the folder gives no files at all.
            ExtractZipFile(m_strPath.toStdString(), tempDir.toStdString(), std::string(), DatabaseArchiveLimits());
            for (const QString& name : QDir(tempDir).entryList(QDir::Files))
                files << QDir(tempDir).filePath(name);
        }
        if (files.isEmpty()) {
            m_strErrorMsg = QStringLiteral("Failed to import database, no valid databasees.");
            if (!tempDir.isEmpty())
                Keel::FileUtil::DeleteDir(tempDir.toStdString());
            return false;
        }
    } else {
        files << m_strPath;
    }

    bool ok = true;
    // Every file is checked before any is copied, so a refused import changes nothing.
    for (const QString& file : files) {
        if (!IsModuleDatabase(file)) {
            m_strErrorMsg = QStringLiteral("Failed to import database, the database files is not correct.");
            ok = false;
            break;
        }
    }
    const std::string maintain = exeDir.toStdString() + "maintain";
    if (ok && KRT_MakeDir(maintain.c_str()) != 0) {
        m_strErrorMsg = QStringLiteral("Failed to import database, unable to copy database.");
        ok = false;
    }
    for (int i = 0; ok && i < files.size(); ++i) {
        const std::string target = maintain + "/" + QFileInfo(files[i]).fileName().toStdString();
        // Replaces a file of the same name in one step.
        if (KRT_CopyFile(files[i].toStdString().c_str(), target.c_str(), 0) != 0) {
            m_strErrorMsg = QStringLiteral("Failed to import database, unable to copy database.");
            ok = false;
        }
    }
    if (!tempDir.isEmpty())
        Keel::FileUtil::DeleteDir(tempDir.toStdString());
    return ok;
}

} // namespace Doorward
