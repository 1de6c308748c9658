// The entity base, counted references, the observer list with its three ways to leave, the
// deferred destruction of removed entities, the once-only manager base and the QObject
// singleton holder.
#include "logical/BaseManager.h"
#include "logical/DestroyEntityTask.h"
#include "logical/Entity.h"
#include "logical/ObserverableWrap.h"
#include "logical/RefPtr.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/IBaseObserver.h"

#include "Keel/MessageLoopForNotify.h"

#include <QObject>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Doorward::CDestroyEntityTask;
using Doorward::CEntity;
using Doorward::CRefPtr;
using Keel::CMessageLoopForNotify;

// An upper limit of 30 seconds, not a delay: a wait for a result ends as soon as the result is
// there.
constexpr int kWaitMs = 30000;

class ITestObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int nType = 0;
        std::string strText;
    };
    virtual void OnNotify(const Param& param) = 0;

protected:
    // Protected, so code that holds only an ITestObserver pointer cannot delete the observer; its
    // lifetime stays with whoever created it.
    ~ITestObserver() = default;
};

// What became of entities, read after the loop has settled.
struct DeathLog {
    // A subject may die on the loop thread while the test reads the log, so the fields are
    // guarded. The log has to outlive each subject that points to it.
    std::mutex mutex;
    int deaths = 0;
    bool diedOnLoop = false;
};

// Joins a counted entity with an observer list. The private destructor rules out stack objects and
// a direct delete from the tests, so a subject ends through its reference count.
class CTestSubject : public CEntity, public Doorward::CObserverableWrap<CTestSubject, ITestObserver> {
public:
    explicit CTestSubject(const std::string& key, DeathLog* log = nullptr) : CEntity(key), m_pLog(log) {}

    void Announce(int type, const std::string& text = std::string())
    {
        ITestObserver::Param p;
        p.nType = type;
        p.strText = text;
        // Checks only that the notice was queued. Observers are called later on the loop thread,
        // so the tests flush before they read what arrived.
        EXPECT_TRUE(PostNotification(p));
    }

private:
    ~CTestSubject() override
    {
        if (!m_pLog)
            return;
        std::lock_guard<std::mutex> lock(m_pLog->mutex);
        ++m_pLog->deaths;
        m_pLog->diedOnLoop = CMessageLoopForNotify::Instance()->IsLoopThread();
    }

    // Not owned, and null when a test does not follow the subject's death.
    DeathLog* m_pLog;
};

// Records what it was told, on the loop thread; the test reads after a flush.
class CRecorder : public ITestObserver {
public:
    void OnNotify(const Param& param) override
    {
        // The lock is held while m_onNotify runs. A callback must not call Types() on its own
        // recorder, since std::mutex is not recursive, and another thread calling Types() waits
        // until the callback returns.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_types.push_back(param.nType);
        if (m_onNotify)
            m_onNotify(param);
    }
    std::vector<int> Types()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_types;
    }
    // The tests set this before registering the recorder, as the assignment itself takes no lock.
    std::function<void(const Param&)> m_onNotify;

private:
    std::mutex m_mutex;
    std::vector<int> m_types;
};

bool Flush()
{
    return CMessageLoopForNotify::Instance()->Flush(kWaitMs);
}

// A gate a delivery waits at until the test opens it.
struct Gate {
    // A promise can be set only once and a second set_value throws, so a gate serves a single
    // hold.
    std::promise<void> reached;
    std::promise<void> open;
    // Initialised from open and therefore declared after it, since members are initialised in the
    // order of declaration.
    std::shared_future<void> opened{open.get_future().share()};
};

class EntityBaseTest : public ::testing::Test {
protected:
    // Lets the loop run dry, so that no delivery or deferred destruction from one test reaches
    // into the next.
    void TearDown() override { EXPECT_TRUE(CMessageLoopForNotify::Instance()->WaitIdle(kWaitMs)); }
};

TEST_F(EntityBaseTest, RegistrationCountsAndUnregisterRemovesOneEntry)
{
    struct Row {
        const char* name;
        int registrations;
        int unregistrations;
        std::vector<int> expected; // kinds received from notices 1 and 2
    };
    // The list keeps one entry per registration, and an unregister takes away one: two
    // registrations less one still deliver each notice once. The order 1, 1, 2, 2 shows that a
    // notice goes to all entries before the next one starts. Unregistering an observer that is no
    // longer listed still returns true, as the last row's three calls show.
    const Row rows[] = {
        {"once", 1, 0, {1, 2}},
        {"twice gives every notice twice", 2, 0, {1, 1, 2, 2}},
        {"twice then one unregister", 2, 1, {1, 2}},
        {"once then unregistered", 1, 1, {}},
        {"unregistering more than registered", 1, 3, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<CTestSubject> subject(new CTestSubject("S"));
        CRecorder observer;
        for (int i = 0; i < row.registrations; ++i)
            EXPECT_TRUE(subject->RegisterObserver(&observer));
        for (int i = 0; i < row.unregistrations; ++i)
            EXPECT_TRUE(subject->UnregisterObserver(&observer));
        subject->Announce(1);
        subject->Announce(2);
        ASSERT_TRUE(Flush());
        EXPECT_EQ(observer.Types(), row.expected);
    }
}

TEST_F(EntityBaseTest, NullObserversAreRefused)
{
    CRefPtr<CTestSubject> subject(new CTestSubject("S"));
    EXPECT_FALSE(subject->RegisterObserver(nullptr));
    EXPECT_FALSE(subject->UnregisterObserver(nullptr));
    // For null this returns true while the other two return false, so true here does not mean that
    // an entry was removed.
    EXPECT_TRUE(subject->SyncUnregisterObserver(nullptr));
}

// An observer that leaves inside its own OnNotify gets nothing more, and the walk goes on with
// the observers after it. Each row leaves by one of the three ways.
TEST_F(EntityBaseTest, LeavingInsideOwnNoticeStopsLaterNotices)
{
    enum class Way { Deferred, Sync, ThenRegisterAnother };
    struct Row {
        const char* name;
        Way way;
    };
    const Row rows[] = {
        {"UnregisterObserver", Way::Deferred},
        {"SyncUnregisterObserver does not wait for its own delivery", Way::Sync},
        {"registering inside a notice takes effect", Way::ThenRegisterAnother},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<CTestSubject> subject(new CTestSubject("S"));
        CRecorder leaver, after, late;
        // Runs on the loop thread in the middle of the walk over the observers, so the list
        // changes while it is being used.
        leaver.m_onNotify = [&](const ITestObserver::Param&) {
            if (row.way == Way::Sync)
                subject->SyncUnregisterObserver(&leaver);
            else
                subject->UnregisterObserver(&leaver);
            if (row.way == Way::ThenRegisterAnother)
                subject->RegisterObserver(&late);
        };
        subject->RegisterObserver(&leaver);
        subject->RegisterObserver(&after);
        subject->Announce(1);
        subject->Announce(2);
        ASSERT_TRUE(Flush());
        // Notice 2 may already be queued when the leaver goes, so its leaving has to be looked at
        // on delivery, not on posting.
        EXPECT_EQ(leaver.Types(), std::vector<int>{1});
        EXPECT_EQ(after.Types(), (std::vector<int>{1, 2}));
        if (row.way == Way::ThenRegisterAnother) {
            // The new observer joins while notice 1 is being delivered and still receives it,
            // because the walk goes on to entries added behind the current one.
            EXPECT_EQ(late.Types(), (std::vector<int>{1, 2}));
        }
    }
}

// While a delivery is held inside the first observer, another thread unregisters the second:
// the call does not wait, the walk skips the second, and it stays gone.
TEST_F(EntityBaseTest, UnregisterFromAnotherThreadDuringDeliveryDoesNotWaitAndSkips)
{
    CRefPtr<CTestSubject> subject(new CTestSubject("S"));
    CRecorder holder, skipped;
    Gate gate;
    std::atomic<int> holds{0};
    holder.m_onNotify = [&](const ITestObserver::Param&) {
        // Only the first notice is held. The gate can be used once, so notice 2 must pass straight
        // through.
        if (holds++ == 0) {
            gate.reached.set_value();
            gate.opened.wait();
        }
    };
    subject->RegisterObserver(&holder);
    subject->RegisterObserver(&skipped);
    subject->Announce(1);
    // From here the loop thread stands inside the first observer and has not yet reached the
    // second.
    gate.reached.get_future().wait();

    // Runs on a thread of its own, so that the wait for it can be given a limit.
    auto unregistered = std::async(std::launch::async, [&] { return subject->UnregisterObserver(&skipped); });
    ASSERT_EQ(unregistered.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready)
        << "UnregisterObserver waited for the running delivery";
    EXPECT_TRUE(unregistered.get());
    gate.open.set_value();

    // A second notice shows that the entry is really gone and was not merely passed over by the
    // walk that was under way.
    subject->Announce(2);
    ASSERT_TRUE(Flush());
    EXPECT_EQ(holder.Types(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(skipped.Types().empty());
}

// SyncUnregisterObserver from another thread returns only after the running delivery has
// finished, so a dying observer is never called afterwards.
TEST_F(EntityBaseTest, SyncUnregisterWaitsForRunningDelivery)
{
    CRefPtr<CTestSubject> subject(new CTestSubject("S"));
    CRecorder observer;
    Gate gate;
    std::atomic<bool> syncCalled{false}, syncReturned{false}, returnedDuringDelivery{false};
    observer.m_onNotify = [&](const ITestObserver::Param& p) {
        // Notice 1 alone uses the gate; a later one, should it arrive, is just recorded and would
        // show in the final comparison.
        if (p.nType != 1)
            return;
        gate.reached.set_value();
        gate.opened.wait();
        // Give a non-waiting implementation every chance to return before the delivery ends.
        for (int i = 0; i < 10000 && !syncReturned.load(); ++i)
            std::this_thread::yield();
        // The flag is set right after the unregister call returns. Seeing it here would mean that
        // the call came back while this delivery was still running.
        returnedDuringDelivery = syncReturned.load();
    };
    subject->RegisterObserver(&observer);
    subject->Announce(1);
    gate.reached.get_future().wait();

    std::thread leaver([&] {
        syncCalled = true;
        EXPECT_TRUE(subject->SyncUnregisterObserver(&observer));
        syncReturned = true;
    });
    // The gate opens only once the other thread is about to make its call. That flag is set before
    // the call itself, and the yields in the callback leave time for the call to begin.
    while (!syncCalled.load())
        std::this_thread::yield();
    gate.open.set_value();
    leaver.join();

    // Posted after the call has returned, so the observer must never see it.
    subject->Announce(2);
    ASSERT_TRUE(Flush());
    EXPECT_FALSE(returnedDuringDelivery.load());
    EXPECT_EQ(observer.Types(), std::vector<int>{1});
}

// A notice whose subject died before the loop ran it reaches nobody.
TEST_F(EntityBaseTest, DeadSubjectDeliversNothing)
{
    CRecorder observer;
    DeathLog log;
    // With the loop paused, the notice stays queued until the block below has dropped the last
    // reference to its subject.
    CMessageLoopForNotify::Instance()->Pause();
    {
        CRefPtr<CTestSubject> subject(new CTestSubject("S", &log));
        subject->RegisterObserver(&observer);
        subject->Announce(1);
    }
    CMessageLoopForNotify::Instance()->Resume();
    ASSERT_TRUE(Flush());
    // A queued notice does not keep its subject alive: the subject is gone and the notice finds
    // nobody to speak for.
    EXPECT_EQ(log.deaths, 1);
    EXPECT_TRUE(observer.Types().empty());
}

TEST_F(EntityBaseTest, SelfAssignmentKeepsTheObjectAndLastReleaseDeletesOnce)
{
    DeathLog log;
    CTestSubject* raw = new CTestSubject("S", &log);
    CRefPtr<CTestSubject> ref(raw);
    CRefPtr<CTestSubject>& alias = ref;
    // The count is 1 here, so an assignment that released the old object before taking the new one
    // would delete the very object it is about to hold. The next line tries the same with a raw
    // pointer.
    ref = alias;
    ref = raw;
    EXPECT_EQ(ref.get(), raw);
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(raw->GetKey(), "S");
    {
        // A reference to the base type shares the same count, which goes to 2 and falls back to 1
        // when the block ends.
        CRefPtr<CEntity> copy(ref);
        EXPECT_EQ(raw->GetRefCount(), 2);
    }
    EXPECT_EQ(log.deaths, 0);
    ref = nullptr;
    // Dropping the last reference deletes at once on the calling thread; no loop run is needed,
    // unlike with the destroy task.
    EXPECT_EQ(log.deaths, 1);
}

TEST_F(EntityBaseTest, FreshEntityIsValidWithoutRowNumberUntilInvalidated)
{
    CRefPtr<CTestSubject> e(new CTestSubject("K"));
    EXPECT_TRUE(e->IsValid());
    // -1 stands for no row number.
    EXPECT_EQ(e->GetRowNumber(), -1);
    e->SetRowNumber(17);
    EXPECT_EQ(e->GetRowNumber(), 17);
    e->Invalidate();
    // A second call changes nothing more; the entity stays invalid and its key can still be read.
    e->Invalidate();
    EXPECT_FALSE(e->IsValid());
    EXPECT_EQ(e->GetKey(), "K");
}

// A removed entity stays whole and invalid while a holder keeps it; once the holder lets go it
// is deleted exactly once, on the notification loop's thread.
TEST_F(EntityBaseTest, RemovedEntityDiesOnceOnTheLoopAfterTheLastHolder)
{
    struct Row {
        const char* name;
        bool holderKeepsIt;
    };
    const Row rows[] = {{"nobody else holds it", false}, {"a page still holds it", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeathLog log;
        // Plays the second holder. It is declared after the log, so it is destroyed first and the
        // log outlives the subject.
        CRefPtr<CTestSubject> page;
        {
            CRefPtr<CTestSubject> store(new CTestSubject("S", &log));
            if (row.holderKeepsIt)
                page = store;
            ASSERT_TRUE(CDestroyEntityTask::Post(store));
            // The entity is already invalid when Post returns, although the store still holds a
            // reference to it.
            EXPECT_FALSE(store->IsValid());
        }
        if (row.holderKeepsIt) {
            // Gives the task a chance to run while the page holds the entity; the count of 0 shows
            // that it waits.
            ASSERT_TRUE(Flush());
            {
                std::lock_guard<std::mutex> lock(log.mutex);
                EXPECT_EQ(log.deaths, 0);
            }
            EXPECT_FALSE(page->IsValid());
            EXPECT_EQ(page->GetKey(), "S");
            page = nullptr;
        }
        // Waits for the loop to be idle, not just flushed, because the deferred task may need a
        // further run after the page has let go.
        ASSERT_TRUE(CMessageLoopForNotify::Instance()->WaitIdle(kWaitMs));
        std::lock_guard<std::mutex> lock(log.mutex);
        EXPECT_EQ(log.deaths, 1);
        EXPECT_TRUE(log.diedOnLoop);
    }
}

TEST_F(EntityBaseTest, DestroyTaskWithoutEntityFinishesOnFirstRun)
{
    CDestroyEntityTask task{CRefPtr<CEntity>()};
    // A new task reports a delay even without an entity; its first run is what ends it.
    EXPECT_TRUE(task.IsStillDelay());
    task.Run();
    EXPECT_FALSE(task.IsStillDelay());

    DeathLog log;
    CRefPtr<CEntity> held(new CTestSubject("S", &log));
    {
        CDestroyEntityTask pending(held);
        pending.Run();
        // The reference in held keeps the task from finishing, but the run has already invalidated
        // the entity.
        EXPECT_TRUE(pending.IsStillDelay());
        EXPECT_FALSE(held->IsValid());
    }
    // Destroying the unfinished task gives up only its own reference, so the entity lives on in
    // held.
    EXPECT_EQ(log.deaths, 0);
}

class CCountingManager : public Doorward::CBaseManager {
public:
    // Used up in order, one answer per call; calls beyond the end of the list succeed.
    std::vector<bool> initResults; // answers of the private start, one per call
    bool uninitResult = true;
    int initCalls = 0;
    int uninitCalls = 0;

protected:
    bool InitManagerPrivate() override
    {
        const size_t i = static_cast<size_t>(initCalls++);
        return i < initResults.size() ? initResults[i] : true;
    }
    bool UnInitManagerPrivate() override
    {
        ++uninitCalls;
        return uninitResult;
    }
};

TEST(BaseManagerTest, StartsAndStopsOnce)
{
    struct Row {
        const char* name;
        std::string steps; // I = Init, U = UnInit
        std::vector<bool> initResults;
        bool uninitResult;
        std::vector<bool> expected;
        int initCalls, uninitCalls;
        bool initialisedAfter;
    };
    // In "II" the second Init returns false without reaching the private start, so initCalls stays
    // 1. With {false, true} the first start fails and leaves the manager stopped, so the second
    // one does reach it and the count is 2. In "IUU" the private stop fails, yet the manager
    // counts as stopped: the second UnInit returns false without calling it again.
    const Row rows[] = {
        {"init twice", "II", {}, true, {true, false}, 1, 0, true},
        {"uninit without init", "U", {}, true, {false}, 0, 0, false},
        {"failed start is tried again", "II", {false, true}, true, {false, true}, 2, 0, true},
        {"failed start cannot be stopped", "IU", {false}, true, {false, false}, 1, 0, false},
        {"stop then start again", "IUI", {}, true, {true, true, true}, 2, 1, true},
        {"failed stop still counts as stopped", "IUU", {}, false, {true, false, false}, 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCountingManager m;
        m.initResults = row.initResults;
        m.uninitResult = row.uninitResult;
        std::vector<bool> results;
        for (char step : row.steps)
            results.push_back(step == 'I' ? m.Init() : m.UnInit());
        EXPECT_EQ(results, row.expected);
        // A refused step and a failed one both return false; the call counts tell them apart.
        EXPECT_EQ(m.initCalls, row.initCalls);
        EXPECT_EQ(m.uninitCalls, row.uninitCalls);
        EXPECT_EQ(m.IsInit(), row.initialisedAfter);
    }
}

class CSingletonObject : public QObject {
public:
    explicit CSingletonObject(QObject* parent) : QObject(parent) {}
};

TEST(ObjectSingletonTest, InstanceFollowsCreationDestructionAndTheParent)
{
    using Holder = TesselGUIToolkit::CObjectSingleton<CSingletonObject>;
    EXPECT_EQ(Holder::Instance(), nullptr);
    Holder::DestroyInstance(); // nothing to destroy

    auto* parent = new QObject;
    CSingletonObject* first = Holder::CreateInstance(parent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), parent);
    // With an instance in place, a further create returns it and ignores the parent it is given:
    // the old parent still takes the object along when it is deleted below.
    EXPECT_EQ(Holder::CreateInstance(nullptr), first);
    EXPECT_EQ(Holder::Instance(), first);

    delete parent; // takes the instance with it
    // Qt deletes children together with their parent, outside the holder's control. The holder
    // must then answer null and not a dangling pointer, and the destroy that follows has nothing
    // left to delete.
    EXPECT_EQ(Holder::Instance(), nullptr);
    Holder::DestroyInstance();

    // After the first instance is gone the holder can create another. Without a parent it is ended
    // by DestroyInstance, which leaves the holder empty again.
    CSingletonObject* second = Holder::CreateInstance(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Holder::Instance(), second);
    Holder::DestroyInstance();
    EXPECT_EQ(Holder::Instance(), nullptr);
}

} // namespace
