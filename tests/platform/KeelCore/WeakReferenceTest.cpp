#include "Keel/MessageLoopForNotify.h"
#include "Keel/RunnableMethodFactory.h"
#include "Keel/WeakReference.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Keel::details::CWeakReference;
using Keel::details::CWeakReferenceOwner;

// A notice record; counts its copies so a test can see how often a posted call copies it.
struct CParam {
    int kind = 0;
    std::string text;
    static int copies;

    CParam(int k, std::string t) : kind(k), text(std::move(t)) {}
    CParam(const CParam& o) : kind(o.kind), text(o.text) { ++copies; }
    CParam& operator=(const CParam& o)
    {
        kind = o.kind;
        text = o.text;
        ++copies;
        return *this;
    }
};
int CParam::copies = 0;

struct CCall {
    int kind;
    std::string text;
    std::thread::id thread;
};

// A subject that posts calls to itself; what it receives goes to a sink that outlives it.
class CSubject {
public:
    explicit CSubject(std::vector<CCall>& sink) : m_sink(sink), m_factory(this) {}

    void OnNotice(const CParam& p) { m_sink.push_back(CCall{p.kind, p.text, std::this_thread::get_id()}); }
    void OnTwo(const int& a, const std::string& b) { m_sink.push_back(CCall{a, b, std::this_thread::get_id()}); }

    Keel::CScopedRunnableMethodFactory<CSubject>& Factory() { return m_factory; }

private:
    std::vector<CCall>& m_sink;
    Keel::CScopedRunnableMethodFactory<CSubject> m_factory;
};

// A subject whose weak-reference owner is its own member, with the factory bound to it.
class CBoundSubject {
public:
    explicit CBoundSubject(std::vector<CCall>& sink) : m_sink(sink), m_factory(this, m_owner) {}

    void OnNotice(const CParam& p) { m_sink.push_back(CCall{p.kind, p.text, std::this_thread::get_id()}); }

    CWeakReferenceOwner m_owner;
    std::vector<CCall>& m_sink;
    Keel::CScopedRunnableMethodFactory<CBoundSubject> m_factory;
};

} // namespace

TEST(KeelWeakReferenceTest, ReferencesDieWithTheirOwnerAndStaySafeToTest)
{
    EXPECT_FALSE(CWeakReference().IsValid());

    auto owner = std::make_unique<CWeakReferenceOwner>();
    const CWeakReference first = owner->GetRef();
    const CWeakReference second = owner->GetRef();
    EXPECT_TRUE(first.IsValid());
    EXPECT_TRUE(second.IsValid());

    owner->Invalidate();
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(second.IsValid());

    // A subject that revoked its old calls may post new ones.
    const CWeakReference later = owner->GetRef();
    EXPECT_TRUE(later.IsValid());

    owner.reset(); // the references outlive the owner and are still read safely
    EXPECT_FALSE(later.IsValid());
    EXPECT_FALSE(first.IsValid());
}

TEST(KeelWeakReferenceTest, PostedCallRunsOnlyWhileItsSubjectIsThere)
{
    struct Row {
        const char* name;
        // What happens between making the call and running it; may delete the subject.
        std::function<void(std::unique_ptr<CSubject>&, Keel::CCancelableTask&)> between;
        bool called;
    };
    const Row rows[] = {
        {"nothing", [](std::unique_ptr<CSubject>&, Keel::CCancelableTask&) {}, true},
        {"RevokeAll", [](std::unique_ptr<CSubject>& s, Keel::CCancelableTask&) { s->Factory().RevokeAll(); }, false},
        {"Cancel", [](std::unique_ptr<CSubject>&, Keel::CCancelableTask& t) { t.Cancel(); }, false},
        {"subject destroyed", [](std::unique_ptr<CSubject>& s, Keel::CCancelableTask&) { s.reset(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CCall> sink;
        auto subject = std::make_unique<CSubject>(sink);
        std::unique_ptr<Keel::CCancelableTask> task(
            subject->Factory().NewRunnableMethod(&CSubject::OnNotice, CParam(5, "changed")));
        row.between(subject, *task);
        task->Run();
        if (row.called) {
            ASSERT_EQ(sink.size(), 1u);
            EXPECT_EQ(sink[0].kind, 5);
            EXPECT_EQ(sink[0].text, "changed");
        } else {
            EXPECT_TRUE(sink.empty());
        }
    }
}

TEST(KeelWeakReferenceTest, PostedCallKeepsOneCopyOfItsArguments)
{
    std::vector<CCall> sink;
    CSubject subject(sink);
    CParam param(1, "before");
    CParam::copies = 0;
    std::unique_ptr<Keel::CTask> task(subject.Factory().NewRunnableMethod(&CSubject::OnNotice, param));
    EXPECT_EQ(CParam::copies, 1);

    param.text = "after"; // the call holds its own copy
    task->Run();
    task->Run();
    EXPECT_EQ(CParam::copies, 1) << "delivered by reference, not copied again";
    ASSERT_EQ(sink.size(), 2u);
    EXPECT_EQ(sink[0].text, "before");

    std::string text = "two";
    std::unique_ptr<Keel::CTask> two(subject.Factory().NewRunnableMethod(&CSubject::OnTwo, 2, text));
    text.clear();
    two->Run();
    ASSERT_EQ(sink.size(), 3u);
    EXPECT_EQ(sink[2].kind, 2);
    EXPECT_EQ(sink[2].text, "two");
}

TEST(KeelWeakReferenceTest, FactoryBoundToAnExternalOwnerFollowsThatOwner)
{
    std::vector<CCall> sink;
    CBoundSubject subject(sink);
    std::unique_ptr<Keel::CTask> revokedByOwner(
        subject.m_factory.NewRunnableMethod(&CBoundSubject::OnNotice, CParam(1, "a")));
    subject.m_owner.Invalidate();
    revokedByOwner->Run();
    EXPECT_TRUE(sink.empty());

    const CWeakReference fromOwner = subject.m_owner.GetRef();
    std::unique_ptr<Keel::CTask> live(subject.m_factory.NewRunnableMethod(&CBoundSubject::OnNotice, CParam(2, "b")));
    subject.m_factory.RevokeAll(); // revokes through the external owner
    EXPECT_FALSE(fromOwner.IsValid());
    live->Run();
    EXPECT_TRUE(sink.empty());

    std::unique_ptr<Keel::CTask> after(subject.m_factory.NewRunnableMethod(&CBoundSubject::OnNotice, CParam(3, "c")));
    after->Run();
    ASSERT_EQ(sink.size(), 1u);
    EXPECT_EQ(sink[0].kind, 3);
}

TEST(KeelWeakReferenceTest, NoticeOfASubjectDestroyedBeforeDeliveryIsDropped)
{
    Keel::CMessageLoopForNotify* loop = Keel::CMessageLoopForNotify::Instance();
    std::vector<CCall> goneSink;
    std::vector<CCall> keptSink;
    auto gone = std::make_unique<CSubject>(goneSink);
    CSubject kept(keptSink);

    loop->Pause();
    ASSERT_TRUE(loop->PostTask(gone->Factory().NewRunnableMethod(&CSubject::OnNotice, CParam(1, "gone"))));
    ASSERT_TRUE(loop->PostTask(kept.Factory().NewRunnableMethod(&CSubject::OnNotice, CParam(2, "kept"))));
    gone.reset();
    loop->Resume();
    ASSERT_TRUE(loop->Flush());

    EXPECT_TRUE(goneSink.empty());
    ASSERT_EQ(keptSink.size(), 1u);
    EXPECT_EQ(keptSink[0].text, "kept");
    EXPECT_NE(keptSink[0].thread, std::this_thread::get_id());
}
