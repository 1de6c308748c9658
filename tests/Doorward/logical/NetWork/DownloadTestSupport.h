#pragma once

#include "AccessDBTestSupport.h"

#include "Site/Site.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/NetWork/AccessDownLoadMgr.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DoorwardTest {

// Keeps every download notice as the notification loop delivers it.
class CDownloadNotices : public Doorward::CDoorAccessDownloadMgrObserver {
public:
    void OnNotify(const Param& param) override;
    std::vector<Param> Of(int kind) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Param> m_params;
};

// Keeps every notice of a subject as the notification loop delivers it.
template <class Observer> class CKeptNotices : public Observer {
public:
    using Param = typename Observer::Param;
    void OnNotify(const Param& param) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_params.push_back(param);
    }
    std::vector<Param> All() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_params;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_params.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Param> m_params;
};

// A simulated site with controller "dev-A" (doors 1 and 2), door station "dev-S" and the
// host's device and group managers; a fresh database with persons, cards and one access
// group "grp-1" holding door 1 of dev-A; the download manager and the stores made anew.
class CDownloadTest : public CAccessDBTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a person with one card (card GUID "c-<n>", number "<n>", password "pw<n>").
    void AddCard(int n, bool bindFace = false, int fingers = 0);
    // Adds the card's row for the group on the device.
    void AddRow(int n, const std::string& device, int doorMask = 1, int downStatus = 2, int removeFlag = 0,
                const std::string& group = std::string());
    // Removal rows on dev-A for cards from..to-1 (one transaction; 1,000 of them fill a batch).
    void AddRemovalRows(int from, int to);
    // Loads the stores after the persons and cards are in, and makes the access group with
    // door 1 of dev-A (DoorID 101) and the given persons; its GUID is m_group.
    void LoadStores(const std::vector<int>& persons);
    // Every reply has been handled and every notice delivered (watchdogs fail the test).
    void Settle();
    int RowStatus(int n, const std::string& device, const char* column, const std::string& group = std::string());
    std::string m_group;
    // The site's devices, as SetUp loads them.
    Site::SiteLayout m_layout;

    Doorward::CDoorAccessDownloadMgr& Mgr() { return *Doorward::CDoorAccessDownloadMgr::Instance(); }
    Site::CSite& Site() { return Site::CSite::Instance(); }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<Viewhub::CGroupManager> m_groups;
    CDownloadNotices m_notices;
};

} // namespace DoorwardTest
