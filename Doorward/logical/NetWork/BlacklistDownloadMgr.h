#pragma once

#include "Keel/Singleton.h"
#include "Viewhub/IBaseObserver.h"
#include "logical/BaseManager.h"
#include "logical/ObserverableWrap.h"

#include <boost/thread/shared_mutex.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Doorward {

struct DownBlacklistReturnParam;

class CBlacklistDownloadMgrObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int iKind = 2;     // 0 progress, 1 result
        int iCode = 0;     // why a result notice was posted (see CBlacklistDownloadMgr::NoticeCode)
        int iProgress = 0; // overall percentage of the download
        int iResult = 0;   // 0 success, 1 failure, 2 partial success
        std::string strDevice;
    };
    virtual void OnNotify(const Param& param) = 0;
};

// Sends the face blacklist to access controllers through the gateway and follows their
// progress and result replies; removes chosen persons from devices, clears every blacklist
// picture of devices and cancels a running download.
class CBlacklistDownloadMgr : public Keel::CSingleton<CBlacklistDownloadMgr>,
                              public CBaseManager,
                              public CObserverableWrap<CBlacklistDownloadMgr, CBlacklistDownloadMgrObserver> {
    friend class Keel::CSingleton<CBlacklistDownloadMgr>;

public:
    enum NoticeCode {
        kNoticeReply = 0,
        kNoticeDeviceFailed = 1,
        kNoticeRefused = 2,
        kNoticeBuildFailed = 3,
        kNoticeCacheFailed = 4,
        kNoticeNothingToSend = 6,
    };

    bool StartDownload(const std::vector<std::string>& devices, const std::vector<std::string>& persons,
                       bool particular, bool remove);
    // The devices whose gateway refused the clearing.
    std::vector<std::string> ClearDevParam(const std::vector<std::string>& devices);
    bool StopDownload(const std::string& device);
    bool DownloadBlackListToDev(const std::string& device, const std::vector<std::string>& persons);
    bool CacheBlacklistPictrues(const std::vector<std::string>& persons);
    // Decodes the hex picture into a file of the picture folder named by the person's id.
    bool SavePictureFile(const char* hex, unsigned int length, const std::string& personId, std::string& path);
    std::string GetTempPicPath();
    void ClearBlacklistStatus(const std::string& device);
    void ClearBlacklistStatus(const std::string& device, const std::vector<std::string>& persons);
    static int BlacklistDownloadCallBack(const char* devId, const char* xml, void* user);

    // The two fixed documents.
    static const char* StopDocument();
    static const char* ClearDocument();

protected:
    bool InitManagerPrivate() override;
    bool UnInitManagerPrivate() override;

private:
    CBlacklistDownloadMgr();
    virtual ~CBlacklistDownloadMgr();

    bool BuildDocument(const std::string& device, const std::vector<std::string>& persons, std::string& text);
    // The caller holds the lock, shared or exclusive.
    void PostReplyLocked(const DownBlacklistReturnParam& reply, int code);
    void PostResult(const std::string& device, int code);
    bool DeletePictureFolder();
    bool Particular(const std::string& device) const;
    bool Remove(const std::string& device) const;

    boost::shared_mutex m_lock;
    std::unordered_map<std::string, std::string> m_mapPictures;
    std::unordered_map<std::string, std::vector<std::string>> m_mapPersons;
    std::unordered_map<std::string, int> m_mapTotal;
    std::unordered_map<std::string, int> m_mapDone;
    // Per device: replies carry no request id, so a late reply is read with the flags of the
    // request its device was last sent.
    std::unordered_map<std::string, bool> m_mapParticular;
    std::unordered_map<std::string, bool> m_mapRemove;
};

} // namespace Doorward
