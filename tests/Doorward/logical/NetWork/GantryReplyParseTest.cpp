#include "logical/NetWork/AccessDefinations.h"

#include "CMarkup/MarkupSTL.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Reply(const std::string& name)
{
    std::ifstream in(std::string(DOORWARD_TEST_DATA_DIR) + "/gantry/replies/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ErrorRow {
    std::string id;
    std::string cardNo;
    int card = 0, finger = 1, face = 1;
};

TEST(GantryReplyParse, DoorAccessReplies)
{
    struct Row {
        const char* file;
        bool ok;
        int kind = 2;
        int batch = 0;
        int source = 0;
        int finished = 0;
        std::vector<std::string> groups;
        std::vector<std::string> succeeded;
        std::vector<ErrorRow> errors;
    };
    const Row rows[] = {
        {"progress.xml", true, 1, 2, 1, 40, {"g-1", "g-2"}, {}, {}},
        // cardError is not read while resultStatus is 0; a succeed whose first attribute is
        // not id gives nothing.
        {"result-succeed.xml", true, 0, 1, 1, 0, {"g-1"}, {"c-1", "c-2"}, {}},
        // A card error without cardNo is dropped; finger and face errors stay; failed items
        // leave the succeeded list.
        {"result-errors.xml",
         true,
         0,
         3,
         1,
         0,
         {"g-1", "", "g-2"},
         {"c-1"},
         {{"c-2", "2", 7, 1, 1}, {"c-3", "", 0, 4, 1}, {"c-4", "4", 0, 1, 3}}},
        {"out-of-order.xml", true, 0, 1, 2, 0, {""}, {"c-1"}, {}},
        {"truncated.xml", false, 2, 0, 0, 0, {}, {}, {}},
        {"malformed-number.xml", false, 2, 0, 0, 0, {}, {}, {}},
        {"missing-source.xml", false, 2, 0, 0, 0, {}, {}, {}},
        {"missing-face-status.xml", false, 2, 0, 0, 0, {}, {}, {}},
        {"other-command.xml", false, 2, 0, 0, 0, {}, {}, {}},
        {"blacklist-result.xml", false, 2, 0, 0, 0, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Doorward::DownDoorAccessReturnParam p;
        std::vector<Doorward::DownErrorInfo> errors;
        const std::string text = Reply(row.file);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(Doorward::ParseDoorAccessGantryCallBack(p, errors, text.c_str()), row.ok);
        if (!row.ok)
            continue;
        EXPECT_EQ(p.iKind, row.kind);
        EXPECT_EQ(p.strDeviceGUID, "dev-1");
        EXPECT_EQ(p.iBatchIndex, row.batch);
        EXPECT_EQ(p.iSourceIndex, row.source);
        EXPECT_EQ(p.iFinished, row.finished);
        EXPECT_EQ(p.vecGroupGUIDs, row.groups);
        EXPECT_EQ(p.vecSucceedIDs, row.succeeded);
        ASSERT_EQ(errors.size(), row.errors.size());
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].strID, row.errors[i].id);
            EXPECT_EQ(errors[i].strCardNo, row.errors[i].cardNo);
            EXPECT_EQ(errors[i].iCardErrorCode, row.errors[i].card);
            EXPECT_EQ(errors[i].iFingerErrorCode, row.errors[i].finger);
            EXPECT_EQ(errors[i].iFaceErrorCode, row.errors[i].face);
        }
    }
}

TEST(GantryReplyParse, DoorAccessParserLogsNothing)
{
    Keel::Testing::LogCapture capture;
    Doorward::DownDoorAccessReturnParam p;
    std::vector<Doorward::DownErrorInfo> errors;
    EXPECT_FALSE(Doorward::ParseDoorAccessGantryCallBack(p, errors, Reply("truncated.xml").c_str()));
    EXPECT_FALSE(Doorward::ParseDoorAccessGantryCallBack(p, errors, nullptr));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(GantryReplyParse, BlacklistReplies)
{
    struct Row {
        const char* file;
        bool ok;
        const char* message; // the error logged, or the info line
        int kind = 2;
        int progress = 0;
        int result = -1;
        std::vector<std::string> succeeded, failed;
    };
    const Row rows[] = {
        {"blacklist-progress.xml",
         true,
         "Parse progress(4226) xml finished. device guid : dev-2, progress : 55.",
         1,
         55,
         -1,
         {},
         {}},
        {"blacklist-result.xml",
         true,
         "Parse result(4227) xml finished. device guid : dev-2, result : 1.",
         0,
         0,
         1,
         {"p-1"},
         {"p-2"}},
        {"blacklist-no-finished.xml",
         false,
         "[ParseBlacklistGantryCallBack]Cannot find Xml finished",
         2,
         0,
         -1,
         {},
         {}},
        {"truncated.xml", false, "[ParseBlacklistGantryCallBack]Cannot find Xml Root", 2, 0, -1, {}, {}},
        {"progress.xml", false, nullptr, 2, 0, -1, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Keel::Testing::LogCapture capture;
        Doorward::DownBlacklistReturnParam p;
        ASSERT_EQ(Doorward::ParseBlacklistGantryCallBack(p, Reply(row.file).c_str()), row.ok);
        bool logged = false;
        for (const auto& e : capture.Entries())
            logged = logged || (row.message && e.logger == "ACC" && e.text.find(row.message) != std::string::npos);
        EXPECT_EQ(logged, row.message != nullptr);
        if (!row.ok) {
            if (!row.message) {
                EXPECT_TRUE(capture.Entries().empty());
            }
            continue;
        }
        EXPECT_EQ(p.iKind, row.kind);
        EXPECT_EQ(p.iProgress, row.progress);
        EXPECT_EQ(p.iResultStatus, row.result);
        EXPECT_EQ(p.vecSucceedIDs, row.succeeded);
        EXPECT_EQ(p.vecFailedIDs, row.failed);
    }
}

TEST(GantryDocuments, TimeGroupText)
{
    using TesselGUIToolkit::ScheduleData;
    auto seg = [](int h1, int m1, int h2, int m2) {
        return ScheduleData(QTime(h1, m1), QTime(h2, m2), ScheduleData::kItemTypeOpen, 0);
    };
    struct Row {
        const char* name;
        std::vector<ScheduleData> segments;
        const char* text;
    };
    const Row rows[] = {
        {"two segments", {seg(8, 0, 12, 0), seg(13, 0, 17, 30)}, "28800,43200;46800,63000;"},
        {"none", {}, ""},
        // Only the empty segment is skipped; what the day already holds stays.
        {"empty segment after a real one", {seg(8, 0, 12, 0), seg(0, 0, 0, 0)}, "28800,43200;"},
        {"empty segment alone", {seg(0, 0, 0, 0)}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Doorward::FormatTimeGroupText(row.segments), row.text);
    }
}

TEST(GantryDocuments, CMarkupStartOfTheFrame)
{
    CMarkupSTL doc;
    ASSERT_TRUE(Doorward::InitConfigCmdXmlDoc(doc, "4003"));
    ASSERT_TRUE(doc.AddElem("antiInfo"));
    const std::string text = doc.GetDoc();
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF - 8\"?>\r\n <table>";
    ASSERT_EQ(text.substr(0, start.size()), start);
    // The frame as a reader sees it, whatever line breaks the kit prints.
    TiXmlDocument xml;
    xml.Parse(text.c_str() + text.find("<table"));
    ASSERT_FALSE(xml.Error());
    const TiXmlElement* root = xml.RootElement();
    ASSERT_STREQ(root->Value(), "table");
    const TiXmlElement* head = root->FirstChildElement();
    ASSERT_STREQ(head->Value(), "head");
    EXPECT_STREQ(head->Attribute("version"), "1.0");
    EXPECT_STREQ(head->Attribute("charset"), "utf - 8");
    const TiXmlElement* params = head->NextSiblingElement();
    ASSERT_STREQ(params->Value(), "params");
    EXPECT_STREQ(params->Attribute("configCmd"), "4003");
    const TiXmlElement* data = params->NextSiblingElement();
    ASSERT_STREQ(data->Value(), "data");
    ASSERT_TRUE(data->FirstChildElement("antiInfo"));
}

} // namespace
