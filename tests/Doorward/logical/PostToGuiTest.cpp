#include "GuiWait.h"

#include "logical/PostToGui.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using Doorward::PostToGui;

// A value without a meta-type: it travels in the captured call.
struct Notice {
    std::string text;
};

TEST(PostToGuiTest, FromAWorkerTheCallRunsLaterOnTheReceiversThreadWithItsValues)
{
    QObject receiver;
    std::atomic<bool> posted{false};
    QThread* ranOn = nullptr;
    std::string seen;
    std::thread worker([&] {
        PostToGui(&receiver, [&, notice = Notice{"door 3 opened"}] {
            ranOn = QThread::currentThread();
            seen = notice.text;
        });
        posted = true;
    });
    worker.join();
    ASSERT_TRUE(posted);
    // Queued: nothing ran before the receiver's thread handles its events.
    EXPECT_EQ(ranOn, nullptr);
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, receiver.thread());
    EXPECT_EQ(seen, "door 3 opened");
}

TEST(PostToGuiTest, OnTheReceiversThreadItRunsAtOnceUnlessQueuedIsAsked)
{
    QObject receiver;
    int calls = 0;
    PostToGui(&receiver, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    PostToGui(
        &receiver, [&] { ++calls; }, Qt::QueuedConnection);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return calls == 2; }));
}

TEST(PostToGuiTest, AReceiverGoneBeforeTheCallRunsDropsIt)
{
    auto receiver = std::make_unique<QObject>();
    bool ran = false;
    std::thread worker([&] { PostToGui(receiver.get(), [&] { ran = true; }); });
    worker.join();
    receiver.reset();
    // A call that was still queued would run with the events handled here.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}

} // namespace
