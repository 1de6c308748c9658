/*
 * Fills a picture browser with tiles and checks that the tiles, their records and the layout stay
 * in step. Data runs both ways: AddPic turns a record into a numbered tile, and a finished edit or
 * a new choice in the tile goes back into the record and is announced by SignalModifyPicListInfo.
 * The tests also cover the search, which hides tiles without dropping them, and the input checks
 * of single tiles.
 */
#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/Testing.h"
#include "ui/AdvancedConfig/FlowLayout.h"
#include "ui/AdvancedConfig/SexComboBox.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Doorward::CPicBrowseItem;
using Doorward::CPicBrowseWidget;
using Doorward::PICTUREITEM_INFO;
namespace T = TesselGUIToolkit::Testing;

PICTUREITEM_INFO Pic(const QString& name = QString(), const QString& card = QString())
{
    PICTUREITEM_INFO pic;
    pic.uLsh = 5; // ignored: the browser numbers its tiles
    pic.strTextName = name;
    pic.strTextVirtualCard = card;
    pic.strLabelName = QStringLiteral("Enter Name");
    return pic;
}

// Returns the tile numbers in the order of the records, so one comparison covers both numbering
// and position.
std::vector<uint> Numbers(const CPicBrowseWidget& browser)
{
    std::vector<uint> out;
    for (const PICTUREITEM_INFO& pic : browser.GetPics())
        out.push_back(pic.uLsh);
    return out;
}

// The browser is a member, constructed before SetUp and destroyed after TearDown. Its tiles are
// therefore added and cleared only while the base fixture is set up.
class PicBrowseWidgetTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        m_browser.resize(700, 600);
        m_browser.show();
    }
    void TearDown() override
    {
        m_browser.ClearPics();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    // Types into a tile's edit and leaves it.
    static void Type(TesselGUIToolkit::CLineEdit* edit, const QString& text)
    {
        // Setting the text by code does not emit editingFinished, so it is emitted by hand; the
        // tests count on it to carry the text into the record.
        edit->setText(text);
        emit edit->editingFinished();
    }
    CPicBrowseWidget m_browser;
};

TEST_F(PicBrowseWidgetTest, TilesAreNumberedFromTheHighestAndRecordsFollowTheTiles)
{
    // A browser without tiles counts as fully checked.
    EXPECT_TRUE(m_browser.IsAllChecked());
    for (int i = 0; i < 3; ++i)
        m_browser.AddPic(Pic());
    EXPECT_EQ((std::vector<uint>{1, 2, 3}), Numbers(m_browser));
    // A new tile gets the highest present number plus one. With 3 removed the highest is 2, so 3
    // is given out again.
    m_browser.RemovePic(3);
    m_browser.AddPic(Pic());
    EXPECT_EQ((std::vector<uint>{1, 2, 3}), Numbers(m_browser));
    // Removing 1 leaves 3 as the highest, so the new tile becomes 4 and the gap at 1 is not
    // filled.
    m_browser.RemovePic(1);
    m_browser.AddPic(Pic());
    EXPECT_EQ((std::vector<uint>{2, 3, 4}), Numbers(m_browser));
    m_browser.AddPic(Pic());
    // The first argument is a position, not a number: the tile goes to index 2 but is numbered 6,
    // one above the highest, 5.
    m_browser.AddPic(2, Pic(QStringLiteral("third")));
    EXPECT_EQ((std::vector<uint>{2, 3, 6, 4, 5}), Numbers(m_browser));
    EXPECT_EQ(QStringLiteral("third"), m_browser.GetPics()[2].strTextName);
    EXPECT_EQ(6u, m_browser.GetItems()[2]->GetLsh());
    EXPECT_EQ(m_browser.GetItems()[2], m_browser.FlowLayout()->itemAt(2)->widget());
    m_browser.RemovePic(99); // unknown: nothing changes
    EXPECT_EQ(5, m_browser.GetItems().size());

    m_browser.SetAllCheckedStatus(true);
    EXPECT_TRUE(m_browser.IsAllChecked());
    m_browser.SetCheckededPics({}, true); // an empty list with true unchecks every tile
    EXPECT_TRUE(m_browser.CheckedULsh().isEmpty());
    m_browser.SetCheckededPics({3, 5});
    EXPECT_EQ((QList<uint>{3, 5}), m_browser.CheckedULsh());
    EXPECT_FALSE(m_browser.IsAllChecked());
}

TEST_F(PicBrowseWidgetTest, SearchFindsNamesAndCardsWhateverTheCaseTyped)
{
    m_browser.AddPic(Pic(QStringLiteral("anna"), QStringLiteral("v1")));
    m_browser.AddPic(Pic(QStringLiteral("Mallory"), QStringLiteral("X9")));
    struct Row {
        const char* text;
        std::vector<bool> shown;
    };
    // Both names and cards are searched, for any part of the text: "mal" finds Mallory and "V1"
    // finds the card v1. The single "a" occurs in both names. As the rows run on one browser, each
    // search must also bring back tiles hidden by the one before.
    const Row rows[] = {
        {"", {true, true}},        {"ANN", {true, false}},     {"ann", {true, false}},     {"aNn", {true, false}},
        {"mal", {false, true}},    {"Mallory", {false, true}}, {"MALLORY", {false, true}}, {"V1", {true, false}},
        {"v1", {true, false}},     {"x9", {false, true}},      {"X9", {false, true}},      {"a", {true, true}},
        {"annax", {false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        m_browser.SearchFilter(QString::fromLatin1(row.text));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(row.shown[i], !m_browser.GetItems()[i]->isHidden()) << i;
    }
    // Hidden tiles still count.
    m_browser.SetAllCheckedStatus(true);
    m_browser.SearchFilter(QStringLiteral("ZZZ"));
    EXPECT_EQ(2, m_browser.CheckedPics().size());
}

TEST_F(PicBrowseWidgetTest, TypedTextsReachTheRecordsAndADuplicateCardIsShown)
{
    m_browser.AddPic(Pic());
    m_browser.AddPic(Pic());
    QSignalSpy modified(&m_browser, &CPicBrowseWidget::SignalModifyPicListInfo);
    CPicBrowseItem* first = m_browser.GetItems()[0];
    CPicBrowseItem* second = m_browser.GetItems()[1];
    Type(first->NameEdit(), QStringLiteral("Ann"));
    Type(first->VirtualCardEdit(), QStringLiteral("C1"));
    EXPECT_EQ(QStringLiteral("Ann"), m_browser.GetPics()[0].strTextName);
    EXPECT_EQ(QStringLiteral("C1"), m_browser.GetPics()[0].strTextVirtualCard);
    // The first argument of the signal is the number of the changed tile.
    ASSERT_GE(modified.size(), 1);
    EXPECT_EQ(1u, modified.back()[0].toUInt());

    Type(second->NameEdit(), QStringLiteral("Bob"));
    Type(second->VirtualCardEdit(), QStringLiteral("C1"));
    ASSERT_FALSE(T::ToolTips().empty());
    EXPECT_EQ(QStringLiteral("Virtual card has been existed!"), T::ToolTips().back().text);
    EXPECT_EQ(second->VirtualCardEdit(), T::ToolTips().back().widget.data());
    // A shared card makes both tiles fail, not only the one that was typed last.
    EXPECT_FALSE(m_browser.CheckPic(1, false));
    EXPECT_FALSE(m_browser.CheckPic(2, false));
    EXPECT_FALSE(m_browser.CheckPic(42, true)); // no such tile

    // Sex changes reach the record.
    second->SexComboBox()->setCurrentIndex(second->SexComboBox()->findData(2));
    EXPECT_EQ(2, m_browser.GetPics()[1].iSex);
    EXPECT_EQ(2, modified.back()[3].toInt());
    EXPECT_EQ(QStringLiteral("FeMale"), second->SexComboBox()->currentText());
}

TEST_F(PicBrowseWidgetTest, ANameOfBlanksAndLineFeedsFailsEvenWithoutTips)
{
    m_browser.AddPic(Pic());
    CPicBrowseItem* tile = m_browser.GetItems()[0];
    tile->NameEdit()->setText(QStringLiteral("  \n "));
    tile->VirtualCardEdit()->setText(QStringLiteral("C7"));
    // Tips add up over time, so the checks below compare with this count.
    const size_t tips = T::ToolTips().size();
    EXPECT_FALSE(tile->CheckInput(nullptr, false));
    // The false argument does not silence the blank name, which still shows its tip. The empty
    // card further down fails without one, so the count stays at one more than before.
    ASSERT_EQ(tips + 1, T::ToolTips().size());
    EXPECT_EQ(QStringLiteral("Name can not be empty"), T::ToolTips().back().text);
    tile->NameEdit()->setText(QStringLiteral("Eve"));
    EXPECT_TRUE(tile->CheckInput(nullptr, false));
    tile->VirtualCardEdit()->setText(QString());
    EXPECT_FALSE(tile->CheckInput(nullptr, false));
    EXPECT_EQ(tips + 1, T::ToolTips().size()); // no tip asked for
    // Read-only tiles.
    m_browser.SetEditEnabled(false);
    EXPECT_FALSE(tile->NameEdit()->isEnabled());
    EXPECT_FALSE(tile->SexComboBox()->isEnabled());
}

} // namespace
