#include "Keel/RefCounted.h"
#include "Keel/ScopedRefptr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Counts its deletions in a counter that outlives it.
class CCounted : public Keel::CRefCountedThreadSafe<CCounted> {
public:
    explicit CCounted(std::atomic<int>& deletes) : m_deletes(deletes) {}
    virtual ~CCounted() { ++m_deletes; }

    Keel::CScopedRefptr<CCounted> child;

private:
    std::atomic<int>& m_deletes;
};

class CDerived : public CCounted {
public:
    CDerived(std::atomic<int>& deletes, std::atomic<int>& derivedDeletes)
        : CCounted(deletes), m_derivedDeletes(derivedDeletes)
    {
    }
    ~CDerived() override { ++m_derivedDeletes; }

private:
    std::atomic<int>& m_derivedDeletes;
};

using Ptr = Keel::CScopedRefptr<CCounted>;

struct CBareCount : Keel::details::CRefCountedThreadSafeBase {};

std::atomic<int> g_traitsDestructs{0};
class CTraced;
struct CCountingTraits {
    static void Destruct(const CTraced* p);
};
class CTraced : public Keel::CRefCountedThreadSafe<CTraced, CCountingTraits> {};
void CCountingTraits::Destruct(const CTraced* p)
{
    ++g_traitsDestructs;
    delete p;
}

} // namespace

TEST(KeelRefCountTest, BaseCountStartsAtZeroAndReportsTheLastRelease)
{
    CBareCount c;
    EXPECT_EQ(c.GetRefCount(), 0);
    c.AddRef();
    EXPECT_TRUE(c.HasOneRef());
    c.AddRef();
    EXPECT_EQ(c.GetRefCount(), 2);
    EXPECT_FALSE(c.HasOneRef());
    EXPECT_FALSE(c.Release());
    EXPECT_TRUE(c.HasOneRef());
    EXPECT_TRUE(c.Release());
    EXPECT_EQ(c.GetRefCount(), 0);
}

TEST(KeelRefCountTest, CopiesCountAndTheLastReleaseDeletesOnce)
{
    std::atomic<int> deletes{0};
    auto* raw = new CCounted(deletes);
    {
        Ptr a(raw);
        EXPECT_EQ(raw->GetRefCount(), 1);
        {
            Ptr b(a);
            Ptr c;
            c = b;
            EXPECT_EQ(raw->GetRefCount(), 3);
            Ptr moved(std::move(b));
            EXPECT_EQ(b.get(), nullptr);
            EXPECT_EQ(raw->GetRefCount(), 3);
        }
        EXPECT_EQ(raw->GetRefCount(), 1);
        EXPECT_EQ(deletes.load(), 0);
    }
    EXPECT_EQ(deletes.load(), 1);
}

TEST(KeelRefCountTest, AssigningAPointerToItselfKeepsTheObject)
{
    struct Row {
        const char* name;
        std::function<void(Ptr&)> assignToSelf;
    };
    const Row rows[] = {
        {"copy assignment",
         [](Ptr& p) {
             Ptr& same = p;
             p = same;
         }},
        {"raw pointer of itself", [](Ptr& p) { p = p.get(); }},
        {"move assignment",
         [](Ptr& p) {
             Ptr& same = p;
             p = std::move(same);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::atomic<int> deletes{0};
        Ptr p(new CCounted(deletes));
        row.assignToSelf(p);
        ASSERT_NE(p.get(), nullptr);
        EXPECT_EQ(p->GetRefCount(), 1);
        EXPECT_EQ(deletes.load(), 0);
        p = nullptr;
        EXPECT_EQ(deletes.load(), 1);
    }
}

TEST(KeelRefCountTest, AssignmentAddsTheNewReferenceBeforeReleasingTheOld)
{
    // Only the parent keeps the child alive; replacing the parent by its child must not
    // drop the child on the way.
    std::atomic<int> parentDeletes{0};
    std::atomic<int> childDeletes{0};
    Ptr p(new CCounted(parentDeletes));
    p->child = new CCounted(childDeletes);
    CCounted* child = p->child.get();

    p = child;

    EXPECT_EQ(parentDeletes.load(), 1);
    EXPECT_EQ(childDeletes.load(), 0);
    ASSERT_EQ(p.get(), child);
    EXPECT_TRUE(p->HasOneRef());
    p = nullptr;
    EXPECT_EQ(childDeletes.load(), 1);
}

TEST(KeelRefCountTest, NullPointersTestFalseAndReleaseNothing)
{
    Ptr empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == nullptr);
    Ptr copy(empty);
    EXPECT_FALSE(copy);

    std::atomic<int> deletes{0};
    Ptr p(new CCounted(deletes));
    EXPECT_TRUE(p);
    p = empty;
    EXPECT_FALSE(p);
    EXPECT_EQ(deletes.load(), 1);
}

TEST(KeelRefCountTest, DeleteGoesThroughTheVirtualDestructorAndTheTraits)
{
    std::atomic<int> deletes{0};
    std::atomic<int> derivedDeletes{0};
    {
        Ptr base(new CDerived(deletes, derivedDeletes));
        Keel::CScopedRefptr<CDerived> typed(static_cast<CDerived*>(base.get()));
        Ptr converted(typed);
        EXPECT_EQ(base->GetRefCount(), 3);
    }
    EXPECT_EQ(derivedDeletes.load(), 1);
    EXPECT_EQ(deletes.load(), 1);

    g_traitsDestructs = 0;
    {
        Keel::CScopedRefptr<CTraced> a(new CTraced);
        Keel::CScopedRefptr<CTraced> b(a);
    }
    EXPECT_EQ(g_traitsDestructs.load(), 1);
}

TEST(KeelRefCountTest, CountsStayExactUnderCopiesFromManyThreads)
{
    constexpr int kThreads = 8;
    constexpr int kCopies = 20000;
    std::atomic<int> deletes{0};
    std::vector<Ptr> mine;
    {
        Ptr original(new CCounted(deletes));
        for (int i = 0; i < kThreads; ++i)
            mine.push_back(original);
    }
    EXPECT_EQ(mine[0]->GetRefCount(), kThreads);

    // Each thread owns one reference and drops it when done: the last one deletes.
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([own = std::move(mine[i])]() mutable {
            for (int n = 0; n < kCopies; ++n) {
                Ptr a(own);
                Ptr b;
                b = a;
            }
            own = nullptr;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(deletes.load(), 1);
}
