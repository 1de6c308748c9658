#include "ui/AdvancedConfig/AddPicWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "Keel/Testing.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "Viewhub/InformationMgr.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Doorward::CAddPicWidget;
using Doorward::CBlackListMgr;
using Doorward::CPicBrowseItem;
namespace T = TesselGUIToolkit::Testing;

// A small JPEG padded with trailing bytes (which decoders ignore) to the wanted size.
QByteArray Jpeg(int size = 0, QColor color = Qt::red)
{
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    if (size > bytes.size())
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

class AddPicWidgetTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        Info()->ClearNotices();
        m_dialog = std::make_unique<CAddPicWidget>(nullptr);
        m_dialog->show();
    }
    void TearDown() override
    {
        m_dialog.reset();
        CAddPicWidget::SetChooseFilesForTesting(nullptr);
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static Viewhub::CInformationMgr* Info() { return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance(); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_files.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Chooses these files in the next file dialog and presses Add.
    void Choose(const QStringList& paths)
    {
        CAddPicWidget::SetChooseFilesForTesting([paths](QWidget*, const QString&, const QString& filter) {
            EXPECT_EQ(QStringLiteral("Image Files(*.jpg *.jpeg)"), filter);
            return paths;
        });
        m_dialog->Form().m_pBtnSelectPic->isVisible() ? m_dialog->Form().m_pBtnSelectPic->click()
                                                      : m_dialog->Form().m_pBtnAddPic->click();
    }
    QStringList Pictures(int count)
    {
        QStringList out;
        const QByteArray bytes = Jpeg();
        for (int i = 0; i < count; ++i)
            out << Write(QStringLiteral("p%1.jpg").arg(m_nNext++), bytes);
        return out;
    }
    Doorward::CPicBrowseWidget* Browser() const { return m_dialog->Form().m_pFrame_PictureList; }
    int Tiles() const { return static_cast<int>(Browser()->GetPics().size()); }
    void Fill(int tile, const QString& name, const QString& card)
    {
        CPicBrowseItem* item = Browser()->GetItems()[tile];
        item->NameEdit()->setText(name);
        emit item->NameEdit()->editingFinished();
        item->VirtualCardEdit()->setText(card);
        emit item->VirtualCardEdit()->editingFinished();
    }
    void Save() { m_dialog->GetConfirmBtn()->click(); }
    static std::vector<std::string> StoredCards()
    {
        std::vector<Doorward::BlackListPersonalInfo> all;
        Keel::CSingleton<CBlackListMgr>::Instance()->GetAllBlackListInfo(all);
        std::vector<std::string> out;
        for (const auto& p : all)
            out.push_back(p.VirtualCardNo);
        return out;
    }

    QTemporaryDir m_files;
    int m_nNext = 0;
    std::unique_ptr<CAddPicWidget> m_dialog;
};

TEST_F(AddPicWidgetTest, ChosenFilesAreSortedBySuffixAndSize)
{
    // Nothing chosen: nothing changes.
    Choose({});
    EXPECT_TRUE(m_dialog->Form().m_pBtnSelectPic->isVisible());
    EXPECT_TRUE(T::Messages().empty());

    const QString small = Write(QStringLiteral("a.jpg"), Jpeg(204799));
    const QString big = Write(QStringLiteral("b.JPEG"), Jpeg(204800));
    const QString mixedCase = Write(QStringLiteral("c.Jpg"), Jpeg());
    const QString png = Write(QStringLiteral("d.png"), Jpeg());
    Choose({mixedCase, small, png, big});
    ASSERT_EQ(1u, T::Messages().size());
    EXPECT_EQ(QStringLiteral("Information"), T::Messages()[0].title);
    EXPECT_EQ((QStringList{"Unsupported picture:", mixedCase, png, "The Picture size can not bigger than is 200KB:", big}),
              T::Messages()[0].lines);
    ASSERT_EQ(1, Tiles());
    EXPECT_EQ(small, Browser()->GetPics()[0].strPicPath);
    // The list state: the select button gives way to the list and its buttons.
    EXPECT_FALSE(m_dialog->Form().m_pBtnSelectPic->isVisible());
    EXPECT_TRUE(m_dialog->Form().m_pFrame_PictureList->isVisible());
    // New tiles come unchecked.
    EXPECT_FALSE(m_dialog->Form().m_pckSelectAll->isChecked());
    EXPECT_FALSE(m_dialog->Form().m_pBtnDeletePic->isEnabled());

    // Unsupported files only: the box lists them and the state stays.
    Choose({png});
    EXPECT_EQ(2u, T::Messages().size());
    EXPECT_EQ(1, Tiles());
}

TEST_F(AddPicWidgetTest, TheBrowserHoldsAtMostTwoHundredTiles)
{
    struct Row {
        int present;
        int chosen;
        int after;
    };
    for (const Row& row : {Row{195, 10, 200}, Row{200, 3, 200}, Row{0, 200, 200}}) {
        SCOPED_TRACE(row.present);
        m_dialog = std::make_unique<CAddPicWidget>(nullptr);
        m_dialog->show();
        if (row.present > 0)
            Choose(Pictures(row.present));
        m_dialog->GetTipLabel()->clear();
        Choose(Pictures(row.chosen));
        EXPECT_EQ(row.after, Tiles());
        const bool cut = row.present + row.chosen > 200;
        EXPECT_EQ(cut ? QStringLiteral("The Picture count can not larger than 200") : QString(),
                  m_dialog->GetTipLabel()->text());
        EXPECT_FALSE(m_dialog->Form().m_pBtnSelectPic->isVisible());
    }
}

TEST_F(AddPicWidgetTest, SaveStoresTheValidTilesAndKeepsTheOthers)
{
    Choose(Pictures(3));
    Fill(0, QStringLiteral("  Ann "), QStringLiteral(" C1 "));
    Fill(1, QString(), QStringLiteral("C2"));
    Fill(2, QStringLiteral("Cy"), QStringLiteral("C3"));
    Save();
    EXPECT_EQ(1u, T::ChaseRuns().size());
    EXPECT_EQ((std::vector<std::string>{"C1", "C3"}), StoredCards());
    ASSERT_EQ(1, Tiles());
    EXPECT_EQ(QStringLiteral("C2"), Browser()->GetPics()[0].strTextVirtualCard);
    EXPECT_NE(QDialog::Accepted, m_dialog->result());
    EXPECT_EQ(2, CountRows("ACCBlackListPersonalInfo"));

    // Trimmed texts and the photo as JPEG in lower-case hexadecimal.
    std::vector<Doorward::BlackListPersonalInfo> all;
    Keel::CSingleton<CBlackListMgr>::Instance()->GetAllBlackListInfo(all);
    EXPECT_EQ("Ann", all[0].PersonalName);
    EXPECT_EQ(1, all[0].Sex);
    EXPECT_EQ(0u, all[0].PhotoContent.find("ffd8ff"));
    EXPECT_EQ(std::string::npos, all[0].PhotoContent.find_first_not_of("0123456789abcdef"));
    QImage stored;
    EXPECT_TRUE(stored.loadFromData(QByteArray::fromHex(QByteArray::fromStdString(all[0].PhotoContent)), "JPG"));
    EXPECT_EQ(QSize(40, 50), stored.size());

    // Mended, the last tile saves and the dialog closes.
    Fill(0, QStringLiteral("Bo"), QStringLiteral("C2"));
    Save();
    EXPECT_EQ(QDialog::Accepted, m_dialog->result());
    EXPECT_EQ(0, Tiles());
    EXPECT_EQ(3, CountRows("ACCBlackListPersonalInfo"));
}

TEST_F(AddPicWidgetTest, ARefusedRowOrAStoredCardKeepsItsTileAndTheTableAgrees)
{
    bool ok = false;
    Doorward::BlackListPersonalInfo existing;
    existing.PersonalName = "Old";
    existing.VirtualCardNo = "C9";
    Keel::CSingleton<CBlackListMgr>::Instance()->AddBlackListInfo(existing, ok);
    ASSERT_TRUE(ok);
    RefuseRowsWhere("ACCBlackListPersonalInfo", "INSERT", "NEW.VirtualCardNo = 'C2'");
    const QStringList files = Pictures(3);
    QFile::remove(files[2]); // gone by Save: the person is stored without a photo
    Choose(files);
    Fill(0, QStringLiteral("Ann"), QStringLiteral("C1"));
    Fill(1, QStringLiteral("Bob"), QStringLiteral("C2"));
    Fill(2, QStringLiteral("Cy"), QStringLiteral("C3"));
    // A tile naming a stored card fails the tile checks and keeps the dialog open.
    m_dialog->Form().m_pFrame_PictureList->AddPics(Pictures(1));
    Fill(3, QStringLiteral("Dee"), QStringLiteral("C9"));
    Save();
    EXPECT_NE(QDialog::Accepted, m_dialog->result());
    QStringList left;
    for (const auto& pic : Browser()->GetPics())
        left << pic.strTextVirtualCard;
    EXPECT_EQ((QStringList{"C2", "C9"}), left);

    // Without it every tile passes, so the dialog closes though the refused one stays unstored.
    Browser()->SetCheckededPics({Browser()->GetPics()[1].uLsh});
    m_dialog->Form().m_pBtnDeletePic->click();
    Save();
    EXPECT_EQ(QDialog::Accepted, m_dialog->result());
    ASSERT_EQ(1, Tiles());
    EXPECT_EQ(QStringLiteral("C2"), Browser()->GetPics()[0].strTextVirtualCard);
    EXPECT_EQ((std::vector<std::string>{"C9", "C1", "C3"}), StoredCards());
    EXPECT_EQ(3, CountRows("ACCBlackListPersonalInfo"));
    EXPECT_EQ(1, CountRows("ACCBlackListPersonalInfo", "VirtualCardNo = 'C3' AND PhotoContent = ''"));

    // Memory and table agree after a reload.
    Keel::Testing::ResetSingleton<CBlackListMgr>();
    Keel::CSingleton<CBlackListMgr>::Instance()->LoadBlackListInfo();
    std::vector<std::string> reloaded = StoredCards();
    std::sort(reloaded.begin(), reloaded.end());
    EXPECT_EQ((std::vector<std::string>{"C1", "C3", "C9"}), reloaded);
}

TEST_F(AddPicWidgetTest, NoValidTileGivesTheNoticeAndDeletingEveryTileKeepsTheList)
{
    Choose(Pictures(2));
    Fill(0, QStringLiteral("Ann"), QStringLiteral("C1"));
    Fill(1, QStringLiteral("Bob"), QStringLiteral("C1")); // the same card: neither passes
    Save();
    EXPECT_TRUE(T::ChaseRuns().empty());
    ASSERT_FALSE(Info()->Notices().empty());
    EXPECT_EQ(QStringLiteral("No staffing information found to meet the criteria!"), Info()->Notices().back().text);
    EXPECT_EQ(0, CountRows("ACCBlackListPersonalInfo"));
    EXPECT_EQ(2, Tiles());

    m_dialog->Form().m_pckSelectAll->click(); // all on
    EXPECT_TRUE(m_dialog->Form().m_pBtnDeletePic->isEnabled());
    m_dialog->Form().m_pckSelectAll->click(); // all off
    EXPECT_FALSE(m_dialog->Form().m_pBtnDeletePic->isEnabled());
    m_dialog->Form().m_pckSelectAll->click();
    m_dialog->Form().m_pBtnDeletePic->click();
    EXPECT_EQ(0, Tiles());
    EXPECT_TRUE(m_dialog->Form().m_pckSelectAll->isChecked());
    EXPECT_FALSE(m_dialog->Form().m_pBtnDeletePic->isEnabled());
    EXPECT_FALSE(m_dialog->Form().m_pBtnSelectPic->isVisible());
}

TEST_F(AddPicWidgetTest, APictureTooLargeToDecodeIsStoredWithoutAPhoto)
{
    // A small file that claims a huge picture is not decoded.
    QImage wide(5000, 8, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "JPG");
    ASSERT_LT(bytes.size(), 204800);
    EXPECT_TRUE(CAddPicWidget::PhotoContentFromFile(Write(QStringLiteral("wide.jpg"), bytes)).empty());
    EXPECT_FALSE(CAddPicWidget::PhotoContentFromFile(Write(QStringLiteral("ok.jpg"), Jpeg())).empty());
}

} // namespace
