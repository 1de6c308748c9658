#pragma once

#include "Keel/Singleton.h"
#include "Quillon/Quillon.h"
#include "Viewhub/IBaseObserver.h"
#include "logical/Database/CardParamTableSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/ObserverableWrap.h"
#include "logical/RefPtr.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Doorward {

class CCard;
class CPersonel;
struct CardInfo;

class CImportFromDevdMgrObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int iKind = 1; // 0 total known, 1 import started, 2 one record processed, 3 import ended
        int iCode = 0; // kind 2: 0, 2, 5 or 9; kind 3: the result
        int iTotal = 0;
        std::string strCardNo;
        std::string strName;
        bool bOk = false;
    };
    virtual void OnNotify(const Param& param) = 0;
};

// Reads the cards, fingerprints, faces or ID-card records an access device holds and turns
// them into persons and cards under one organisation. One import runs at a time, on a worker
// thread of the caller's, inside the person manager's batch; observers hear of it through the
// notification loop.
class CImportFromDevice : public Keel::CSingleton<CImportFromDevice>,
                          public CObserverableWrap<CImportFromDevice, CImportFromDevdMgrObserver> {
    friend class Keel::CSingleton<CImportFromDevice>;

public:
    enum Result {
        kImportOk = 0,
        kImportPartial = 1,
        kImportFailed = 2,
        kImportCancelled = 3,
        kImportNoStaff = 4,
        kImportPersonLimit = 5,
        kImportCardStatus = 6,
        kImportFingerStatus = 7,
        kImportFaceStatus = 8,
    };
    // Codes of a kind-2 notice.
    enum RecordCode { kRecordOk = 0, kRecordNoPerson = 2, kRecordPersonLimit = 5, kRecordPersonExists = 9 };

    void SetImportTarget(const std::string& deviceId, const std::string& orgId);
    // endBatch, when given, ends the caller's store batch once the records are processed and
    // gives the run's final result from the run's own (a batch that does not stand makes the
    // run fail); the end notice follows it, so it tells what is stored.
    int StartImportDevice(const std::function<int(int)>& endBatch = {});
    // From any thread; the running import stops at its next check.
    void CancelImport();
    bool IsCancelled() const { return m_bCancel.load(); }

    std::vector<std::string> GetFingerFailCards() const;
    std::vector<std::string> GetFaceFailCards() const;

    // The wait between starts of a stream that the device refused for a passing reason.
    void SetRetryInterval(int ms) { m_nRetryMs = ms; }

    // One fingerprint or face the device gave for the card being read.
    struct FingerItem {
        int fingerId = 0; // from 1
        std::string data;
    };
    struct FaceItem {
        int slot = 0;
        bool picture = false;
        std::string data;
    };
    struct IDCardItem {
        QUIL_IDCARD_RECORD record{}; // its pointers cleared: the blocks are below
        std::string fingerprint;
        std::string photo;
    };

    // Library callbacks; user is the importer.
    static void QUIL_STDCALL GetCardCfgCallbackData(unsigned type, void* buf, unsigned len, void* user);
    static void QUIL_STDCALL GetFingerPrintCfgCallbackData(unsigned type, void* buf, unsigned len, void* user);
    static void QUIL_STDCALL GetFaceCfgCallbackData(unsigned type, void* buf, unsigned len, void* user);
    static void QUIL_STDCALL GetIDCardCfgCallbackData(unsigned type, void* buf, unsigned len, void* user);

    // Blocks a device gives larger than this are refused as corrupt.
    static constexpr uint32_t kMaxBlockSize = 16u * 1024u * 1024u;

private:
    CImportFromDevice();
    ~CImportFromDevice();

    using NameIndex = std::unordered_map<std::string, CRefPtr<CPersonel>>;
    using CardIndex = std::unordered_map<std::string, CRefPtr<CCard>>;

    struct ReadKind;
    bool RunRead(int handle, const ReadKind& kind, void* cond, unsigned condSize, QUIL_RemoteConfigCallback callback);
    bool GetCardParamFromDevice(int handle);
    bool GetFingerParamFromDevice(int handle, const std::string& cardNo);
    bool GetFaceParamFromDevice(int handle, const std::string& cardNo);
    bool GetIDCardParamFromDevice(int handle);
    std::string GetCardHolderNameFromDevice(int handle, const std::string& cardNo);
    // Stores the staged cards the card callback queued, on the importing thread.
    void DrainStagedCards();

    int ImportICCardInfo(int handle, bool withFingers, bool withFaces);
    int ImportIDCardInfo(int handle);
    bool TranscateCardParam(const tagCardParamInfo& card, NameIndex* names, CardIndex* cards);
    void BuildIndexes(NameIndex& names, CardIndex& cards);
    std::string GetNextPersonelCode();
    int GetMaxPersonelCount() const;
    int GetMaxCardsPerPerson() const;
    // A new person's record with what every imported person gets.
    PersonelInfo NewPersonelInfo(const std::string& name);
    // Adds the person, files it under its name and in the target organisation.
    CRefPtr<CPersonel> CreatePersonel(PersonelInfo& info, NameIndex& names);

    void PostRecord(int code, const std::string& cardNo, const std::string& name, bool ok);
    void PostKind(int kind, int code, int total = 0);
    // The run between its start and end notices: the result code.
    int RunImport();
    // Creates the card in a part of the batch of its own, so that a refusal undoes it alone.
    CRefPtr<CCard> AddCardAlone(CardInfo& info, int32_t& error);
    void EndRead();
    void AddFailCard(std::vector<std::string>& list);
    // Waits up to ms, or less when cancelled; false when cancelled.
    bool Pause(int ms);

    std::string m_strDeviceID;
    std::string m_strOrgID;
    int m_nOrgID = -1;
    int m_nReaderCount = 0;
    int m_nOrgIndex = 0;
    std::atomic<int> m_nCardCount{0};
    std::vector<IDCardItem> m_vsIDCardCfg;
    std::vector<FingerItem> m_vsFingerPrintCfg;
    std::vector<FaceItem> m_vsFaceCfg;
    std::atomic<bool> m_bBusy{false};
    std::atomic<bool> m_bQueryName{false};
    std::atomic<bool> m_bCancel{false};
    std::string m_strCurCardNo;
    std::vector<std::string> m_vsFingerFailCards;
    std::vector<std::string> m_vsFaceFailCards;
    // The device status of the run: 0, or 6, 7, 8 when a read ended with the device's failure.
    std::atomic<int> m_nImportDeviceStatus{0};
    // A record of the current read that could not be kept (too large, or not stored).
    std::atomic<bool> m_bRecordLost{false};

    mutable std::mutex m_mutex; // the lists and the queue below, and the wait
    std::condition_variable m_cv;
    std::deque<tagCardParamInfo> m_queue; // staged cards the importing thread has yet to store
    std::mutex m_runMutex;                // one import at a time
    int m_nRetryMs = 1500;
    int64_t m_nNextCode = 1;
};

} // namespace Doorward
