#include "PersonelTestSupport.h"

#include "controller/Personel/PersonelListModel.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"

#include <QCoreApplication>
#include <QSortFilterProxyModel>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

// Delivers what the stores posted and the queued signals that carry it to the model.
void Settle()
{
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(DoorwardTest::kLoopWaitMs));
    QCoreApplication::sendPostedEvents();
}

TEST(PersonelListModelKeys, OrganisationKeysAndLeadingNumbers)
{
    struct Row {
        int number;
        const char* key;
    };
    for (const Row& r : {Row{7, "00007"}, Row{12345, "12345"}, Row{123456, "123456"}, Row{0, "00000"}})
        EXPECT_EQ(QString::fromLatin1(r.key), CPersonelListModel::OrgKey(r.number)) << r.number;
    struct Code {
        const char* text;
        int value;
    };
    for (const Code& c : {Code{"0042", 42}, Code{"12AB", 12}, Code{"  7", 7}, Code{"A-17", 0}, Code{"", 0},
                          Code{"99999999999", 0}, Code{"0", 0}})
        EXPECT_EQ(c.value, CPersonelListModel::StringToInt(c.text)) << c.text;
}

class PersonelListModelTest : public DoorwardTest::CPersonelStoreTest {};

TEST_F(PersonelListModelTest, RowsFollowTheStoreByPersonId)
{
    LoadStores();
    std::vector<std::string> ids;
    for (int i = 1; i <= 5; ++i) {
        PersonelInfo info =
            DoorwardTest::MakePersonelInfo("P" + std::to_string(i), i == 3 ? "A-17" : "00" + std::to_string(i));
        info.ORGID = 7;
        info.PersonelGender = i == 2 ? 2 : 1;
        ids.push_back(Personels()->AddPersonel(info)->GetPersonelID());
    }
    CPersonelListModel model;
    ASSERT_EQ(5, model.rowCount());
    const auto cell = [&model](const std::string& id, int column, int role = Qt::DisplayRole) {
        return model.index(model.RowOfPersonel(id), column).data(role);
    };
    EXPECT_EQ(QVariant(1), cell(ids[0], CPersonelListModel::kColCode));
    EXPECT_EQ(QVariant(QStringLiteral("A-17")), cell(ids[2], CPersonelListModel::kColCode));
    EXPECT_EQ(QStringLiteral("Female"), cell(ids[1], CPersonelListModel::kColGender).toString());
    for (int c = 0; c < CPersonelListModel::kColumnCount; ++c)
        EXPECT_EQ(QStringLiteral("00007"), cell(ids[4], c, CPersonelListModel::kOrgKeyRole).toString()) << c;
    EXPECT_EQ(QStringLiteral("0"), cell(ids[0], CPersonelListModel::kColFaceCount).toString());

    ASSERT_TRUE(Personels()->DeletePersonel(ids[1]));
    Settle();
    ASSERT_EQ(4, model.rowCount());
    EXPECT_EQ(-1, model.RowOfPersonel(ids[1]));
    // Rows after the removed one are still found by their id.
    EXPECT_EQ(QStringLiteral("P5"), cell(ids[4], CPersonelListModel::kColName).toString());

    CRefPtr<CPersonel> p = Personels()->GetPersonelByID(ids[4]);
    ASSERT_TRUE(p->SetOrgnization("org-x", 9));
    PersonelInfo info = DoorwardTest::MakePersonelInfo("P6", "6");
    const std::string added = Personels()->AddPersonel(info)->GetPersonelID();
    QStringList moved;
    QObject::connect(&model, &CPersonelListModel::SignalOrgChanged, [&moved](QString id) { moved.append(id); });
    Settle();
    EXPECT_EQ(QStringList{QStringLiteral("org-x")}, moved);
    EXPECT_EQ(QStringLiteral("00009"),
              cell(ids[4], CPersonelListModel::kColOperation, CPersonelListModel::kOrgKeyRole).toString());
    EXPECT_EQ(4, model.RowOfPersonel(added));

    FaceTableRecord face;
    face.HolderID = ids[0];
    const unsigned char jpeg[] = {0xff, 0xd8, 0xff, 0xd9};
    face.FaceImage = new unsigned char[sizeof jpeg];
    std::copy(jpeg, jpeg + sizeof jpeg, face.FaceImage);
    face.ImageSize = sizeof jpeg;
    ASSERT_TRUE(p = Personels()->GetPersonelByID(ids[0]));
    ASSERT_TRUE(p->SetFaceInfo(face));
    Settle();
    EXPECT_EQ(QStringLiteral("1"), cell(ids[0], CPersonelListModel::kColFaceCount).toString());
}

// The page filters the rows on the organisation key of the organisation column: a filter like
// the page's follows a person's move, both for rows built at the start and for rows added later.
TEST_F(PersonelListModelTest, AnOrganisationFilterOnTheOrganisationColumnFollowsAMove)
{
    LoadStores();
    PersonelInfo first = DoorwardTest::MakePersonelInfo("P1", "1");
    first.ORGID = 7;
    const std::string early = Personels()->AddPersonel(first)->GetPersonelID();
    CPersonelListModel model;
    PersonelInfo second = DoorwardTest::MakePersonelInfo("P2", "2");
    second.ORGID = 7;
    const std::string late = Personels()->AddPersonel(second)->GetPersonelID();
    Settle();
    ASSERT_EQ(2, model.rowCount());

    QSortFilterProxyModel filter;
    filter.setSourceModel(&model);
    filter.setFilterRole(CPersonelListModel::kOrgKeyRole);
    filter.setFilterKeyColumn(CPersonelListModel::kColOrgnization);
    filter.setFilterFixedString(QStringLiteral("00007"));
    ASSERT_EQ(2, filter.rowCount());

    for (const std::string& id : {early, late}) {
        ASSERT_TRUE(Personels()->GetPersonelByID(id)->SetOrgnization("org-x", 9));
        Settle();
        for (int c = 0; c < CPersonelListModel::kColumnCount; ++c) {
            const QModelIndex cell = model.index(model.RowOfPersonel(id), c);
            EXPECT_EQ(QStringLiteral("org-x"), cell.data(CPersonelListModel::kPersonelOrgIdRole).toString()) << c;
            EXPECT_EQ(QString::fromStdString(id), cell.data(CPersonelListModel::kPersonelIdRole).toString()) << c;
        }
    }
    EXPECT_EQ(0, filter.rowCount()) << "both rows left organisation 7";
    filter.setFilterFixedString(QStringLiteral("00009"));
    EXPECT_EQ(2, filter.rowCount());
}

} // namespace
