#include "logical/Personel/CheckFingerManager.h"

#include "logical/Database/FingerprintSession.h"
#include "logical/Personel/FingerData.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Log.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

namespace Doorward {

CCheckFingerManager::CCheckFingerManager()
{
    ManagerInit();
    ResolveCheckFunc();
    Keel::CSingleton<CPersonelManager>::Instance()->RegisterObserver(
        static_cast<orvane::IPersonelManagerObserver*>(this));
}

CCheckFingerManager::~CCheckFingerManager()
{
    Keel::CSingleton<CPersonelManager>::Instance()->SyncUnregisterObserver(
        static_cast<orvane::IPersonelManagerObserver*>(this));
    std::set<std::string> observed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        observed.swap(m_setObserved);
    }
    for (const std::string& id : observed) {
        if (CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(id))
            person->SyncUnregisterObserver(static_cast<orvane::IPersonelObserver*>(this));
    }
    if (m_library.isLoaded())
        m_library.unload();
}

QString CCheckFingerManager::ModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libCheck_Duplicate_Dll.so"));
}

void CCheckFingerManager::ResolveCheckFunc()
{
    // Loaded from the program's own folder by absolute path, never through the search path.
    m_library.setFileName(ModulePath());
    if (!QDir::isAbsolutePath(m_library.fileName()) || !m_library.load()) {
        KLOG_FATAL("ACC", "Load Check_Duplicate_Dll.dll failed.");
        return;
    }
    m_pCheck = reinterpret_cast<CheckFunc>(m_library.resolve("Check_Duplicate"));
}

void CCheckFingerManager::ManagerInit()
{
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    for (const CRefPtr<CPersonel>& person : persons) {
        person->RegisterObserver(static_cast<orvane::IPersonelObserver*>(this));
        m_setObserved.insert(person->GetPersonelID());
    }
    std::vector<FingerprintRecord> rows;
    FingerprintSession::QueryFingerprintByFingerType(rows, 1);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const FingerprintRecord& row : rows) {
        if (row.FingerType == 1)
            AppendLocked(row.FingerHolderID, row.FingerNumber, row.FingerContent);
    }
}

void CCheckFingerManager::AppendLocked(const std::string& holder, int finger, const std::string& content)
{
    if (content.size() != 1024 || m_mapSlot.count({holder, finger}))
        return;
    const size_t slot = m_vecSlots.size();
    const size_t needed = (slot + 1) * kTemplateSize;
    if (m_vecBuffer.size() < needed) {
        const size_t block = static_cast<size_t>(kBlockTemplates) * kTemplateSize;
        m_vecBuffer.resize((needed + block - 1) / block * block, 0);
    }
    HexStringToBytes(m_vecBuffer.data() + slot * kTemplateSize, content);
    m_vecSlots.push_back({holder, finger});
    m_mapSlot[{holder, finger}] = slot;
}

void CCheckFingerManager::RemoveHolderLocked(const std::string& holder)
{
    // Removed slots are filled from the end, so the buffer stays contiguous and no slot keeps
    // a template its holder no longer has.
    for (size_t i = m_vecSlots.size(); i-- > 0;) {
        if (m_vecSlots[i].holder != holder)
            continue;
        const size_t last = m_vecSlots.size() - 1;
        m_mapSlot.erase({m_vecSlots[i].holder, m_vecSlots[i].finger});
        if (i != last) {
            m_vecSlots[i] = m_vecSlots[last];
            std::memcpy(m_vecBuffer.data() + i * kTemplateSize, m_vecBuffer.data() + last * kTemplateSize,
                        kTemplateSize);
            m_mapSlot[{m_vecSlots[i].holder, m_vecSlots[i].finger}] = i;
        }
        m_vecSlots.pop_back();
    }
}

void CCheckFingerManager::RefreshHolderLocked(const std::string& holder)
{
    RemoveHolderLocked(holder);
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(holder);
    if (!person)
        return;
    std::map<int, FingerData> fingers;
    person->GetFingerprints(fingers);
    for (const auto& entry : fingers)
        AppendLocked(holder, entry.first, entry.second.FingerContent);
}

void CCheckFingerManager::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    if (param.iChangeType == 2) {
        if (CRefPtr<CPersonel> person =
                Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(param.strPersonelID)) {
            bool fresh = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                fresh = m_setObserved.insert(param.strPersonelID).second;
                RefreshHolderLocked(param.strPersonelID);
            }
            if (fresh)
                person->RegisterObserver(static_cast<orvane::IPersonelObserver*>(this));
        }
    } else if (param.iChangeType == 3) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_setObserved.erase(param.strPersonelID);
        RemoveHolderLocked(param.strPersonelID);
    }
}

void CCheckFingerManager::OnNotify(const orvane::IPersonelObserver::Param& param)
{
    if (param.iChangeType != 7 && param.iChangeType != 11)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    RefreshHolderLocked(param.strPersonelID);
}

int CCheckFingerManager::CachedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_vecSlots.size());
}

bool CCheckFingerManager::RunCheck(unsigned char* probe, unsigned char* templates, int count, bool fromCache)
{
    m_nErrorCode = 0;
    m_nResultCount = 0;
    std::memset(m_arrResults, 0, sizeof m_arrResults);
    m_vecMatches.clear();
    if (!m_pCheck) {
        KLOG_FATAL("ACC", "Check_Duplicate is null.");
        m_nErrorCode = 3;
        return false;
    }
    if (count == 0)
        return true;
    const int result = m_pCheck(probe, templates, count, 3, m_arrResults, &m_nResultCount);
    if (result != 0) {
        m_nErrorCode = result;
        return false;
    }
    if (m_nResultCount <= 0)
        return true;
    m_nErrorCode = 1;
    if (fromCache) {
        const int reported = m_nResultCount < kMaxResults ? m_nResultCount : kMaxResults;
        for (int i = 0; i < reported; ++i) {
            const int slot = m_arrResults[i];
            if (slot >= 0 && slot < count)
                m_vecMatches.emplace_back(m_vecSlots[static_cast<size_t>(slot)].holder,
                                          m_vecSlots[static_cast<size_t>(slot)].finger);
        }
    }
    return false;
}

bool CCheckFingerManager::CheckFingerDumplicate(unsigned char* probe)
{
    // Buffer, count and the holders of the matched slots all come from one hold of the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    return RunCheck(probe, m_vecBuffer.data(), static_cast<int>(m_vecSlots.size()), true);
}

bool CCheckFingerManager::CheckFingerDumplicate(unsigned char* probe, unsigned char* templates, int count)
{
    return RunCheck(probe, templates, count, false);
}

QString CCheckFingerManager::GetCheckErrorText(int code)
{
    switch (code) {
    case 2:
        return QObject::tr("Memory Error");
    case 3:
        return QObject::tr("Load Dll Error");
    case -1:
        return QObject::tr("Invalid argument");
    case -2:
        return QObject::tr("Memory Allocate Error");
    case -3:
        return QObject::tr("Match Error");
    case -4:
        return QObject::tr("Error too many");
    case -5:
        return QObject::tr("Invalid");
    case -6:
        return QObject::tr("Retrieval Error");
    default:
        return QString();
    }
}

} // namespace Doorward
