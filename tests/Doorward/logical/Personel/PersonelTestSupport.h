#pragma once

#include "AccessDBTestSupport.h"

#include "logical/Database/CardTableSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/Personel.h"
#include "logical/RefPtr.h"

#include "Keel/MessageLoopForNotify.h"

#include <mutex>
#include <string>
#include <vector>

namespace DoorwardTest {

constexpr int kLoopWaitMs = 30000;

// Records the notices of one observer interface as the notification loop delivers them.
template <class Interface> class CNoticeRecorder : public Interface {
public:
    using Param = typename Interface::Param;

    void OnNotify(const Param& param) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.push_back(param);
        if (!Keel::CMessageLoopForNotify::Instance()->IsLoopThread())
            m_offLoop = true;
    }

    // Waits for everything posted so far, then gives what arrived.
    std::vector<Param> Delivered()
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
        std::lock_guard<std::mutex> lock(m_mutex);
        EXPECT_FALSE(m_offLoop) << "a notice was delivered off the notification loop";
        return m_notices;
    }
    std::vector<int> Kinds()
    {
        std::vector<int> kinds;
        for (const Param& param : Delivered())
            kinds.push_back(param.iChangeType);
        return kinds;
    }
    void Clear()
    {
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notices.clear();
    }

protected:
    std::mutex m_mutex;
    std::vector<Param> m_notices;
    bool m_offLoop = false;
};

// A fresh access-control database with fresh card and person stores around each test.
class CPersonelStoreTest : public CAccessDBTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Back to an empty database without refusals and fresh stores, for the next row of a table
    // of cases.
    void StartOver();

    // Rows written behind the stores' backs, as an earlier run would have left them.
    void InsertCardRow(const std::string& cardId, const std::string& holderId, const std::string& cardNo,
                       const std::string& cardGroup = std::string(), const std::string& firstCardDevID = std::string());
    void InsertPersonelRow(const std::string& personelId, const std::string& name, const std::string& code,
                           const std::string& orgId = std::string());
    void InsertFingerRow(const std::string& holderId, int fingerNumber, const std::string& content, int quality);
    // Loads both stores from the table, cards first.
    void LoadStores();

    // A text column of one row, read beside the module's connection.
    std::string ColumnText(const std::string& table, const std::string& column, const std::string& keyColumn,
                           const std::string& key);
};

// A face of one picture (collection mode 1) with these bytes.
Doorward::FaceTableRecord Face(const std::string& picture);
// A card record with the texts given, as the pages fill it.
Doorward::CardInfo MakeCardInfo(const std::string& holderId, const std::string& cardNo);
Doorward::PersonelInfo MakePersonelInfo(const std::string& name, const std::string& code,
                                        const std::string& orgId = std::string());

// The lines in order, each ended by a line break: a text that compares regardless of order.
std::string SortedLinesText(std::vector<std::string> lines);
// Everything the card, person and group stores hold (cards and their holders, persons and their
// cards, groups with their doors and members), as one comparable text.
std::string StoresText();
// The same after the three stores were made anew and read their tables, as a fresh start does.
std::string ReloadedStoresText();

} // namespace DoorwardTest
