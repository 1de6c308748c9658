#include "logical/NetWork/BlacklistDownloadMgr.h"

#include "Gantry/Gantry.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Error.h"
#include "Keel/Log.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "krt/krt.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "logical/AdvancedConfig/BlackListResultMgr.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/NetWork/AccessDefinations.h"

#include <QDir>
#include <QString>

#include <tinyxml.h>

#include <cstring>

namespace Doorward {
namespace {

const char* kLogger = "ACC";
constexpr size_t kPathMax = 260;

std::string LocalName(const std::string& utf8)
{
    return TesselGUIToolkit::ConvertFromUnicode(QString::fromUtf8(utf8.c_str()));
}

// A person id names a file inside the folder only when it is a plain name.
bool SafeFileName(const std::string& id)
{
    if (id.empty() || id == "." || id == "..")
        return false;
    for (char c : id) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                           c == '_' || c == '{' || c == '}';
        if (!plain)
            return false;
    }
    return true;
}

// The gateway's code of the send that just failed on this thread.
int LastGantryError()
{
    const Keel::Error::ErrorCode e = Keel::Error::GetLastError();
    return e.source == Gantry::kErrorSource ? e.code : -1;
}

} // namespace

CBlacklistDownloadMgr::CBlacklistDownloadMgr()
{
    InitManagerPrivate();
}

CBlacklistDownloadMgr::~CBlacklistDownloadMgr()
{
    // No reply may reach a manager that is gone.
    Gantry::Gantry_SetBlacklistConfigCallBack(nullptr, nullptr);
    UnregisterAllObservers();
}

bool CBlacklistDownloadMgr::InitManagerPrivate()
{
    const int rc = Gantry::Gantry_SetBlacklistConfigCallBack(&CBlacklistDownloadMgr::BlacklistDownloadCallBack, this);
    if (rc != 0) {
        KLOG_ERROR(kLogger, "Gantry_SetBlacklistConfigCallBack Set Blacklist Call Back Error: error code %d", rc);
        return false;
    }
    return true;
}

bool CBlacklistDownloadMgr::UnInitManagerPrivate()
{
    return true;
}

const char* CBlacklistDownloadMgr::StopDocument()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" charset=\"gbk\"/><params "
           "configCmd=\"4224\"/></table>";
}

const char* CBlacklistDownloadMgr::ClearDocument()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" charset=\"gbk\"/><params "
           "configCmd=\"4225\"/></table>";
}

bool CBlacklistDownloadMgr::Particular(const std::string& device) const
{
    auto it = m_mapParticular.find(device);
    return it != m_mapParticular.end() && it->second;
}

bool CBlacklistDownloadMgr::Remove(const std::string& device) const
{
    auto it = m_mapRemove.find(device);
    return it != m_mapRemove.end() && it->second;
}

bool CBlacklistDownloadMgr::StartDownload(const std::vector<std::string>& devices,
                                          const std::vector<std::string>& persons, bool particular, bool remove)
{
    boost::unique_lock<boost::shared_mutex> lock(m_lock);
    m_mapPictures.clear();
    m_mapPersons.clear();
    m_mapTotal.clear();
    m_mapDone.clear();
    for (const std::string& device : devices) {
        if (device.empty())
            continue;
        m_mapParticular[device] = particular;
        m_mapRemove[device] = remove;
        std::vector<std::string> list;
        if (!particular || remove) {
            list = persons;
        } else {
            std::vector<std::string> done;
            Keel::CSingleton<CBlackListResultMgr>::Instance()->GetPersonsOfDevice(device, done);
            for (const std::string& p : persons) {
                if (std::find(done.begin(), done.end(), p) == done.end())
                    list.push_back(p);
            }
        }
        m_mapTotal[device] = static_cast<int>(list.size());
        m_mapDone[device] = 0;
        m_mapPersons[device] = std::move(list);
    }
    if (!DeletePictureFolder())
        KLOG_ERROR(kLogger, "Delete picture file failed.");
    if (!remove && !CacheBlacklistPictrues(persons)) {
        DownBlacklistReturnParam reply;
        reply.iKind = 0;
        reply.iClearStatus = 0;
        reply.iResultStatus = 0;
        PostReplyLocked(reply, kNoticeCacheFailed);
        return false;
    }
    for (const std::string& device : devices) {
        if (!device.empty())
            DownloadBlackListToDev(device, m_mapPersons[device]);
    }
    return true;
}

void CBlacklistDownloadMgr::PostResult(const std::string& device, int code)
{
    DownBlacklistReturnParam reply;
    reply.iKind = 0;
    reply.strDeviceGUID = device;
    reply.iClearStatus = 0;
    reply.iResultStatus = 0;
    PostReplyLocked(reply, code);
}

bool CBlacklistDownloadMgr::DownloadBlackListToDev(const std::string& device, const std::vector<std::string>& persons)
{
    if (!CHostPointerHolder::Instance()->GetDeviceManager())
        return false;
    if (persons.empty()) {
        PostResult(device, kNoticeNothingToSend);
        return true;
    }
    std::string text;
    if (!BuildDocument(device, persons, text)) {
        PostResult(device, kNoticeBuildFailed);
        return false;
    }
    // The document lists file paths, never picture data: it can be logged.
    KLOG_INFO(kLogger, "Create Downloading XML SUCCESS: %s", text.c_str());
    if (!SendGantryConfig(device, text)) {
        KLOG_ERROR(kLogger, "Gantry_SetDevConfig Set Blacklist Config [Device GUID: %s] [Error: error code %d][XML:%s]",
                   device.c_str(), LastGantryError(), text.c_str());
        PostResult(device, kNoticeRefused);
    } else {
        KLOG_INFO(kLogger, "Set Blacklist Configure To GANTRY Success");
    }
    return true;
}

bool CBlacklistDownloadMgr::BuildDocument(const std::string& device, const std::vector<std::string>& persons,
                                          std::string& text)
{
    const bool remove = Remove(device);
    const bool particular = Particular(device);
    TiXmlDocument doc;
    // The first line is an element named like a declaration, as the devices read it.
    doc.LinkEndChild(new TiXmlElement("?xml version=\"1.0\" encoding=\"gbk\"?"));
    auto* table = new TiXmlElement("table");
    doc.LinkEndChild(table);
    TiXmlElement* head = AddTinyXmlChild(table, "head");
    head->SetAttribute("version", "1.0");
    head->SetAttribute("charset", "gbk");
    AddTinyXmlChild(table, "params")->SetAttribute("configCmd", particular ? "4223" : "4222");
    TiXmlElement* infos = AddTinyXmlChild(AddTinyXmlChild(table, "data"), "pictureInfos");
    infos->SetAttribute("total", static_cast<int>(persons.size()));
    CBlackListMgr* list = Keel::CSingleton<CBlackListMgr>::Instance();
    for (const std::string& id : persons) {
        BlackListPersonalInfo person;
        bool found = false;
        list->GetBlackListInfo(person, id, found);
        if (!found)
            return false;
        std::string picture;
        if (!remove) {
            auto it = m_mapPictures.find(id);
            if (it == m_mapPictures.end())
                return false;
            picture = it->second;
        }
        TiXmlElement* info = AddTinyXmlChild(infos, "info");
        info->SetAttribute("id", person.IDPersonalInfo.c_str());
        info->SetAttribute("cardNo", person.VirtualCardNo.c_str());
        info->SetAttribute("name", LocalName(person.PersonalName).c_str());
        info->SetAttribute("sex", person.Sex);
        info->SetAttribute("picData", picture.c_str());
        info->SetAttribute("status", remove ? 2 : (particular ? 3 : 1));
    }
    text = PrintTinyXmlDoc(doc);
    return !text.empty();
}

bool CBlacklistDownloadMgr::CacheBlacklistPictrues(const std::vector<std::string>& persons)
{
    m_mapPictures.clear();
    CBlackListMgr* list = Keel::CSingleton<CBlackListMgr>::Instance();
    for (const std::string& id : persons) {
        BlackListPersonalInfo person;
        bool found = false;
        list->GetBlackListInfo(person, id, found);
        if (!found) {
            KLOG_ERROR(kLogger, "Find person info failed, Person ID: %s.", id.c_str());
            return false;
        }
        std::string path;
        if (!SavePictureFile(person.PhotoContent.c_str(), static_cast<unsigned>(person.PhotoContent.size()), id,
                             path)) {
            KLOG_ERROR(kLogger, "Save picture to file failed, name: %s, cardNo: %s",
                       LocalName(person.PersonalName).c_str(), person.VirtualCardNo.c_str());
            return false;
        }
        m_mapPictures[id] = path;
    }
    return true;
}

bool CBlacklistDownloadMgr::SavePictureFile(const char* hex, unsigned int length, const std::string& personId,
                                            std::string& path)
{
    if (!hex || length == 0) {
        KLOG_ERROR(kLogger, "Error picture data, cardNo: %s, Size: %d.", personId.c_str(), static_cast<int>(length));
        return false;
    }
    std::string bytes(length / 2, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) { // an odd last digit is left over
        const int hi = Keel::StringUtil::HexDigitValue(hex[2 * k]);
        const int lo = Keel::StringUtil::HexDigitValue(hex[2 * k + 1]);
        // As a two-digit hexadecimal conversion reads the pair: no leading digit gives 0.
        bytes[k] = static_cast<char>(hi < 0 ? 0 : (lo < 0 ? hi : hi * 16 + lo));
    }
    const std::string folder = GetTempPicPath();
    if (folder.empty()) {
        KLOG_ERROR(kLogger, "Get picture template path failed, cardNo: %s.", personId.c_str());
        return false;
    }
    if (!SafeFileName(personId)) {
        KLOG_ERROR(kLogger, "Person id [%s] cannot name a picture file.", personId.c_str());
        return false;
    }
    const std::string candidate = folder + "/" + personId + "_" + std::to_string(KRT_GetTimeTick()) + ".data";
    // A longer path would be cut, naming another file.
    if (candidate.size() >= kPathMax) {
        KLOG_ERROR(kLogger, "Picture path too long: %s.", candidate.c_str());
        return false;
    }
    KRT_FILE file = KRT_OpenFile(candidate.c_str(), KRT_FILE_WRITE | KRT_FILE_CREATE | KRT_FILE_BINARY, 8192);
    if (!file)
        return false;
    const bool ok = KRT_WriteFile(file, bytes.data(), static_cast<unsigned>(bytes.size())) == 0;
    KRT_CloseFile(file);
    if (ok)
        path = candidate;
    return ok;
}

std::string CBlacklistDownloadMgr::GetTempPicPath()
{
    char buf[kPathMax] = {0};
    if (KRT_GetCurExePath(buf, sizeof(buf)) != 0)
        return std::string();
    std::string path = krt::NormalizePath(buf);
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "BlacklistPicture";
    KRT_DIR dir = KRT_OpenDir(path.c_str());
    if (!dir && KRT_MakeDir(path.c_str()) == -1) {
        KLOG_ERROR(kLogger, "Make picture file failed, name: %s", path.c_str());
        return std::string();
    }
    KRT_CloseDir(dir);
    return path;
}

bool CBlacklistDownloadMgr::DeletePictureFolder()
{
    char buf[kPathMax] = {0};
    if (KRT_GetCurExePath(buf, sizeof(buf)) != 0)
        return false;
    std::string path = krt::NormalizePath(buf);
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "BlacklistPicture";
    QDir dir(QString::fromLocal8Bit(path.c_str()));
    return !dir.exists() || dir.removeRecursively();
}

std::vector<std::string> CBlacklistDownloadMgr::ClearDevParam(const std::vector<std::string>& devices)
{
    std::vector<std::string> refused;
    for (const std::string& device : devices) {
        if (device.empty())
            continue;
        {
            boost::unique_lock<boost::shared_mutex> lock(m_lock);
            m_mapRemove[device] = true;
        }
        if (!SendGantryConfig(device, ClearDocument())) {
            refused.push_back(device);
            KLOG_ERROR(kLogger, "Delete device[%s] pictures file failed.", device.c_str());
            continue;
        }
        bool ok = false;
        Keel::CSingleton<CBlackListResultMgr>::Instance()->RemoveResultsByDeviceGUID(device, ok);
        if (!ok)
            KLOG_ERROR(kLogger, "Delete device[%s] picture result failed.", device.c_str());
    }
    return refused;
}

bool CBlacklistDownloadMgr::StopDownload(const std::string& device)
{
    return SendGantryConfig(device, StopDocument());
}

void CBlacklistDownloadMgr::ClearBlacklistStatus(const std::string& device)
{
    bool ok = false;
    Keel::CSingleton<CBlackListResultMgr>::Instance()->RemoveResultsByDeviceGUID(device, ok);
    if (!ok)
        KLOG_ERROR(kLogger, "Failed to invoke RemoveResultsByDeviceGUID.");
}

void CBlacklistDownloadMgr::ClearBlacklistStatus(const std::string& device, const std::vector<std::string>& persons)
{
    if (persons.empty())
        return;
    bool ok = false;
    Keel::CSingleton<CBlackListResultMgr>::Instance()->DeleteUpLoadResults(device, persons, ok);
    if (!ok)
        KLOG_ERROR(kLogger, "Failed to invoke RemoveResults.");
}

int CBlacklistDownloadMgr::BlacklistDownloadCallBack(const char*, const char* xml, void* user)
{
    if (!user)
        return -1;
    auto* self = static_cast<CBlacklistDownloadMgr*>(user);
    KLOG_INFO(kLogger, "[CBlacklistDownloadMgr::BlacklistDownloadCallBack] Call Back Xml: %s", xml ? xml : "");
    DownBlacklistReturnParam reply;
    if (!ParseBlacklistGantryCallBack(reply, xml)) {
        KLOG_ERROR(kLogger, "[CBlacklistDownloadMgr::BlacklistDownloadCallBack] Parse Callback Xml Failed");
        return -1;
    }
    // Shared: a download rebuilding the state on another thread waits for it.
    boost::shared_lock<boost::shared_mutex> lock(self->m_lock);
    if (reply.iKind == 0) {
        const std::string& device = reply.strDeviceGUID;
        if (!self->Remove(device)) {
            if (!self->Particular(device))
                self->ClearBlacklistStatus(device);
            Keel::CSingleton<CBlackListResultMgr>::Instance()->SetUpLoadResults(device, reply.vecSucceedIDs,
                                                                                reply.vecFailedIDs);
        } else if (self->Particular(device)) {
            self->ClearBlacklistStatus(device, reply.vecSucceedIDs);
        } else {
            self->ClearBlacklistStatus(device);
        }
        if (reply.iResultStatus == 1)
            self->PostReplyLocked(reply, kNoticeDeviceFailed);
    }
    self->PostReplyLocked(reply, kNoticeReply);
    return 0;
}

void CBlacklistDownloadMgr::PostReplyLocked(const DownBlacklistReturnParam& reply, int code)
{
    CBlacklistDownloadMgrObserver::Param p;
    if (reply.iKind == 0) {
        p.iKind = 1;
        p.iCode = code;
        if (!reply.strDeviceGUID.empty()) {
            p.iResult = (code != 0 || reply.iClearStatus == 1) ? 1 : reply.iResultStatus;
            p.strDevice = reply.strDeviceGUID;
            PostNotification(p);
            return;
        }
        p.iResult = 1;
        for (const auto& kv : m_mapPersons) {
            p.strDevice = kv.first;
            PostNotification(p);
        }
        return;
    }
    if (reply.iKind != 1)
        return;
    p.iKind = 0;
    if (reply.strDeviceGUID.empty()) {
        p.iProgress = reply.iProgress;
        PostNotification(p);
        return;
    }
    auto total = m_mapTotal.find(reply.strDeviceGUID);
    auto done = m_mapDone.find(reply.strDeviceGUID);
    if (total == m_mapTotal.end() || done == m_mapDone.end())
        return;
    // Replies come on the gateway's one thread: the done counts have a single writer.
    done->second = total->second * reply.iProgress / 100;
    long sumTotal = 0, sumDone = 0;
    for (const auto& kv : m_mapTotal)
        sumTotal += kv.second;
    for (const auto& kv : m_mapDone)
        sumDone += kv.second;
    if (sumTotal == 0)
        return;
    p.iProgress = static_cast<int>(static_cast<float>(sumDone) / static_cast<float>(sumTotal) * 100);
    p.strDevice = reply.strDeviceGUID;
    PostNotification(p);
}

} // namespace Doorward
