// The host's resource groups: door lookups, counted group handles, and notices that arrive
// on the host's own notification thread, in order, with unregistering waiting for a delivery
// under way.
#include "Viewhub/GroupManager.h"
#include "Viewhub/HostNotifyThread.h"

#include "Keel/MessageLoopForNotify.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Viewhub::CGroupManager;

// Leaves iGroupID and strGroupName unset, so a lookup that reports them must have got them from
// the manager and not from the door that was passed in.
GroupResourceInfo Door(int doorId, int doorNo, const std::string& name, const std::string& device)
{
    GroupResourceInfo door;
    door.iDoorID = doorId;
    door.iDoorNo = doorNo;
    door.strName = name;
    door.strDeviceGUID = device;
    return door;
}

TEST(GroupManagerTest, DoorsAreFoundByTheirIdInTheFirstGroupHoldingThem)
{
    CGroupManager groups;
    ASSERT_TRUE(groups.AddGroup(1, "Hall"));
    ASSERT_TRUE(groups.AddGroup(2, "Wing"));
    // A taken id is refused even with a new name, and the first name stays: the first row below
    // still expects "Hall" for group 1.
    EXPECT_FALSE(groups.AddGroup(1, "again"));
    ASSERT_TRUE(groups.AddDoorResource(1, Door(10, 3, "Front", "DEV-A")));
    // The same door id may sit in several groups. Only a repeat within one group, or a group id
    // that doesn't exist, is refused, as the two EXPECT_FALSE lines below check.
    ASSERT_TRUE(groups.AddDoorResource(2, Door(10, 3, "Front", "DEV-A")));
    ASSERT_TRUE(groups.AddDoorResource(2, Door(11, 1, "Back", "DEV-B")));
    EXPECT_FALSE(groups.AddDoorResource(2, Door(11, 1, "Back", "DEV-B")));
    EXPECT_FALSE(groups.AddDoorResource(9, Door(12, 1, "Nowhere", "DEV-B")));

    struct Row {
        const char* name;
        std::function<void()> edit;
        int doorId;
        bool found;
        int groupId = 0; // when found
        int doorNo = 0;
    };
    // Rows share one manager and their edits add up, so their order matters. Door 10 starts in
    // groups 1 and 2 and is found in 1; once it leaves group 1 the lookup gives group 2, and once
    // group 2 is removed it gives nothing.
    const Row rows[] = {
        {"in two groups: the first", [] {}, 10, true, 1, 3},
        {"in one group", [] {}, 11, true, 2, 1},
        {"unknown", [] {}, 99, false},
        {"left the first group", [&] { ASSERT_TRUE(groups.RemoveDoorResource(1, 10)); }, 10, true, 2, 3},
        {"its last group removed", [&] { ASSERT_TRUE(groups.RemoveGroup(2)); }, 10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.edit();
        // Filled with values no stored door has, so a failed lookup can be seen to leave the
        // caller's struct alone, and a successful one to overwrite it.
        GroupResourceInfo out = Door(-7, -7, "caller's", "");
        ASSERT_EQ(row.found, groups.GetGroupResourceInfo(row.doorId, out));
        if (!row.found) {
            EXPECT_EQ("caller's", out.strName);
            EXPECT_EQ(-7, out.iDoorNo);
            continue;
        }
        EXPECT_EQ(row.doorId, out.iDoorID);
        EXPECT_EQ(row.doorNo, out.iDoorNo);
        EXPECT_EQ(row.groupId, out.iGroupID);
        EXPECT_EQ(row.groupId == 1 ? "Hall" : "Wing", out.strGroupName);
    }
    EXPECT_FALSE(groups.RemoveGroup(2));
    std::vector<GroupResourceInfo> doors;
    // Group 1 lost its only door in the rows above but still exists, so the call succeeds with an
    // empty list. Group 2 is gone, so the same call fails.
    EXPECT_TRUE(groups.GetGroupResources(1, doors));
    EXPECT_TRUE(doors.empty());
    EXPECT_FALSE(groups.GetGroupResources(2, doors));
    EXPECT_TRUE(Viewhub::test::FlushNotifications());
}

TEST(GroupManagerTest, EveryHandleIsCountedUntilItComesBackOnce)
{
    CGroupManager groups;
    ASSERT_TRUE(groups.AddGroup(1, "Hall"));
    ASSERT_TRUE(groups.AddGroup(2, "Wing"));
    std::vector<orvane::IResourceGroup*> all;
    ASSERT_TRUE(groups.GetAllGroups(all));
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(1, all[0]->GetGroupID());
    EXPECT_EQ("Wing", all[1]->GetGroupName());
    orvane::IResourceGroup* found = groups.FindGroup(2);
    ASSERT_TRUE(found);
    EXPECT_EQ(nullptr, groups.FindGroup(3));
    // Two handles from GetAllGroups plus one from FindGroup. Group 2 is held twice and counts
    // twice, while the failed search for group 3 adds nothing.
    EXPECT_EQ(3, groups.GetLiveHandleCount());

    for (orvane::IResourceGroup* handle : all)
        groups.ReleaseGroup(handle);
    // Null is accepted and changes neither count: one handle is still live afterwards and no bad
    // release is recorded.
    groups.ReleaseGroup(nullptr);
    EXPECT_EQ(1, groups.GetLiveHandleCount());
    groups.ReleaseGroup(found);
    EXPECT_EQ(0, groups.GetLiveHandleCount());
    EXPECT_EQ(0, groups.GetBadReleaseCount());
    groups.ReleaseGroup(found); // a second time: noticed, not freed again
    EXPECT_EQ(1, groups.GetBadReleaseCount());
    EXPECT_TRUE(Viewhub::test::FlushNotifications());
}

// Records notices with the thread they came on.
class CGroupSpy : public orvane::IGroupManagerObserver, public orvane::IGroupObserver {
public:
    void OnNotify(const orvane::IGroupManagerObserver::Param& p) override { Record(p.nStateType, p.nChildAreaID); }
    void OnNotify(const orvane::IGroupObserver::Param& p) override { Record(p.nStateType, p.nRegionInputID); }

    std::vector<std::pair<int, int>> Notices()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_notices;
    }
    bool AllOnHostThread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_allOnHostThread;
    }

private:
    // Both OnNotify overloads end here, so one spy can watch the manager or a group and keeps
    // (state, id) pairs in order of arrival. The thread check is sticky: a single notice on a
    // wrong thread leaves the flag false for good.
    void Record(int state, int id)
    {
        const bool host = Viewhub::CHostNotifyThread::Instance()->IsNotifyThread() &&
                          !Keel::CMessageLoopForNotify::Instance()->IsLoopThread() &&
                          std::this_thread::get_id() != m_gui;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.emplace_back(state, id);
        m_allOnHostThread = m_allOnHostThread && host;
    }

    // Taken when the spy is constructed, so the spy has to be created on the test's own thread for
    // the comparison in Record to mean anything.
    const std::thread::id m_gui = std::this_thread::get_id();
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_notices;
    bool m_allOnHostThread = true;
};

TEST(GroupManagerTest, NoticesArriveInOrderOnTheHostsNotificationThread)
{
    CGroupManager groups;
    CGroupSpy managerSpy;
    CGroupSpy groupSpy;
    ASSERT_TRUE(groups.RegisterObserver(&managerSpy));
    EXPECT_FALSE(groups.RegisterObserver(nullptr));
    ASSERT_TRUE(groups.AddGroup(1, "Hall"));
    // This handle is kept past RemoveGroup(1) and stays usable until ReleaseGroup, which is why
    // the group's observer can still be unregistered through it.
    orvane::IResourceGroup* hall = groups.FindGroup(1);
    ASSERT_TRUE(hall);
    ASSERT_TRUE(hall->RegisterObserver(&groupSpy));
    ASSERT_TRUE(groups.AddDoorResource(1, Door(10, 1, "Front", "DEV-A")));
    ASSERT_TRUE(groups.AddDoorResource(1, Door(11, 2, "Back", "DEV-A")));
    ASSERT_TRUE(groups.AddGroup(2, "Wing"));
    ASSERT_TRUE(groups.RemoveDoorResource(1, 11));
    ASSERT_TRUE(groups.RemoveGroup(1));
    // A group that is gone takes no new observers, but its old ones can still leave.
    EXPECT_FALSE(hall->RegisterObserver(&managerSpy));
    // Delivery happens on another thread, so the queue has to be drained before the recorded
    // notices are compared.
    ASSERT_TRUE(Viewhub::test::FlushNotifications());
    EXPECT_TRUE(hall->UnregisterObserver(&groupSpy));
    groups.ReleaseGroup(hall);

    // One pair for each change to the set of groups, in call order: adding 1, adding 2, removing
    // 1. Door changes don't reach the manager's observer.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {5, 1}}), managerSpy.Notices());
    // Only the removal of door 11 shows up. Door 10 never appears, so adding a door sends this
    // observer nothing, and neither does removing the whole group.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{21, 11}}), groupSpy.Notices());
    EXPECT_TRUE(managerSpy.AllOnHostThread());
    EXPECT_TRUE(groupSpy.AllOnHostThread());

    ASSERT_TRUE(groups.UnregisterObserver(&managerSpy));
    EXPECT_FALSE(groups.UnregisterObserver(&managerSpy));
    ASSERT_TRUE(groups.AddGroup(3, "Yard"));
    ASSERT_TRUE(Viewhub::test::FlushNotifications());
    // Still the three from before: the flush gave a notice for group 3 time to arrive, and none
    // did.
    EXPECT_EQ(3u, managerSpy.Notices().size());
}

// Blocks inside its first notice until the test lets it go, and can leave from inside a
// notice.
class CBlockingSpy : public orvane::IGroupManagerObserver {
public:
    // With no manager given, the spy blocks in its notice; with one, it unregisters itself from
    // within the notice and never blocks.
    explicit CBlockingSpy(CGroupManager* leaveFrom = nullptr) : m_pLeaveFrom(leaveFrom) {}

    void OnNotify(const Param&) override
    {
        if (m_pLeaveFrom) {
            // From inside a delivery: must not wait for itself.
            m_bLeftInside = m_pLeaveFrom->UnregisterObserver(this);
            ++m_nCalls;
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_nCalls;
        m_bEntered = true;
        m_changed.notify_all();
        // Waiting gives up the mutex, so WaitEntered, Go and Finished can take it while the notice
        // is held open. The predicate also covers a Go that comes first, and m_bGo stays set, so
        // later notices wouldn't block.
        m_changed.wait(lock, [&] { return m_bGo; });
        m_bFinished = true;
    }

    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_bEntered; });
    }
    void Go()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bGo = true;
        m_changed.notify_all();
    }
    bool Finished()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bFinished;
    }

    CGroupManager* m_pLeaveFrom;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bEntered = false;
    bool m_bGo = false;
    bool m_bFinished = false;
    bool m_bLeftInside = false;
    int m_nCalls = 0;
};

TEST(GroupManagerTest, UnregisteringWaitsForADeliveryUnderWayExceptFromInsideIt)
{
    CGroupManager groups;
    CBlockingSpy blocking;
    ASSERT_TRUE(groups.RegisterObserver(&blocking));
    ASSERT_TRUE(groups.AddGroup(1, "Hall"));
    // The leaver may start only once the notice is being delivered; otherwise it could unregister
    // before the delivery began, and there would be nothing to wait for.
    blocking.WaitEntered();

    std::atomic<bool> returned{false};
    // A plain bool is enough, because the leaver writes it and the test reads it only after join.
    // The flag polled by the loop below has to be atomic.
    bool finishedWhenReturned = false;
    std::thread leaver([&] {
        groups.UnregisterObserver(&blocking);
        finishedWhenReturned = blocking.Finished();
        returned = true;
    });
    // The delivery goes on once the leaver waits for it, or has come back without waiting.
    while (groups.GetWaitingUnregisters() == 0 && !returned)
        std::this_thread::yield();
    blocking.Go();
    leaver.join();
    EXPECT_TRUE(finishedWhenReturned) << "UnregisterObserver returned while its observer was still being called";

    CBlockingSpy leaving(&groups);
    ASSERT_TRUE(groups.RegisterObserver(&leaving));
    ASSERT_TRUE(groups.AddGroup(2, "Wing"));
    // The notice for group 2 makes the spy leave, so this one must not reach it, even if it was
    // queued before the spy left. That keeps m_nCalls at 1.
    ASSERT_TRUE(groups.AddGroup(3, "Yard"));
    ASSERT_TRUE(Viewhub::test::FlushNotifications());
    EXPECT_TRUE(leaving.m_bLeftInside);
    EXPECT_EQ(1, leaving.m_nCalls);
    // The first spy saw group 1 only, since it had left before groups 2 and 3 were added.
    EXPECT_EQ(1, blocking.m_nCalls);
}

} // namespace
