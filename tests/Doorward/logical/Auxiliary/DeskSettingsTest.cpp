#include "logical/Auxiliary/CardSenderMgr.h"
#include "logical/Auxiliary/FingerprintMgr.h"
#include "logical/Auxiliary/IDCardReadMgr.h"

#include "AccessDBTestSupport.h"

#include "Keel/Testing.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

class DeskSettingsTest : public DoorwardTest::CAccessDBTest {
protected:
    std::string StoredContent(int type)
    {
        std::vector<ParamsConfigInfo> rows;
        EXPECT_TRUE(ParamsConfigSession::QueryParamsConfig(rows, std::string()));
        std::string content;
        int count = 0;
        for (const ParamsConfigInfo& row : rows) {
            if (row.ParamsType == type) {
                content = row.ParamsContent;
                ++count;
            }
        }
        EXPECT_LE(count, 1) << "one row per type";
        return content;
    }
    void PutRow(int type, const std::string& content)
    {
        ParamsConfigInfo row;
        row.ParamsType = type;
        row.ParamsContent = content;
        ASSERT_TRUE(ParamsConfigSession::AddParamsConfig(row));
    }
    CCardSenderMgr& Cards() { return *Keel::CSingleton<CCardSenderMgr>::Instance(); }
    CFingerprintMgr& Fingers() { return *Keel::CSingleton<CFingerprintMgr>::Instance(); }
};

std::vector<unsigned> Sectors(const Swipedesk::struCardReaderInfo& info)
{
    return std::vector<unsigned>(info.vecSectors.begin(), info.vecSectors.end());
}

} // namespace

TEST_F(DeskSettingsTest, CardIssuerContentsReadAsStored)
{
    struct Row {
        const char* name;
        const char* content; // nullptr: an empty table
        bool ok = true;
        std::vector<uint32_t>
            numbers{}; // reader, connect, port, baud, timeout, buzzer, noType, encrypt, count, cardType
        std::vector<unsigned> sectors{};
    };
    const Row rows[] = {
        {"empty table stores the default", nullptr, true, {0, 0, 1, 19200, 500, 1, 0, 0, 0, 255}},
        {"a filled row", "2|0|1|9600|300|0|1|1|32|0,5,31|3", true, {2, 0, 1, 9600, 300, 0, 1, 1, 32, 3}, {0, 5, 31}},
        {"ten items", "0|0|1|19200|500|1|0|0|0|255", false},
        {"twelve items", "0|0|1|19200|500|1|0|0|0||255|1", false},
        {"not a number", "0|0|x|19200|500|1|0|0|0||255", false},
        {"a negative number", "0|0|-1|19200|500|1|0|0|0||255", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        if (row.content)
            PutRow(1, row.content);
        Swipedesk::struCardReaderInfo info;
        EXPECT_EQ(row.ok, Cards().GetCardSenderInfo(info));
        if (!row.content) {
            EXPECT_EQ("0|0|1|19200|500|1|0|0|0||255", StoredContent(1));
        }
        if (!row.ok) {
            EXPECT_EQ(19200u, info.nBaudRate);
            EXPECT_EQ(16u, info.nSectorCount);
            continue;
        }
        const std::vector<uint32_t> got{info.nReaderType,  info.nConnectType, info.nSerialPort, info.nBaudRate,
                                        info.nTimeout,     info.nBuzzer,      info.nCardNoType, info.nEncryptM1Card,
                                        info.nSectorCount, info.nCardType};
        EXPECT_EQ(row.numbers, got);
        EXPECT_EQ(row.sectors, Sectors(info));
        EXPECT_EQ(10000u, info.nReserved) << "the word that is not stored keeps its value";
    }
}

TEST_F(DeskSettingsTest, SavesRoundTripAndAMissingRowIsAdded)
{
    Swipedesk::struCardReaderInfo info;
    info.nSectorCount = 16;
    info.nCardType = 255;
    // No row yet: the save must add one, not report done over nothing.
    ASSERT_TRUE(Cards().SetCardSenderInfo(info));
    EXPECT_EQ("0|0|0|19200|500|1|0|0|16||255", StoredContent(1));

    info.vecSectors = {1, 2};
    info.nReaderType = 3;
    ASSERT_TRUE(Cards().SetCardSenderInfo(info));
    EXPECT_EQ("3|0|0|19200|500|1|0|0|16|1,2|255", StoredContent(1));
    Swipedesk::struCardReaderInfo back;
    ASSERT_TRUE(Cards().GetCardSenderInfo(back));
    EXPECT_EQ((std::vector<unsigned>{1, 2}), Sectors(back));

    Ridgescan::struRidgescanInfo finger;
    finger.nDeviceType = 5;
    finger.nTimeout = 7000;
    ASSERT_TRUE(Fingers().SetFingerprintInfo(finger));
    EXPECT_EQ("5|1|19200|7000", StoredContent(2));
    Ridgescan::struRidgescanInfo read;
    ASSERT_TRUE(Fingers().GetFingerprintInfo(read));
    EXPECT_EQ(5u, read.nDeviceType);
    EXPECT_EQ(7000u, read.nTimeout);
}

TEST_F(DeskSettingsTest, FailedWritesReportFailureAndLeaveTheTable)
{
    Keel::Testing::LogCapture capture;
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "INSERT", 1);
    Swipedesk::struCardReaderInfo info;
    EXPECT_FALSE(Cards().GetCardSenderInfo(info));
    EXPECT_EQ("", StoredContent(1));
    bool logged = false;
    for (const auto& e : capture.Entries())
        logged |= e.logger == "quillby" && e.text == "CCardSenderMgr::GetCardSenderInfo insert the database failed.";
    EXPECT_TRUE(logged);

    ASSERT_TRUE(Cards().GetCardSenderInfo(info));
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "UPDATE", 1);
    info.nTimeout = 900;
    EXPECT_FALSE(Cards().SetCardSenderInfo(info));
    EXPECT_EQ("0|0|1|19200|500|1|0|0|0||255", StoredContent(1));
}

TEST_F(DeskSettingsTest, FingerprintContents)
{
    struct Row {
        const char* name;
        const char* content;
        bool ok;
        uint32_t model = 0;
    };
    const Row rows[] = {
        {"default", nullptr, true, 1},          {"stored", "6|3|9600|100", true, 6},
        {"three items", "1|1|19200", false},    {"five items", "1|1|19200|1|1", false},
        {"not a number", "1|a|19200|1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        if (row.content)
            PutRow(2, row.content);
        Ridgescan::struRidgescanInfo info;
        info.nDeviceType = 0;
        EXPECT_EQ(row.ok, Fingers().GetFingerprintInfo(info));
        EXPECT_EQ(row.ok ? row.model : 0u, info.nDeviceType);
        if (!row.content) {
            EXPECT_EQ("1|1|19200|20000", StoredContent(2));
        }
    }
}

TEST(DeskTables, BaudRatesModelsAndNames)
{
    CSerialportMgr serial;
    EXPECT_EQ(75u, serial.GetBaudRate(0));
    EXPECT_EQ(19200u, serial.GetBaudRate(13));
    EXPECT_EQ(128000u, serial.GetBaudRate(17));
    EXPECT_EQ(19200u, serial.GetBaudRate(18));
    EXPECT_EQ(QString(), serial.GetBaudRateText(18));
    EXPECT_EQ(QString("115200"), serial.GetBaudRateText(16));

    CCardSenderMgr& cards = *Keel::CSingleton<CCardSenderMgr>::Instance();
    EXPECT_EQ(1, cards.GetConnectType(1));
    EXPECT_EQ(0, cards.GetConnectType(7));
    EXPECT_EQ(QString("QX-R7M280-T4W"), cards.GetReaderModelName(3));
    EXPECT_EQ(QString(), cards.GetReaderModelName(4));
    EXPECT_EQ(1, cards.GetConnectTypeByName(QString("Serialport")));
    EXPECT_EQ(0, cards.GetConnectTypeByName(QString("else")));
    EXPECT_EQ(QString("Wiegand"), cards.GetCardNoTypeName(1));
    EXPECT_EQ(QString(), cards.GetCardNoTypeName(2));

    CFingerprintMgr& fingers = *Keel::CSingleton<CFingerprintMgr>::Instance();
    EXPECT_EQ(QString("QX-R7M910-P"), fingers.GetDeviceTypeName(1));
    EXPECT_EQ(QString("QX-R7M430-P"), fingers.GetDeviceTypeName(7));
    EXPECT_EQ(QString(), fingers.GetDeviceTypeName(8));
}

TEST_F(DeskSettingsTest, IdCardReaderSettings)
{
    Keel::Testing::ResetSingleton<CIDCardReadMgr>();
    CIDCardReadMgr& ids = *Keel::CSingleton<CIDCardReadMgr>::Instance();
    EXPECT_FALSE(ids.m_bHasConfig);
    EXPECT_FALSE(ids.m_bFingerVerify);
    EXPECT_EQ(10, ids.m_iContrastTimeout);
    EXPECT_EQ(3, ids.m_iContrastLevel);
    EXPECT_EQ(Swipedesk::IDReaderUV, ids.m_eReaderType);

    ASSERT_TRUE(ids.SetCollectDevConfig(true, Swipedesk::IDReaderUV, 20, 5));
    EXPECT_EQ("1|6|10|3", StoredContent(8)) << "another model keeps the held time-out and level";
    EXPECT_EQ(10, ids.m_iContrastTimeout);
    ASSERT_TRUE(ids.SetCollectDevConfig(true, Swipedesk::IDReaderFinger, 20, 5));
    EXPECT_EQ("1|8|20|5", StoredContent(8));

    // A save after the row went away adds it again instead of reporting done over nothing.
    ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
    ASSERT_TRUE(ids.SetCollectDevConfig(false, Swipedesk::IDReaderFinger, 7, 2));
    EXPECT_EQ("0|8|7|2", StoredContent(8));

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "UPDATE", 1);
    EXPECT_FALSE(ids.SetCollectDevConfig(true, Swipedesk::IDReaderFinger, 9, 9));
    EXPECT_FALSE(ids.m_bFingerVerify) << "a failed save keeps the members";
    EXPECT_EQ("0|8|7|2", StoredContent(8));

    ASSERT_TRUE(Raw().Execute("UPDATE ParamsConfig SET ParamsContent = '1|8' WHERE ParamsType = 8"));
    Keel::Testing::ResetSingleton<CIDCardReadMgr>();
    CIDCardReadMgr& again = *Keel::CSingleton<CIDCardReadMgr>::Instance();
    EXPECT_TRUE(again.m_bHasConfig);
    EXPECT_TRUE(again.m_bFingerVerify);
    EXPECT_EQ(Swipedesk::IDReaderFinger, again.m_eReaderType);
    EXPECT_EQ(0, again.m_iContrastTimeout);
    EXPECT_EQ(0, again.m_iContrastLevel);
    Keel::Testing::ResetSingleton<CIDCardReadMgr>();
}
