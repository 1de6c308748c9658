#pragma once

#include "AccessDBTestSupport.h"

#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace DoorwardTest {

constexpr int kNoticeWaitMs = 30000;

// Every notice still queued has been delivered.
inline bool FlushNotices()
{
    return Keel::CMessageLoopForNotify::Instance()->Flush(kNoticeWaitMs);
}

// Keeps every notice of one observer interface, as delivered on the notification loop.
template <class Interface> class CNoticeRecorder : public Interface {
public:
    using Param = typename Interface::Param;

    void OnNotify(const Param& param) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_params.push_back(param);
    }
    std::vector<Param> Params()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_params;
    }
    std::vector<int> Types()
    {
        std::vector<int> types;
        for (const Param& p : Params())
            types.push_back(p.nType);
        return types;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_params.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Param> m_params;
};

// A fresh database and fresh stores for every test. Removed entities have died on the loop
// before the stores and the connection go.
class CStoreTest : public CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        ResetStores();
    }
    void TearDown() override
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kNoticeWaitMs));
        ResetStores();
        CAccessDBTest::TearDown();
    }

private:
    static void ResetStores()
    {
        Keel::Testing::ResetSingleton<Doorward::CAcessGroupManager>();
        Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
        Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
        Keel::Testing::ResetSingleton<Doorward::CCardManager>();
    }
};

} // namespace DoorwardTest
