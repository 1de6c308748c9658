#include "logical/Database/DataBaseOperator.h"

#include "Viewhub/DBKeys.h"

#include "logical/Database/DBParser.h"
#include "logical/Database/DBUpdate.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Rowvault/SQLite3Conn.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "Viewhub/DBCrypt.h"
#include "Viewhub/DBSchema.h"
#include "krt/krt.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";
const int kEventDBNameLength = 25;
const int kFaceDBNameLength = 23;
const char kEventDBFilter[] = "EventDB*";
const char kFaceDBFilter[] = "FaceTable*";
const char kMaintainDir[] = "maintain";
const char kUpdateTemplate[] = "Update_For_EventDB";

using Keys = Viewhub::CDBKeys;

std::string ExeDir()
{
    return Keel::FileUtil::GetCurExeDirUtf8();
}

bool Exists(const std::string& path)
{
    return KRT_AccessFile(path.c_str(), 0) == 0;
}

// Removes a work file with the engine's journal beside it: a start killed while the work file
// was written leaves the journal, which belongs to nothing once the work file is gone.
void RemoveIfThere(const std::string& path)
{
    for (const std::string& file : {path, path + "-journal"}) {
        if (Exists(file))
            KRT_DeleteFile(file.c_str());
    }
}

// A kill inside a file copy leaves the copy's temporary file beside its target, named
// "<target>.krtcopy-" and six characters; the target itself is untouched, so it can go.
void RemoveCopyLeftovers(const std::string& folder, const std::string& target)
{
    const std::string prefix = target + ".krtcopy-";
    for (const std::string& name : Keel::FileUtil::ListFileNames(folder, prefix, prefix.size() + 6))
        KRT_DeleteFile((folder + name).c_str());
}

// The files of a folder matching the filter whose names have exactly `length` characters, in
// name order. Folders of such names are not databases and are left out.
std::vector<std::string> ListNames(const std::string& folder, const char* filter, int length)
{
    // The filters are a prefix and "*"; the folder's name is kept as bytes.
    const std::string prefix(filter, std::char_traits<char>::length(filter) - 1);
    return Keel::FileUtil::ListFileNames(folder, prefix, static_cast<size_t>(length));
}

// Puts the waiting copy at the live path, keyed with the module key. The live file is replaced
// only by a finished, re-keyed file; the copy goes only once that is in place.
void RestoreCopy(const std::string& copy, const std::string& live, const Keys& keys)
{
    bool ok;
    if (keys.maintain.empty()) {
        ok = keys.module.empty()
                 ? KRT_CopyFile(copy.c_str(), live.c_str(), 0) == 0
                 : Viewhub::CopyAndEncryptDB(keys.module.data(), static_cast<int>(keys.module.size()), copy, live);
    } else {
        const std::string work = live + "_tmp";
        RemoveIfThere(work);
        ok = KRT_CopyFile(copy.c_str(), work.c_str(), 0) == 0;
        if (ok && keys.maintain != keys.module)
            ok = Viewhub::ChangeDbPasswd(keys.maintain, keys.module, work);
        if (ok)
            ok = std::rename(work.c_str(), live.c_str()) == 0;
        RemoveIfThere(work);
    }
    if (!ok) {
        KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] failed to restore %s from %s, both files kept.",
                   live.c_str(), copy.c_str());
        return;
    }
    if (KRT_DeleteFile(copy.c_str()) != 0)
        KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] the restored copy %s could not be removed.",
                   copy.c_str());
}

void RestoreCopies(const char* filter, int length, const Keys& keys)
{
    const std::string dir = ExeDir();
    const std::string maintain = dir + kMaintainDir + "/";
    for (const std::string& name : ListNames(maintain, filter, length))
        RestoreCopy(maintain + name, dir + name, keys);
}

// The times of the upgrade's work copy, still local-time texts, to UTC.
bool ConvertTimesToUTC(const std::string& path)
{
    Rowvault::CSQLite3Conn conn;
    try {
        conn.Open(path, true, std::string());
    } catch (const Rowvault::CSQlite3Error&) {
        return false;
    }
    return CEventDBConn::ConvertLocalTimesToUTC(conn);
}

// A plain file is rewritten keyed with the module key through "<path>_tmp". A keyed file, or
// one that cannot be read at all, is left alone, and so is every file while there is no key.
void EncryptIfPlain(const std::string& path, const Keys& keys)
{
    if (keys.module.empty() || CDBParser::CheckEncrypted(path) != 0)
        return;
    const std::string work = path + "_tmp";
    RemoveIfThere(work);
    const bool ok = Viewhub::CopyAndEncryptDB(keys.module.data(), static_cast<int>(keys.module.size()), path, work) &&
                    std::rename(work.c_str(), path.c_str()) == 0;
    RemoveIfThere(work);
    if (!ok)
        KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] failed to encrypt %s, the file is kept as it was.",
                   path.c_str());
}

// Brings each older event database to the layout of a fresh one, through a work copy of an
// empty template that replaces the old file (by a rename, so a kill leaves either file whole)
// only when the import and, for files of local-time texts, the conversion of their times to
// UTC succeeded. Versions are read on the query object's kept connections, so no file is
// opened just for its version and the searches after start-up reuse those connections; the
// template is made only when some file needs it.
void UpgradeEventDBs(const std::vector<std::string>& names)
{
    CDatabaseEventQueryOperate* query = Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
    const CDBVersion layout(Viewhub::DBSchema::kEventDBVersion);
    std::vector<std::pair<std::string, CDBVersion>> older;
    for (const std::string& name : names) {
        const CDBVersion version(query->FileVersion(name));
        if (version < layout)
            older.emplace_back(name, version);
    }
    const std::string maintain = ExeDir() + kMaintainDir;
    const std::string backup = maintain + "/" + kUpdateTemplate + ".backup";
    const std::string work = maintain + "/" + kUpdateTemplate;
    // A start killed in an upgrade leaves these behind; the files they served are whole.
    RemoveIfThere(backup);
    RemoveIfThere(work);
    RemoveCopyLeftovers(maintain + "/", kUpdateTemplate);
    if (older.empty())
        return;
    if (KRT_MakeDir(maintain.c_str()) != 0) {
        KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] cannot make %s, event databases not upgraded.",
                   maintain.c_str());
        return;
    }
    RemoveIfThere(backup);
    RemoveIfThere(work);
    if (!Keel::CSingleton<CEventDBConn>::Instance()->CreateEventDBAt(backup)) {
        KLOG_ERROR(kLogger,
                   "[CDataBaseOperator::MaintainDBFiles] cannot make the template %s, event databases not "
                   "upgraded.",
                   backup.c_str());
        RemoveIfThere(backup);
        return;
    }
    const CDBVersion current = CDBParser::GetVersion(backup, true, std::string());
    if (!current.IsValid()) {
        KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] the template has no version, event databases not "
                            "upgraded.");
        RemoveIfThere(backup);
        return;
    }
    const CDBVersion utcTimes(Viewhub::DBSchema::kEventDBUTCTimesVersion);
    for (const auto& entry : older) {
        const std::string path = ExeDir() + entry.first;
        if (entry.second >= current)
            continue;
        // A kept connection would go on reading the replaced file; the current one stays.
        if (!query->ForgetFile(entry.first)) {
            KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] %s is in use, not upgraded.", path.c_str());
            continue;
        }
        if (KRT_CopyFile(backup.c_str(), work.c_str(), 0) != 0) {
            KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] cannot copy the template for %s.", path.c_str());
            continue;
        }
        CDBUpdate update;
        if (!update.ImportData(path, work)) {
            KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] failed to upgrade %s: %s", path.c_str(),
                       update.GetLastErrorMsg().c_str());
        } else if (entry.second < utcTimes && !ConvertTimesToUTC(work)) {
            KLOG_ERROR(kLogger,
                       "[CDataBaseOperator::MaintainDBFiles] failed to upgrade %s: its event times could "
                       "not be converted to UTC.",
                       path.c_str());
        } else if (std::rename(work.c_str(), path.c_str()) != 0) {
            KLOG_ERROR(kLogger, "[CDataBaseOperator::MaintainDBFiles] cannot put the upgraded %s in place.",
                       path.c_str());
        }
        RemoveIfThere(work);
    }
    RemoveIfThere(backup);
}

} // namespace

CDataBaseOperator::CDataBaseOperator() : m_today([] { return QDate::currentDate(); }) {}

CDataBaseOperator::~CDataBaseOperator() = default;

void CDataBaseOperator::Init()
{
    if (m_bInit)
        return;
    MaintainDBFiles();
    PrepareCurrentEventDB();
    RegisterEventDBs();
    m_bInit = true;
}

void CDataBaseOperator::UnInit()
{
    m_bInit = false;
    // The event connections close at shut-down; the next Init makes this week's file current
    // again.
    m_strCurrentSuffix.clear();
}

void CDataBaseOperator::SetDateSource(std::function<QDate()> today)
{
    m_today = today ? std::move(today) : std::function<QDate()>([] { return QDate::currentDate(); });
}

void CDataBaseOperator::MaintainDBFiles()
{
    const Keys keys;
    if (!keys.usable) {
        // Nothing is restored or encrypted without the installation's key.
        KLOG_ERROR("ACC", "CDataBaseOperator: %s.", keys.reason.c_str());
        return;
    }
    const std::string dir = ExeDir();

    RestoreCopies(kEventDBFilter, kEventDBNameLength, keys);
    RestoreCopies(kFaceDBFilter, kFaceDBNameLength, keys);

    for (const std::string& name : ListNames(dir, kFaceDBFilter, kFaceDBNameLength))
        EncryptIfPlain(dir + name, keys);

    const std::vector<std::string> eventNames = ListNames(dir, kEventDBFilter, kEventDBNameLength);
    if (eventNames.empty())
        return;
    for (const std::string& name : eventNames)
        EncryptIfPlain(dir + name, keys);
    UpgradeEventDBs(eventNames);
}

void CDataBaseOperator::PrepareCurrentEventDB()
{
    const std::string suffix = CEventDBConn::WeekOf(m_today());
    const std::string name = Viewhub::DBSchema::kEventDBFilePrefix + suffix;
    CDatabaseEventQueryOperate* query = Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
    if (Exists(ExeDir() + name)) {
        if (QString::fromStdString(suffix) == m_strCurrentSuffix)
            return;
        m_strCurrentSuffix = QString::fromStdString(suffix);
        if (!query->SetCurrentDB(name))
            KLOG_ERROR(kLogger, "[CDataBaseOperator::PrepareCurrentEventDB] cannot open %s.", name.c_str());
        return;
    }
    // Made with its tables on the connection that is then kept as the current one.
    if (!query->SetCurrentDB(name)) {
        KLOG_ERROR(kLogger, "[CDataBaseOperator::PrepareCurrentEventDB] cannot create %s.", name.c_str());
        return;
    }
    query->AddDBName(name);
}

void CDataBaseOperator::RegisterEventDBs()
{
    Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->SetDBNames(
        ListNames(ExeDir(), kEventDBFilter, kEventDBNameLength));
}

void CDataBaseOperator::StartTimer()
{
    connect(&m_timer, &QTimer::timeout, this, &CDataBaseOperator::OnTimeOut, Qt::UniqueConnection);
    m_timer.start(1000);
}

void CDataBaseOperator::StopTimer()
{
    disconnect(&m_timer, &QTimer::timeout, this, &CDataBaseOperator::OnTimeOut);
    m_timer.stop();
}

QString CDataBaseOperator::GetBackupInfo()
{
    return QString();
}

void CDataBaseOperator::OnTimeOut()
{
    const QString info = GetBackupInfo();
    if (!info.isEmpty())
        emit SignalInvalidBackupInfo(info);
    PrepareCurrentEventDB();
}

} // namespace Doorward
