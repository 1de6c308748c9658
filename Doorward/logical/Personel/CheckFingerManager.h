#pragma once

#include "Keel/Singleton.h"
#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/IPersonelObserver.h"

#include <QLibrary>
#include <QString>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Doorward {

// Tells whether a newly collected fingerprint is already enrolled. Every stored 512-byte
// template lies decoded in one contiguous buffer, kept in step with the person store by its
// notices (only the slots of a changed person are rewritten), and a run-time comparison module
// compares a probe against the buffer. A check reads the buffer, its count and the matches
// under one lock, so the reported holders are those the compared slots held.
class CCheckFingerManager : public orvane::IPersonelManagerObserver, public orvane::IPersonelObserver {
    friend class Keel::CSingleton<CCheckFingerManager>;

public:
    static constexpr int kTemplateSize = 512;
    static constexpr int kBlockTemplates = 10240;
    static constexpr int kMaxResults = 200;
    // The comparison module's entry: probe, templates, count, level, results[200], result count.
    using CheckFunc = int (*)(unsigned char*, unsigned char*, int, int, int*, int*);

    bool CheckFingerDumplicate(unsigned char* probe);
    bool CheckFingerDumplicate(unsigned char* probe, unsigned char* templates, int count);
    int GetErrorCode() const { return m_nErrorCode; }
    // Holder and finger of every match of the last check against the stored templates, as
    // the compared slots held them; appended.
    template <class List> void GetDuplicates(List& out) const
    {
        for (const auto& match : m_vecMatches)
            out.push_back(match);
    }
    static QString GetCheckErrorText(int code);

    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelObserver::Param& param) override;

    // Where the comparison module is looked for: beside the program, by absolute path only.
    static QString ModulePath();
    int CachedCount() const;
    // For tests: a comparison entry in place of the module (null: as if none were found).
    void SetCheckFunc(CheckFunc func) { m_pCheck = func; }

private:
    CCheckFingerManager();
    virtual ~CCheckFingerManager();

    struct Slot {
        std::string holder;
        int finger = 0;
    };
    void ResolveCheckFunc();
    void ManagerInit();
    // Rewrites the person's slots from what the store holds now (none when the person is gone).
    void RefreshHolderLocked(const std::string& holder);
    void RemoveHolderLocked(const std::string& holder);
    void AppendLocked(const std::string& holder, int finger, const std::string& content);
    bool RunCheck(unsigned char* probe, unsigned char* templates, int count, bool fromCache);

    mutable std::mutex m_mutex; // the slots and the buffer
    std::vector<Slot> m_vecSlots;
    std::vector<unsigned char> m_vecBuffer; // slot i at 512 * i, grown in blocks
    std::map<std::pair<std::string, int>, size_t> m_mapSlot;
    std::set<std::string> m_setObserved;

    QLibrary m_library;
    CheckFunc m_pCheck = nullptr;
    int m_arrResults[kMaxResults] = {};
    int m_nResultCount = 0;
    int m_nErrorCode = 0;
    std::vector<std::pair<std::string, int>> m_vecMatches;
};

} // namespace Doorward
